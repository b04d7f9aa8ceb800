// Receive functions that wait against a deadline. They sleep in the kernel,
// the port's lock let go, until input arrives, the deadline passes or the port
// is closed (its wake event).
#include <algorithm>

#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

constexpr uint64_t kMaxPauseMs = 250;

// Sleeps until the port has input (when watched) or ms have passed; *ready
// tells whether input ended it. SIO_NOT_OPEN when the port is being closed.
int AwaitInput(int port, uint32_t ms, bool watchInput, bool* ready) {
  PortOio& p = gPortOio[port];
  Handle device = p.handle, wake = p.wakeEvent;
  return SleepUnlocked(gSioPort[port], false, [&] {
    *ready = watchInput ? WaitForInput(device, wake, ms) == kWaitSignalled
                        : (WaitForSingleObject(wake, ms), false);
  });
}

}  // namespace

int SioGetcWait(int port, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t deadline = SioTimer() + timeoutMs;
  if (a.sp->config.BaudRate == 0) return SIO_NO_BAUD;
  for (;;) {
    // A look at the input costs less than a read that finds nothing.
    uint32_t now = SioTimer();
    bool ready = a.sp->hasPushBack || Reached(now, deadline);
    if (!ready) {
      if (int closed = AwaitInput(port, deadline - now, true, &ready)) return closed;
    }
    int c = GetByte(port);
    if (c != SIO_NOT_READY) return c;
    if (Reached(SioTimer(), deadline)) return SIO_TIMED_OUT;
  }
}

// Sleeps about as long as the missing bytes take to arrive.
int SioAwaitRxCount(int port, uint32_t count, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint64_t byteRate = a.sp->config.BaudRate / 10;
  uint32_t deadline = 0;
  for (bool first = true;; first = false) {
    uint32_t errors;
    COMSTAT stat;
    uint32_t n = ClearCommError(a.sp->handle, &errors, &stat) ? stat.cbInQue : 0;
    if (n >= count) return static_cast<int>(n);
    if (first) deadline = SioTimer() + timeoutMs;
    if (static_cast<int32_t>(SioTimer() - deadline) > 0) return SIO_TIMED_OUT;
    // Below 10 bit/s there is no byte rate to estimate from.
    uint64_t pause = byteRate ? (count - n) * uint64_t{1000} / byteRate : kMaxPauseMs;
    bool ready;
    auto ms = static_cast<uint32_t>(std::clamp<uint64_t>(pause, 1, kMaxPauseMs));
    if (int closed = AwaitInput(port, ms, false, &ready)) return closed;
  }
}

// Discards input until the line has been silent for quietMs.
int SioAwaitQuiet(int port, int quietMs, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t quietEnd = SioTimer() + static_cast<uint32_t>(quietMs);
  uint32_t end = SioTimer() + timeoutMs;
  // A device that reports trouble but yields no bytes stays quiet; it is not
  // watched again, or the wait would spin.
  bool watch = true;
  for (;;) {
    uint32_t now = SioTimer();
    if (Reached(now, end)) return SIO_TIMED_OUT;
    int n = SioRxPending(port);
    if (n < 0) return n;
    if (n > 0) {
      SioRxClear(port);
      quietEnd = now + static_cast<uint32_t>(quietMs);
    }
    if (Reached(now, quietEnd)) return 0;
    uint32_t until = Reached(quietEnd, end) ? end : quietEnd;
    bool ready;
    if (int closed = AwaitInput(port, until - now, watch, &ready)) return closed;
    watch = !ready || SioRxPending(port) > 0;
  }
}
