// Waiting for line events in the calling thread.
#include "serial/sio_events.h"

#include "serial/sio.h"
#include "serial/sio_engine.h"

int ClaimEventWait(SioPort& sp) {
  if (sp.closing) return SIO_NOT_OPEN;
  if (sp.eventWaiter) return SIO_NOT_READY;
  sp.eventWaiter = true;
  return 0;
}

void ReleaseEventWait(SioPort& sp) {
  sp.eventWaiter = false;
  sp.abortWait = false;
  sp.waitsChanged.notify_all();
}

int AwaitClaimed(std::unique_lock<std::recursive_mutex>& lock, int port, uint32_t mask, uint32_t ms) {
  SioPort& sp = gSioPort[port];
  sp.eventMask = mask;
  int result = StartEventWait(port, mask);
  // An end asked for before the wait was armed would be lost by the arming.
  if (result == kPending && sp.abortWait) result = kDone;
  if (result == kPending) {
    lock.unlock();
    result = WaitEventDone(port, ms);
    lock.lock();
  }
  ReleaseEventWait(sp);
  return result;
}

void AbortEventWait(int port) {
  SioPort& sp = gSioPort[port];
  std::lock_guard<std::recursive_mutex> lock(sp.lock);
  if (sp.eventWaiter) sp.abortWait = true;
  if (!gSio.syncInEffect && sp.handle != kInvalidHandle) SetEvent(gPortOio[port].eventOio.hEvent);
}

int SioAwaitEvent(int port, uint32_t mask, uint32_t timeoutMs) {
  PortAccess a(port);
  if (a.result) return a.result;
  if (int busy = ClaimEventWait(*a.sp)) return busy;
  return AwaitClaimed(a.lock, port, mask, timeoutMs);
}

// No closed-port test: reading a closed port's configuration fails.
int SioAwaitEventChar(int port, char eventChar, uint32_t timeoutMs) {
  if (CheckPort(port)) return SIO_BAD_PORT;
  {
    SioPort& sp = gSioPort[port];
    std::lock_guard<std::recursive_mutex> lock(sp.lock);
    sp.config.DCBlength = sizeof(DCB);
    if (!GetCommState(sp.handle, &sp.config)) return SaveError();
    sp.config.EvtChar = eventChar;
    if (!SetCommState(sp.handle, &sp.config)) return SaveError();
  }
  return SioAwaitEvent(port, kEventRxFlag, timeoutMs);
}
