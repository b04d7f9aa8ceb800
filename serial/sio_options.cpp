// The library's run-time switches, its information query and ErrorBox.
#include <cstdio>
#include <cstring>

#include "serial/sio.h"
#include "serial/sio_events.h"

namespace {

constexpr char kBanner[] = "$VER 0530 BLD 0007 NOV13 SIO$";

// count characters read as hexadecimal digits; other characters count as 0.
int HexValue(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[i];
    int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 0;
    value = value * 16 + digit;
  }
  return value;
}

// The four digits after label in the banner.
int BannerNumber(const char* label) { return HexValue(strstr(kBanner, label) + strlen(label), 4); }

}  // namespace

int SioSetOption(int port, uint32_t selector, int value) {
  switch (selector) {
    case 'M': return static_cast<int>(gSio.syncRequest.load());
    case 'O': gSio.syncRequest = value ? 0 : 1; return value;
    case 'X': gSio.queueTolerance = static_cast<uint8_t>(value); return value;
  }
  if (CheckPort(port)) return SIO_BAD_PORT;
  SioPort& sp = gSioPort[port];
  switch (selector) {
    case 'H': return sp.handle;
    case 'P': sp.getcWait = static_cast<uint32_t>(value); return value;
    case 'S': AbortEventWait(port); return 2;
    case 'W': sp.noWaitWrite = static_cast<uint8_t>(value); return value;
    default: return SIO_BAD_PORT;
  }
}

int SioDebugSwitch(int selector) {
  switch (selector) {
    case 'R': gSio.resetDevice = 1; return 'R';
    case 'W':
      for (SioPort& sp : gSioPort) sp.noWaitWrite = 1;
      return 'W';
    case 'm': {
      uint32_t now = gSio.messageBoxes.fetch_xor(1) ^ 1;
      if (now == 1) InfoBox("MsgBox enabled");
      return static_cast<int>(now);
    }
    default: return SIO_BAD_PORT;
  }
}

int SioQueryInfo(char selector) {
  LibraryInit();
  switch (selector) {
    case 'V': return BannerNumber("$VER ");
    case 'B': return BannerNumber("BLD ");
    case '3': case 'I': return 1;
    case '6': case '1': case '2': return 0;
    case 'M': return static_cast<int>(gSio.threadsStarted.load());
    case 'm': return static_cast<int>(gSio.threadsEnded.load());
    case 'c': return static_cast<int>(gSio.failedCloses.load());
    default: return SIO_BAD_PORT;
  }
}

void ErrorBox(const char* text, int code) {
  if (gSio.messageBoxes != 1) return;
  char box[128];
  snprintf(box, sizeof box, "Error %d : %s", code, text ? text : "");
  InfoBox(box);
}
