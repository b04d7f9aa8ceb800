// Modem lines, break, clock and pause.
#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

// 'S' and 'C' record the command in bit, then drive the line; 'R' reads bit.
int LineCommand(int port, char command, uint8_t bit, uint32_t setCode, uint32_t clearCode) {
  PortAccess a(port);
  if (a.result) return a.result;
  SioPort& sp = *a.sp;
  switch (command) {
    case 'S': sp.lineState |= bit; return EscapeCommFunction(sp.handle, setCode) ? 1 : 0;
    case 'C': sp.lineState &= static_cast<uint8_t>(~bit); return EscapeCommFunction(sp.handle, clearCode) ? 1 : 0;
    case 'R': return sp.lineState & bit;
    default: return SIO_BAD_ARG;
  }
}

int ModemInput(int port, uint32_t bit) {
  PortAccess a(port);
  if (a.result) return a.result;
  uint32_t status = 0;
  return GetCommModemStatus(a.sp->handle, &status) ? static_cast<int>(status & bit) : 0;
}

}  // namespace

int SioDTR(int port, char command) { return LineCommand(port, command, 1, kSetDtr, kClearDtr); }
int SioRTS(int port, char command) { return LineCommand(port, command, 2, kSetRts, kClearRts); }
int SioCtsLine(int port) { return ModemInput(port, kModemCts); }
int SioDsrLine(int port) { return ModemInput(port, kModemDsr); }
int SioRingLine(int port) { return ModemInput(port, kModemRing); }
int SioCarrierLine(int port) { return ModemInput(port, kModemCarrier); }

int SioBreakLine(int port, char command) {
  PortAccess a(port);
  if (a.result) return a.result;
  Handle device = a.sp->handle;
  uint32_t errors = 0;
  COMSTAT stat;
  switch (command) {
    case 'A': return SetCommBreak(device) ? 1 : 0;
    case 'C': return ClearCommBreak(device) ? 1 : 0;
    case 'D': return ClearCommError(device, &errors, &stat) ? static_cast<int>(errors & kLineBreak) : 0;
    default: return SIO_BAD_ARG;
  }
}

uint32_t SioTimer() { return GetTickCount(); }

uint32_t SioTickMasked(uint32_t mask) { return mask ? GetTickCount() & mask : GetTickCount(); }

int SioPause(uint32_t ms) {
  Sleep(ms);
  return 1;
}

// There are no legacy UART registers to read here: after the checks, the
// answer is what a read of an unpopulated I/O port gives.
int SioUartRegister(uint32_t port, int /*reg*/) {
  int checked = port < kPortCount ? static_cast<int>(port) : SIO_BAD_PORT;
  PortAccess a(checked);
  if (a.result) return a.result;
  return port > 3 ? SIO_BAD_PORT : 0xFF;
}

