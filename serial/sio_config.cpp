// Line configuration, time-outs and the last platform error.
#include <cstdio>
#include <cstring>

#include "serial/sio.h"
#include "serial/sio_port.h"

namespace {

constexpr unsigned kBaudCodes[] = {110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

}  // namespace

int SioBaud(int port, unsigned baud) {
  if (baud <= 9) baud = kBaudCodes[baud];
  if (port == -1) {
    gSio.baud = baud;
    return 0;
  }
  PortAccess a(port);
  if (a.result) return a.result;
  a.sp->config.BaudRate = baud;
  return SetCommState(a.sp->handle, &a.sp->config) ? 1 : 0;
}

int SioParms(int port, int parity, int stopBits, int dataBits) {
  if (parity < 0 || parity > 4 || stopBits < 0 || stopBits > 2 || dataBits < 5 || dataBits > 8) return SIO_BAD_ARG;
  if (port == -1) {
    gSio.parity = static_cast<uint8_t>(parity);
    gSio.stopBits = static_cast<uint8_t>(stopBits);
    gSio.dataBits = static_cast<uint8_t>(dataBits);
    return 0;
  }
  PortAccess a(port);
  if (a.result) return a.result;
  SioPort& sp = *a.sp;
  sp.config.Parity = static_cast<uint8_t>(parity);
  sp.config.StopBits = static_cast<uint8_t>(stopBits);
  sp.config.ByteSize = static_cast<uint8_t>(dataBits);
  sp.dataMask = static_cast<uint8_t>((1u << dataBits) - 1);
  if (SetCommState(sp.handle, &sp.config)) ReassertLines(sp);
  return 0;
}

int SioHandshake(int port, char mode) {
  PortAccess a(port);
  if (a.result) return a.result;
  DCB& dcb = a.sp->config;
  switch (mode) {
    case 'H': dcb.fOutxCtsFlow = 1, dcb.fRtsControl = 2, dcb.fInX = 0, dcb.fOutX = 0; break;
    case 'S': dcb.fOutxCtsFlow = 0, dcb.fRtsControl = 0, dcb.fInX = 1, dcb.fOutX = 1; break;
    case 'N': dcb.fOutxCtsFlow = 0, dcb.fRtsControl = 0, dcb.fInX = 0, dcb.fOutX = 0; break;
    default: return SIO_BAD_ARG;
  }
  if (SetCommState(a.sp->handle, &dcb)) ReassertLines(*a.sp);
  return 1;
}

int SioSetTimeouts(int port, uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant,
                   uint32_t writeMultiplier, uint32_t writeConstant) {
  PortAccess a(port);
  if (a.result) return a.result;
  a.sp->timeouts = {readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant};
  return SetCommTimeouts(a.sp->handle, &a.sp->timeouts) ? 1 : SaveError();
}

int SioWinError(char* buffer, int size) {
  static const char kFileText[] = "The system cannot find the file specified.\r\n";
  static const char kPortText[] = "The system cannot find the port specified.\r\n";
  char own[128];  // each caller its own, so that threads do not share it
  char* text = size > 0 ? buffer : own;
  int room = size > 0 ? size : static_cast<int>(sizeof own);
  uint32_t code = gSio.savedError;
  FormatMessageA(code, text, room);
  if (strcmp(text, kFileText) == 0) snprintf(text, static_cast<size_t>(room), "%s", kPortText);
  if (size == 0) MessageBoxA(text, "SioWinError");
  return static_cast<int>(code);
}
