// Line configuration, time-outs, queues, line status and modem lines over
// termios and the terminal ioctls.
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "serial/platform_posix.h"

namespace {

struct Speed {
  uint32_t rate;
  speed_t code;
};

// The only rates accepted. SpeedCode finds no entry for any other rate, such as 14400, so
// SetCommState then fails with EINVAL.
constexpr Speed kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000}};

// Indexed by ByteSize - 5: for example, ByteSize 7 gives kSizes[2], which is CS7.
constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};

bool SpeedCode(uint32_t rate, speed_t* code) {
  for (const Speed& s : kSpeeds)
    if (s.rate == rate) return (*code = s.code), true;
  return false;
}

// Answers 0 for a speed code missing from kSpeeds, so GetCommState then reports BaudRate 0.
uint32_t SpeedRate(speed_t code) {
  for (const Speed& s : kSpeeds)
    if (s.code == code) return s.rate;
  return 0;
}

// A device without modem lines (a pseudo-terminal) answers these requests
// with one of these errors.
bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

// Sets (on) or clears the modem output bits.
bool DriveLines(int fd, int bits, bool on) {
  // returns 0 upon success, -1 upon failure
  return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || FailErrno();
}

// DTR and RTS as the block's control fields say; handshake leaves RTS to the
// driver. Devices without modem lines keep their configuration.
bool ApplyControlLines(int fd, const DCB& dcb) {
  // DTR is raised for control values 1 and 2 and dropped only for 0.
  bool ok = DriveLines(fd, TIOCM_DTR, dcb.fDtrControl != 0);
  if (ok && dcb.fRtsControl != 2) ok = DriveLines(fd, TIOCM_RTS, dcb.fRtsControl != 0);
  // A failure whose last error marks a device without modem lines counts as success, so a
  // pseudo-terminal still takes the rest of the configuration.
  return ok || NoModemLines(static_cast<int>(GetLastError()));
}

void SetFlag(tcflag_t* flags, tcflag_t bit, bool on) { *flags = on ? (*flags | bit) : (*flags & ~bit); }

// Every field is checked before t is touched, so on false t is unchanged. Only the fields set
// below change; the raw settings from MakeRaw stay.
bool ToTermios(const DCB& dcb, termios* t) {
  speed_t code;
  if (!SpeedCode(dcb.BaudRate, &code) || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > 4 ||
      dcb.StopBits > 2)
    return false;
  cfsetispeed(t, code);
  cfsetospeed(t, code);
  t->c_cflag = (t->c_cflag & ~CSIZE) | kSizes[dcb.ByteSize - 5];
  SetFlag(&t->c_cflag, PARENB, dcb.Parity != 0);
  // Parity maps as follows: odd (1) sets PARENB and PARODD; even (2) sets PARENB; mark (3) sets
  // PARENB, PARODD and CMSPAR; space (4) sets PARENB and CMSPAR.
  SetFlag(&t->c_cflag, PARODD, dcb.Parity == 1 || dcb.Parity == 3);
  SetFlag(&t->c_cflag, CMSPAR, dcb.Parity >= 3);
  // One and a half stop bits (1) also sets CSTOPB, so FromTermios reads it back as two (2).
  SetFlag(&t->c_cflag, CSTOPB, dcb.StopBits != 0);
  // CRTSCTS governs both directions, so either CTS output flow or RTS handshake turns on both.
  SetFlag(&t->c_cflag, CRTSCTS, dcb.fOutxCtsFlow || dcb.fRtsControl == 2);
  SetFlag(&t->c_iflag, INPCK, dcb.fParity);
  SetFlag(&t->c_iflag, IXON, dcb.fOutX);
  SetFlag(&t->c_iflag, IXOFF, dcb.fInX);
  t->c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  t->c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
  return true;
}

void FromTermios(const termios& t, DCB* dcb) {
  dcb->BaudRate = SpeedRate(cfgetospeed(&t));
  // A CSIZE value matching no entry leaves ByteSize as it was.
  for (uint8_t bits = 5; bits <= 8; ++bits)
    if ((t.c_cflag & CSIZE) == kSizes[bits - 5]) dcb->ByteSize = bits;
  bool mark = (t.c_cflag & CMSPAR) != 0, odd = (t.c_cflag & PARODD) != 0;
  // Reverses ToTermios: PARENB with CMSPAR and PARODD is mark (3); PARENB with CMSPAR alone is
  // space (4).
  dcb->Parity = !(t.c_cflag & PARENB) ? 0 : mark ? (odd ? 3 : 4) : (odd ? 1 : 2);
  dcb->StopBits = (t.c_cflag & CSTOPB) ? 2 : 0;
  dcb->fOutxCtsFlow = (t.c_cflag & CRTSCTS) != 0;
  dcb->fParity = (t.c_iflag & INPCK) != 0;
  dcb->fOutX = (t.c_iflag & IXON) != 0;
  dcb->fInX = (t.c_iflag & IXOFF) != 0;
  dcb->XonChar = static_cast<char>(t.c_cc[VSTART]);
  dcb->XoffChar = static_cast<char>(t.c_cc[VSTOP]);
}

}  // namespace

// VMIN and VTIME are 0, so a read returns at once with what has arrived, or 0 bytes. All timing is
// left to the transfer code. Flow control and parity checking stay off until SetCommState turns
// them on.
bool MakeRaw(int fd) {
  termios t;
  // returns 0 upon success, -1 upon failure (not a terminal)
  if (tcgetattr(fd, &t) != 0) return false;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CLOCAL keeps the device usable without carrier, and CREAD turns the receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

LineCounts ReadLineCounts(int fd) {
  serial_icounter_struct c{};
  // returns 0 upon success, -1 where the driver keeps no counters
  if (ioctl(fd, TIOCGICOUNT, &c) != 0) return LineCounts{};
  // Hardware and buffer overruns are counted together. All counts are zero where the driver keeps
  // none, so ClearCommError then reports no line errors.
  return LineCounts{c.frame, c.overrun + c.buf_overrun, c.parity, c.brk};
}

bool GetCommState(Handle device, DCB* dcb) {
  Device* d = FindDevice(device);
  termios t;
  if (!d) return false;
  if (tcgetattr(d->fd, &t) != 0) return FailErrno();
  // The result starts from the last block SetCommState stored, so fields termios cannot hold, such
  // as EvtChar and the control fields, come back as last set. The caller's DCBlength is kept.
  uint32_t length = dcb->DCBlength;
  *dcb = d->dcb;
  dcb->DCBlength = length;
  FromTermios(t, dcb);
  return true;
}

bool SetCommState(Handle device, const DCB* dcb) {
  Device* d = FindDevice(device);
  termios t;
  if (!d) return false;
  if (tcgetattr(d->fd, &t) != 0) return FailErrno();
  if (!ToTermios(*dcb, &t)) return Fail(EINVAL);
  if (tcsetattr(d->fd, TCSANOW, &t) != 0 || !ApplyControlLines(d->fd, *dcb)) return FailErrno();
  // The block is stored only after both steps succeed. Event waits take EvtChar from this stored
  // copy.
  d->dcb = *dcb;
  return true;
}

bool GetCommTimeouts(Handle device, COMMTIMEOUTS* timeouts) {
  Device* d = FindDevice(device);
  if (!d) return false;
  // Issue copies the time-outs under the same lock, so a transfer sees either the old set or the
  // new one, never a mix.
  std::lock_guard<std::mutex> lock(d->ioLock);
  *timeouts = d->timeouts;
  return true;
}

// Transfers issued from now on obey them.
bool SetCommTimeouts(Handle device, const COMMTIMEOUTS* timeouts) {
  Device* d = FindDevice(device);
  if (!d) return false;
  std::lock_guard<std::mutex> lock(d->ioLock);
  d->timeouts = *timeouts;
  return true;
}

bool SetupComm(Handle device, uint32_t /*rxQueue*/, uint32_t /*txQueue*/) {
  // The kernel sizes its own queues; any request is accepted.
  return FindDevice(device) != nullptr;
}

bool EscapeCommFunction(Handle device, uint32_t function) {
  Device* d = FindDevice(device);
  if (!d) return false;
  switch (function) {
    case kSetRts: return DriveLines(d->fd, TIOCM_RTS, true);
    case kClearRts: return DriveLines(d->fd, TIOCM_RTS, false);
    case kSetDtr: return DriveLines(d->fd, TIOCM_DTR, true);
    case kClearDtr: return DriveLines(d->fd, TIOCM_DTR, false);
    // A serial device has nothing to reset; it starts afresh with empty queues.
    case kResetDevice:
      // Bytes already read ahead into the hold would otherwise still be delivered after the flush.
      DropHeld(*d);
      return tcflush(d->fd, TCIOFLUSH) == 0 || FailErrno();
    default: return Fail(EINVAL);
  }
}

// Without stat only the error flags are read. The output count includes
// what a write going on in the background has still to hand over.
bool ClearCommError(Handle device, uint32_t* errors, COMSTAT* stat) {
  Device* d = FindDevice(device);
  int in = 0, out = 0;
  if (!d) return false;
  // returns 0 upon success, -1 upon failure
  if (stat && (ioctl(d->fd, TIOCINQ, &in) != 0 || ioctl(d->fd, TIOCOUTQ, &out) != 0)) return FailErrno();
  // Errors are the changes in the counters since the last call, and the counts are then saved. For
  // example, an overrun count going from 3 to 5 reports kLineOverrun once; the next call, still at
  // 5, reports nothing.
  LineCounts now = ReadLineCounts(d->fd), was = d->counts;
  d->counts = now;
  *errors = (now.overrun != was.overrun ? kLineOverrun : 0) | (now.parity != was.parity ? kLineParity : 0) |
            (now.frame != was.frame ? kLineFraming : 0) | (now.brk != was.brk ? kLineBreak : 0);
  if (!stat) return true;
  // Held bytes have left the kernel queue but are still waiting to be read.
  stat->cbInQue = static_cast<uint32_t>(in) + HeldCount(*d);
  stat->cbOutQue = static_cast<uint32_t>(out < 0 ? 0 : out);
  std::lock_guard<std::mutex> lock(d->ioLock);
  // Adds what the background write has not handed over yet: with count 100 and InternalHigh 40,
  // that is 60.
  if (d->writing) stat->cbOutQue += d->writing->count - d->writing->InternalHigh;
  return true;
}

bool PurgeComm(Handle device, uint32_t flags) {
  Device* d = FindDevice(device);
  if (!d) return false;
  bool ok = true;
  // Each flush is tried even when an earlier one failed; ok collects the results.
  if (flags & kPurgeTransmit) ok = tcflush(d->fd, TCOFLUSH) == 0 && ok;
  if (flags & kPurgeReceive) {
    DropHeld(*d);
    ok = tcflush(d->fd, TCIFLUSH) == 0 && ok;
  }
  return ok || FailErrno();
}

bool GetCommModemStatus(Handle device, uint32_t* status) {
  Device* d = FindDevice(device);
  int bits = 0;
  if (!d) return false;
  // Unlike SetCommState, a device without modem lines makes this call fail.
  if (ioctl(d->fd, TIOCMGET, &bits) != 0) return FailErrno();
  *status = ((bits & TIOCM_CTS) ? kModemCts : 0) | ((bits & TIOCM_DSR) ? kModemDsr : 0) |
            ((bits & TIOCM_RNG) ? kModemRing : 0) | ((bits & TIOCM_CAR) ? kModemCarrier : 0);
  return true;
}

bool SetCommBreak(Handle device) {
  Device* d = FindDevice(device);
  return d && (ioctl(d->fd, TIOCSBRK) == 0 || FailErrno());
}

bool ClearCommBreak(Handle device) {
  Device* d = FindDevice(device);
  return d && (ioctl(d->fd, TIOCCBRK) == 0 || FailErrno());
}
