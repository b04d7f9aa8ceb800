// Shared state of the POSIX platform layer: the table of open devices.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>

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
  uint32_t eventMask;
  // Bytes a wait for the event character has read ahead; reads take them
  // first. The lock also keeps reads of the descriptor in order.
  std::mutex holdLock;
  uint8_t held[4096];
  uint32_t heldCount;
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

// The read-ahead of line-event waits (platform_events.cpp).
// Reads up to n bytes, held ones first: as read(2), -1 with errno.
ssize_t ReadDevice(Device& d, uint8_t* to, size_t n);
uint32_t HeldCount(Device& d);
void DropHeld(Device& d);
// Fills the wait fields of o from the device's mask and configuration.
void ArmEventWait(const Device& d, OVERLAPPED& o);
// Whether the wait o has ended (events found, or the device hung up); else
// what to poll the device for and the longest wait before looking again.
bool EventWaitDone(Device& d, OVERLAPPED& o, bool hungUp, short* watch, uint32_t* wait);
