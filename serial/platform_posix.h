// Shared state of the POSIX platform layer: the table of open devices.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "serial/platform.h"

constexpr int kMaxDevices = 256;
// What a line-event wait may read ahead of the readers: the device's receive
// queue, well above what the kernel's line discipline itself holds.
constexpr uint32_t kReadAheadSize = 65536;

struct LineCounts {
  int frame, overrun, parity, brk;
};

struct Device {
  int fd;  // -1 when the slot is free
  uint64_t dev, ino;
  termios saved;      // the settings the device had before the open, given back at the close
  bool wasExclusive;  // it was in exclusive mode already
  DCB dcb;  // last applied, for the fields termios has no place for
  COMMTIMEOUTS timeouts;
  LineCounts counts;  // line error counters at the last status query
  uint32_t eventMask;
  // Bytes a wait for the event character has read ahead; reads take them
  // first. The lock also keeps reads of the descriptor in order. The bytes
  // are held[heldStart, heldStart + heldCount); the first heldScanned of
  // them are known not to be scanFor.
  std::mutex holdLock;
  uint8_t held[kReadAheadSize];
  uint32_t heldStart, heldCount, heldScanned;
  char scanFor;
  // Transfers that go on in the background, and their ending. The lock guards
  // the blocks of those transfers and the time-outs.
  std::mutex ioLock;
  std::condition_variable ioEnded;
  int running;
  bool cancelled;
  int cancelFd;                 // readable once cancelled
  const OVERLAPPED* writing;    // the write going on in the background, or nullptr
};

// The open device behind a handle, or nullptr with the last error set.
Device* FindDevice(Handle device);

// Sets the calling thread's last error from errno; returns false.
bool FailErrno();
// Sets the calling thread's last error; returns false.
bool Fail(uint32_t code);

// Gives the device the settings and the exclusive mode it had before the
// open back; async-signal-safe.
void GiveBack(const Device& d, int fd);
// Cancels the device's transfers and waits until none runs any more
// (platform_io.cpp).
void EndTransfers(Device& d);

// Puts a freshly opened terminal into raw mode; false when it is no terminal.
bool MakeRaw(int fd);
// Reads the device's line error counters; zeros where it keeps none.
LineCounts ReadLineCounts(int fd);

// Whether the character device rdev is the system console, or one of the
// terminals it writes to (platform_console.cpp).
bool IsSystemConsole(dev_t rdev);
// Where the console's terminals are named; tests point it at a file of their
// own. nullptr restores the system's.
void SetConsoleListPath(const char* path);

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
