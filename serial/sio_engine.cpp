#include "serial/sio_engine.h"

#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

// One direction of a port's transfers.
struct Direction {
  int port;
  Handle device;
  OVERLAPPED* oio;
  int* state;
  uint32_t* count;
  bool writing;
  bool locked;  // the caller holds the port's lock
};

Direction Reads(int port) {
  PortOio& p = gPortOio[port];
  return {port, p.handle, &p.readOio, &p.readState, &p.bytesRead, false, true};
}

Direction Writes(int port) {
  PortOio& p = gPortOio[port];
  return {port, p.handle, &p.writeOio, &p.writeState, &p.bytesWritten, true, true};
}

Direction Events(int port) {
  PortOio& p = gPortOio[port];
  return {port, p.handle, &p.eventOio, &p.eventState, nullptr, false, false};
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
  // return true upon success; a started overlapped transfer fails with kErrorIoPending
  auto issue = [&] {
    return d.writing ? WriteFile(d.device, buffer, count, d.count, sync ? nullptr : d.oio)
                     : ReadFile(d.device, buffer, count, d.count, sync ? nullptr : d.oio);
  };
  if (!sync) return Started(issue(), d.state);
  // A synchronous transfer may sleep inside the platform call.
  bool ok = false;
  if (SleepUnlocked(gSioPort[d.port], d.writing, [&] { ok = issue(); })) return *d.state = SIO_IO_ERROR;
  return Started(ok, d.state);
}

int Wait(const Direction& d, uint32_t ms) {
  if (Synchronous() || *d.state == kDone) return kDone;
  Handle event = d.oio->hEvent;
  uint32_t waited = kWaitFailed;
  auto wait = [&] { waited = WaitForSingleObject(event, ms); };
  if (ms == 0 || !d.locked) wait();
  else if (SleepUnlocked(gSioPort[d.port], d.writing, wait)) return SIO_IO_ERROR;
  switch (waited) {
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
