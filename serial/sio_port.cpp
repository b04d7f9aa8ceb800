#include "serial/sio_port.h"

#include "serial/sio.h"

SioPort gSioPort[kPortCount];
PortOio gPortOio[kPortCount];
SioSettings gSio;

void LibraryInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Version 4.0 of the platform asks for synchronous transfers.
    gSio.syncRequest = (GetVersion() & 0xFFFF) == 4 ? 1 : 0;
  });
}

int CheckPort(int port) { return (port >= 0 && port < kPortCount) ? 0 : SIO_BAD_PORT; }

PortAccess::PortAccess(int port) : result(CheckPort(port)), sp(nullptr), oio(nullptr) {
  if (result) return;
  sp = &gSioPort[port];
  oio = &gPortOio[port];
  lock = std::unique_lock<std::recursive_mutex>(sp->lock);
  if (sp->handle == kInvalidHandle) {
    result = SIO_NOT_OPEN;
    lock.unlock();
  }
}

void InfoBox(const char* text) { MessageBoxA(text, "Info"); }

int SaveError() {
  gSio.savedError = GetLastError();
  return SIO_SYSTEM_ERROR;
}

void ReassertLines(const SioPort& sp) {
  if (sp.lineState & 1) EscapeCommFunction(sp.handle, kSetDtr);
  if (sp.lineState & 2) EscapeCommFunction(sp.handle, kSetRts);
}
