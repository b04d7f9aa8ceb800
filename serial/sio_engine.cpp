#include "serial/sio_engine.h"

#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

// One direction of a port's transfers.
struct Direction {
  Handle device;
  OVERLAPPED* oio;
  int* state;
  uint32_t* count;
  bool writing;
};

Direction Reads(int port) {
  PortOio& p = gPortOio[port];
  return {p.handle, &p.readOio, &p.readState, &p.bytesRead, false};
}

Direction Writes(int port) {
  PortOio& p = gPortOio[port];
  return {p.handle, &p.writeOio, &p.writeState, &p.bytesWritten, true};
}

Direction Events(int port) {
  PortOio& p = gPortOio[port];
  return {p.handle, &p.eventOio, &p.eventState, nullptr, false};
}

bool Synchronous() { return gSio.syncInEffect != 0; }

// The state of a start that the platform answered with ok.
int Started(bool ok, int* state) {
  if (ok) return *state = kDone;
  return *state = (GetLastError() == kErrorIoPending ? kPending : SIO_IO_ERROR);
}

int Start(const Direction& d, uint8_t* buffer, uint32_t count) {
  bool sync = Synchronous();
  if (!sync && *d.state == kPending) return SIO_NOT_READY;
  if (!d.writing && count > 0) buffer[0] = 0;
  *d.count = 0;
  OVERLAPPED* oio = sync ? nullptr : d.oio;
  // return true upon success; a started overlapped transfer fails with kErrorIoPending
  bool ok = d.writing ? WriteFile(d.device, buffer, count, d.count, oio) : ReadFile(d.device, buffer, count, d.count, oio);
  return Started(ok, d.state);
}

int Wait(const Direction& d, uint32_t ms) {
  if (Synchronous() || *d.state == kDone) return kDone;
  switch (WaitForSingleObject(d.oio->hEvent, ms)) {
    case kWaitSignalled: return *d.state = kDone;
    case kWaitTimedOut: return *d.state = kPending;
    default: return *d.state = SIO_IO_ERROR;
  }
}

int Count(const Direction& d) {
  if (Synchronous()) return static_cast<int>(*d.count);
  if (*d.state == kDone && *d.count > 0) return static_cast<int>(*d.count);
  uint32_t n = 0;
  if (!GetOverlappedResult(d.device, d.oio, &n, true) || n == 0) return 0;
  *d.count = n;
  return static_cast<int>(n);
}

}  // namespace

int StartRead(int port, uint8_t* buffer, uint32_t count) { return Start(Reads(port), buffer, count); }
int WaitRead(int port, uint32_t ms) { return Wait(Reads(port), ms); }
int ReadCount(int port) { return Count(Reads(port)); }
// The write engine only reads from buffer.
int StartWrite(int port, const uint8_t* buffer, uint32_t count) {
  return Start(Writes(port), const_cast<uint8_t*>(buffer), count);
}
int WaitWrite(int port, uint32_t ms) { return Wait(Writes(port), ms); }
int WriteCount(int port) { return Count(Writes(port)); }

// Synchronous ports arm nothing: their waits end at once.
int StartEventWait(int port, uint32_t mask) {
  if (Synchronous()) return kDone;
  PortOio& p = gPortOio[port];
  if (!SetCommMask(p.handle, mask)) return p.eventState = SIO_IO_ERROR;
  ResetEvent(p.eventOio.hEvent);
  return Started(WaitCommEvent(p.handle, &p.eventsSeen, &p.eventOio), &p.eventState);
}

int WaitEventDone(int port, uint32_t ms) { return Wait(Events(port), ms); }
