// Shared state of the POSIX platform layer: the table of open devices.
#pragma once

#include <cstdint>

#include "serial/platform.h"

constexpr int kMaxDevices = 256;

struct LineCounts {
  int frame, overrun, parity, brk;
};

struct Device {
  int fd;  // -1 when the slot is free
  uint64_t dev, ino;
  DCB dcb;  // last applied, for the fields termios has no place for
  COMMTIMEOUTS timeouts;
  LineCounts counts;  // line error counters at the last status query
};

// The open device behind a handle, or nullptr with the last error set.
Device* FindDevice(Handle device);

// Sets the calling thread's last error from errno; returns false.
bool FailErrno();
// Sets the calling thread's last error; returns false.
bool Fail(uint32_t code);

// Puts a freshly opened terminal into raw mode; false when it is no terminal.
bool MakeRaw(int fd);
// Reads the device's line error counters; zeros where it keeps none.
LineCounts ReadLineCounts(int fd);
