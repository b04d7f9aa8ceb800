// Opening and closing ports.
#include <cstdio>

#include "serial/sio.h"
#include "serial/sio_events.h"
#include "serial/sio_port.h"

namespace {

constexpr uint32_t kProbeTries = 20;

// Reads return at once with what has arrived; writes have no time limit.
constexpr COMMTIMEOUTS kDefaultTimeouts = {0xFFFFFFFF, 0, 0, 0, 0};

// An overlapped block with its own event; false when no event was given.
bool InitOio(OVERLAPPED* oio) {
  *oio = OVERLAPPED{};
  oio->hEvent = CreateEventA();
  return oio->hEvent != kNoEvent;
}

// A port without events fails every overlapped transfer with SIO_IO_ERROR.
int InitPortOio(int port, Handle handle, uint32_t synchronous) {
  PortOio& p = gPortOio[port];
  p.bytesRead = p.bytesWritten = 0;
  p.handle = handle;
  p.wakeEvent = CreateEventA();  // without it the waiting calls wait out their time
  if (synchronous) {
    gSio.syncInEffect = 1;
    return kDone;
  }
  if (!InitOio(&p.readOio) || !InitOio(&p.writeOio) || !InitOio(&p.eventOio)) return SIO_IO_ERROR;
  p.readState = p.writeState = p.eventState = 0;
  return kDone;
}

void ClosePortOio(int port) {
  PortOio& p = gPortOio[port];
  CloseEvent(p.wakeEvent);
  p.wakeEvent = kNoEvent;
  if (gSio.syncInEffect) return;
  for (OVERLAPPED* oio : {&p.readOio, &p.writeOio, &p.eventOio}) {
    CloseEvent(oio->hEvent);
    oio->hEvent = kNoEvent;
  }
}

int CloseCounted(Handle handle) {
  if (CloseHandle(handle)) return 1;
  ++gSio.failedCloses;
  return 0;
}

int ApplyDefaultTimeouts(Handle handle) {
  COMMTIMEOUTS timeouts = kDefaultTimeouts;
  return SetCommTimeouts(handle, &timeouts) ? 1 : SaveError();
}

void EditConfig(DCB& dcb, int rxQueue) {
  dcb.BaudRate = gSio.baud;
  dcb.ByteSize = gSio.dataBits;
  dcb.Parity = gSio.parity;
  dcb.StopBits = gSio.stopBits;
  dcb.fBinary = 1;
  dcb.fNull = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fDtrControl = gSio.dtr == 1 ? 1 : 0;
  dcb.fRtsControl = gSio.rts == 1 ? 1 : 0;
  dcb.fInX = 0;
  dcb.fOutX = 0;
  dcb.fTXContinueOnXoff = 1;
  dcb.fDsrSensitivity = 0;
  dcb.fAbortOnError = 0;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.XonLim = dcb.XoffLim = static_cast<uint16_t>(rxQueue > 512 ? 128 : rxQueue / 4);
}

// Checks that the device answers; a byte already waiting is kept for SioGetc.
int OpenProbe(int port) {
  SioPort& sp = gSioPort[port];
  Sleep(1);
  sp.getcWait = 1000;
  for (uint32_t i = 0; i < kProbeTries; ++i) {
    int c = SioGetc(port);
    if (c == SIO_NOT_READY) return 1;
    if (c >= 0) {
      sp.hasPushBack = true;
      sp.pushBack = static_cast<uint8_t>(c);
      return 2;
    }
    Sleep(50);
  }
  return SIO_IO_ERROR;
}

// Configures a port whose device has just been opened.
int SetUp(int port, Handle handle, int rxQueue, int txQueue, uint32_t synchronous) {
  SioPort& sp = gSioPort[port];
  InitPortOio(port, handle, synchronous);
  if (!GetCommTimeouts(handle, &sp.savedTimeouts)) return SaveError();
  sp.config.DCBlength = sizeof(DCB);
  if (!GetCommState(handle, &sp.config)) return SaveError();
  EditConfig(sp.config, rxQueue);
  if (!SetCommState(handle, &sp.config)) return SaveError();
  if (!SetupComm(handle, static_cast<uint32_t>(rxQueue), static_cast<uint32_t>(txQueue)) && gSio.queueTolerance == 0)
    return SIO_QUEUE_SETUP;
  if (gSio.resetDevice == 1 && !EscapeCommFunction(handle, kResetDevice)) return SaveError();
  uint32_t errors;
  COMSTAT stat;
  ClearCommError(handle, &errors, &stat);
  if (ApplyDefaultTimeouts(handle) < 0) return SIO_SYSTEM_ERROR;
  sp.port = port;
  sp.dataMask = static_cast<uint8_t>((1u << gSio.dataBits) - 1);
  sp.getcWait = 50;
  return synchronous ? 0 : OpenProbe(port);
}

// Lets a no-wait write that nobody waits for go on to its end, which its
// time-outs bound; false when bytes of it were lost.
bool FinishNoWaitWrite(std::unique_lock<std::recursive_mutex>& lock, int port) {
  PortOio& p = gPortOio[port];
  if (gSio.syncInEffect || p.writeState != kPending || gSioPort[port].writeSleepers > 0) return true;
  Handle event = p.writeOio.hEvent;
  lock.unlock();
  WaitForSingleObject(event, kForever);
  lock.lock();
  uint32_t done = 0;
  return GetOverlappedResult(p.handle, &p.writeOio, &done, true) && done == p.writeOio.count;
}

}  // namespace

int SioReset(int port, int rxQueue, int txQueue) {
  if (port == -1) {
    gSio.dtr = rxQueue & 1;
    gSio.rts = txQueue & 1;
    return 0;
  }
  if (CheckPort(port)) return SIO_BAD_PORT;
  LibraryInit();
  char name[12];
  snprintf(name, sizeof name, "\\\\.\\COM%u", static_cast<uint8_t>(port) + 1u);
  uint32_t synchronous = gSio.syncRequest;
  Handle handle = CreateFileA(name, synchronous ? kFileNoBuffering : kFileNoBuffering | kFileOverlapped);
  // The failed open leaves the calling thread's last error for the caller.
  if (handle == kInvalidHandle) return SaveError();
  SioPort& sp = gSioPort[port];
  std::lock_guard<std::recursive_mutex> lock(sp.lock);
  if (sp.handle != kInvalidHandle) {
    // The port number now leads to another device; the port stays as it is.
    // It is busy while its own device is there; once that has gone (unplugged,
    // and maybe plugged in again as the new device) it is missing, so that the
    // caller closes it and opens the new one.
    const bool gone = DeviceGone(sp.handle);
    CloseHandle(handle);
    SetLastError(gone ? kErrorNotFound : kErrorBusy);
    return SaveError();
  }
  sp.handle = handle;
  return SetUp(port, handle, rxQueue, txQueue, synchronous);
}

// No thread of the library touches the port once this returns. Calls
// sleeping on the port end with their errors; a no-wait write is let finish.
int SioDone(int port) {
  PortAccess a(port);
  if (a.result) return a.result;
  SioPort& sp = *a.sp;
  if (sp.closing) return SIO_NOT_OPEN;  // another thread is closing it
  sp.closing = true;
  bool delivered = FinishNoWaitWrite(a.lock, port);
  Handle handle = sp.handle;
  CancelIo(handle);
  SetEvent(a.oio->wakeEvent);
  AbortEventWait(port);
  StopNotifyThread(a.lock, port);
  SetCommTimeouts(handle, &sp.savedTimeouts);
  sp.handle = kInvalidHandle;
  sp.closing = false;
  // The device before the events: a transfer ending at the close signals its event.
  int closed = CloseCounted(handle);
  ClosePortOio(port);
  return closed && !delivered ? SIO_IO_ERROR : closed;
}
