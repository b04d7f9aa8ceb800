// Receive functions that wait against a deadline.
#include <algorithm>

#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

constexpr uint64_t kMaxPauseMs = 250;

}  // namespace

int SioGetcWait(int port, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t deadline = SioTimer() + timeoutMs;
  uint32_t baud = a.sp->config.BaudRate;
  if (baud == 0) return SIO_NO_BAUD;
  uint32_t pause = std::max<uint32_t>(10000 / baud, 1);
  for (;;) {
    int c = SioGetc(port);
    if (c != SIO_NOT_READY) return c;
    if (Reached(SioTimer(), deadline)) return SIO_TIMED_OUT;
    Sleep(pause);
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
    Sleep(static_cast<uint32_t>(std::clamp<uint64_t>(pause, 1, kMaxPauseMs)));
  }
}

// Discards input until the line has been silent for quietMs.
int SioAwaitQuiet(int port, int quietMs, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t quietEnd = SioTimer() + static_cast<uint32_t>(quietMs);
  uint32_t end = SioTimer() + timeoutMs;
  for (;;) {
    if (Reached(SioTimer(), end)) return SIO_TIMED_OUT;
    int n = SioRxPending(port);
    if (n < 0) return n;
    if (n > 0) {
      SioRxClear(port);
      quietEnd = SioTimer() + static_cast<uint32_t>(quietMs);
    }
    if (Reached(SioTimer(), quietEnd)) return 0;
    Sleep(1);
  }
}
