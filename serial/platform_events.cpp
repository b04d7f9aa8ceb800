// Line-event waits and the read-ahead they need: a terminal cannot be peeked,
// so a wait for the event character reads received bytes into the device's
// hold, from which reads take them first.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "serial/platform_posix.h"

namespace {

constexpr uint32_t kReceiveEvents = kEventRxChar | kEventRxFlag;
constexpr uint32_t kModemEvents = kEventCts | kEventDsr | kEventCarrier | kEventRing;
constexpr uint32_t kNoModemLines = 0xFFFFFFFF;
// Modem inputs and a full hold give nothing to poll for; they are looked at
// again after this many ms.
constexpr uint32_t kLookAgainMs = 10;

struct ModemEvent {
  int line;
  uint32_t event;
};

constexpr ModemEvent kModemEventLines[] = {
    {TIOCM_CTS, kEventCts}, {TIOCM_DSR, kEventDsr}, {TIOCM_CAR, kEventCarrier}, {TIOCM_RNG, kEventRing}};

uint32_t ModemLines(int fd) {
  int bits = 0;
  // returns 0 upon success, -1 where the device has no modem lines
  return ioctl(fd, TIOCMGET, &bits) == 0 ? static_cast<uint32_t>(bits) : kNoModemLines;
}

int InQueue(int fd) {
  int n = 0;
  // returns 0 upon success, -1 upon failure (n stays 0)
  ioctl(fd, TIOCINQ, &n);
  return n;
}

// Reads what has arrived into the hold, as far as it has room. The caller
// holds the hold's lock.
void FillHeld(Device& d) {
  if (d.heldStart + d.heldCount == kReadAheadSize && d.heldStart > 0) {
    memmove(d.held, d.held + d.heldStart, d.heldCount);
    d.heldStart = 0;
  }
  for (uint32_t end; (end = d.heldStart + d.heldCount) < kReadAheadSize;) {
    ssize_t n = read(d.fd, d.held + end, kReadAheadSize - end);
    if (n <= 0) return;
    d.heldCount += static_cast<uint32_t>(n);
  }
}

// Whether c is among the held bytes; each byte is looked at once per character.
bool HeldHolds(Device& d, char c) {
  if (c != d.scanFor) {
    d.scanFor = c;
    d.heldScanned = 0;
  }
  const uint8_t* from = d.held + d.heldStart + d.heldScanned;
  if (memchr(from, c, d.heldCount - d.heldScanned)) return true;
  d.heldScanned = d.heldCount;
  return false;
}

uint32_t ReceiveEvents(Device& d, const OVERLAPPED& o, short* watch, uint32_t* wait) {
  std::lock_guard<std::mutex> lock(d.holdLock);
  if (o.mask & kEventRxFlag) FillHeld(d);
  uint32_t happened = 0;
  if ((o.mask & kEventRxChar) && (d.heldCount > 0 || InQueue(d.fd) > 0)) happened |= kEventRxChar;
  if ((o.mask & kEventRxFlag) && HeldHolds(d, o.evtChar)) happened |= kEventRxFlag;
  if (d.heldCount < kReadAheadSize) *watch = POLLIN;
  else *wait = std::min(*wait, kLookAgainMs);  // until a reader makes room
  return happened;
}

uint32_t ModemEvents(const Device& d, const OVERLAPPED& o, uint32_t* wait) {
  uint32_t now = ModemLines(d.fd);
  if (now == kNoModemLines) return 0;
  *wait = std::min(*wait, kLookAgainMs);
  uint32_t happened = 0;
  for (const ModemEvent& m : kModemEventLines)
    if ((o.mask & m.event) && ((now ^ o.modem) & static_cast<uint32_t>(m.line))) happened |= m.event;
  return happened;
}

}  // namespace

ssize_t ReadDevice(Device& d, uint8_t* to, size_t n) {
  std::lock_guard<std::mutex> lock(d.holdLock);
  uint32_t taken = static_cast<uint32_t>(std::min<size_t>(d.heldCount, n));
  memcpy(to, d.held + d.heldStart, taken);
  d.heldStart = d.heldCount == taken ? 0 : d.heldStart + taken;
  d.heldCount -= taken;
  d.heldScanned -= std::min(d.heldScanned, taken);
  if (taken == n) return static_cast<ssize_t>(taken);
  ssize_t more = read(d.fd, to + taken, n - taken);
  if (more < 0) return taken > 0 ? static_cast<ssize_t>(taken) : -1;
  return static_cast<ssize_t>(taken) + more;
}

uint32_t HeldCount(Device& d) {
  std::lock_guard<std::mutex> lock(d.holdLock);
  return d.heldCount;
}

void DropHeld(Device& d) {
  std::lock_guard<std::mutex> lock(d.holdLock);
  d.heldStart = d.heldCount = d.heldScanned = 0;
}

void ArmEventWait(const Device& d, OVERLAPPED& o) {
  o.mask = d.eventMask;
  o.evtChar = d.dcb.EvtChar;
  // Without modem lines nothing of theirs can change.
  o.modem = (o.mask & kModemEvents) ? ModemLines(d.fd) : kNoModemLines;
}

bool EventWaitDone(Device& d, OVERLAPPED& o, bool hungUp, short* watch, uint32_t* wait) {
  *watch = 0;
  uint32_t happened = 0;
  if (o.mask & kReceiveEvents) happened |= ReceiveEvents(d, o, watch, wait);
  if (o.modem != kNoModemLines) happened |= ModemEvents(d, o, wait);
  *o.events = happened;
  if (happened) o.Internal = 0;
  else if (hungUp) o.Internal = EIO;  // nothing more will come
  return happened || hungUp;
}

bool SetCommMask(Handle device, uint32_t mask) {
  Device* d = FindDevice(device);
  if (!d) return false;
  if (mask & ~(kReceiveEvents | kModemEvents)) return Fail(EINVAL);
  d->eventMask = mask;
  return true;
}
