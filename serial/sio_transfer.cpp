// Moving bytes through an open port, and its queues.
#include "serial/sio.h"
#include "serial/sio_engine.h"
#include "serial/sio_port.h"

namespace {

// SIO_NOT_READY while an earlier write is still going on.
int WriteInProgress(int port) {
  if (gPortOio[port].writeState == kPending && WaitWrite(port, 0) == kPending) return SIO_NOT_READY;
  return 0;
}

// Takes the pushed-back byte; -1 when there is none.
int TakePushBack(SioPort& sp) {
  if (!sp.hasPushBack) return -1;
  sp.hasPushBack = false;
  return sp.pushBack;
}

}  // namespace

int GetByte(int port) {
  SioPort& sp = gSioPort[port];
  int pushed = TakePushBack(sp);
  if (pushed >= 0) return pushed;
  uint32_t errors;
  ClearCommError(sp.handle, &errors, nullptr);  // so that reading goes on after a line error
  // A read still pending from an earlier call is the one collected below.
  if (StartRead(port, &sp.rxByte, 1) == SIO_IO_ERROR) return SIO_IO_ERROR;
  if (WaitRead(port, sp.getcWait) != kDone) return SIO_IO_ERROR;
  if (ReadCount(port) <= 0) return SIO_NOT_READY;
  return sp.rxByte & sp.dataMask;
}

int SioGetc(int port) {
  PortAccess a(port);
  return a.result ? a.result : GetByte(port);
}

int SioPutc(int port, char byte) {
  PortAccess a(port);
  if (a.result) return a.result;
  if (int busy = WriteInProgress(port)) return busy;
  a.sp->txByte = static_cast<uint8_t>(byte);
  if (StartWrite(port, &a.sp->txByte, 1) == SIO_IO_ERROR) return SIO_IO_ERROR;
  return WaitWrite(port, kForever) == kDone ? WriteCount(port) : 0;
}

int SioSendBlock(int port, const char* buffer, int count) {
  PortAccess a(port);
  if (a.result) return a.result;
  if (!buffer || count <= 0) return SIO_BAD_ARG;
  if (int busy = WriteInProgress(port)) return busy;
  if (StartWrite(port, reinterpret_cast<const uint8_t*>(buffer), static_cast<uint32_t>(count)) == SIO_IO_ERROR)
    return SIO_IO_ERROR;
  // The caller leaves buffer alone until the write has completed.
  if (a.sp->noWaitWrite) return 1;
  return WaitWrite(port, kForever) == kDone ? WriteCount(port) : 0;
}

// A pushed-back byte comes first in buffer and counts as received.
int SioReceiveBlock(int port, char* buffer, int count) {
  PortAccess a(port);
  if (a.result) return a.result;
  if (!buffer || count <= 0) return SIO_BAD_ARG;
  int pushed = TakePushBack(*a.sp);
  int first = pushed >= 0 ? 1 : 0;
  if (pushed >= 0) buffer[0] = static_cast<char>(pushed);
  if (first == count) return first;
  uint32_t errors;
  COMSTAT stat;
  ClearCommError(a.sp->handle, &errors, &stat);
  int started = StartRead(port, reinterpret_cast<uint8_t*>(buffer + first), static_cast<uint32_t>(count - first));
  // A read still pending belongs to SioGetc's buffer; it is not collected here.
  if (started == SIO_IO_ERROR || started == SIO_NOT_READY) return first ? first : started;
  if (WaitRead(port, kForever) != kDone) return first ? first : SIO_IO_ERROR;
  return first + ReadCount(port);
}

int SioRxClear(int port) {
  PortAccess a(port);
  if (a.result) return a.result;
  PurgeComm(a.sp->handle, kPurgeReceive);
  a.sp->hasPushBack = false;
  return 0;
}

int SioTxPurge(int port) {
  PortAccess a(port);
  if (a.result) return a.result;
  PurgeComm(a.sp->handle, kPurgeTransmit);
  return 0;
}

int SioRxPending(int port) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t errors;
  COMSTAT stat;
  return ClearCommError(a.sp->handle, &errors, &stat) ? static_cast<int>(stat.cbInQue) : 0;
}

// The platform's count includes what a no-wait write still has to hand over.
int SioTxPending(int port) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t errors;
  COMSTAT stat;
  return ClearCommError(a.sp->handle, &errors, &stat) ? static_cast<int>(stat.cbOutQue) : 0;
}

int SioLineErrors(int port, int mask) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t errors;
  COMSTAT stat;
  return ClearCommError(a.sp->handle, &errors, &stat) ? static_cast<int>(errors) & mask : SIO_BAD_PORT;
}

int SioPushBack(int port, int byte) {
  PortAccess a(port);
  if (a.result) return a.result;
  a.sp->pushBack = static_cast<uint8_t>(byte);
  a.sp->hasPushBack = a.sp->pushBack != 0;
  return 0;
}
