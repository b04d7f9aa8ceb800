// Opening and closing devices. A device is held by at most one handle in this
// process (checked by its file identity, which also covers root), is locked
// with flock so that other processes using this layer are refused too, and is
// put into the terminal's exclusive mode so that no other program (short of
// root) can open it while it is held. Closing gives it back as it was.
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "serial/platform_posix.h"
#include "serial/port_map.h"

namespace {

Device gDevices[kMaxDevices] = {};
std::mutex gDeviceLock;  // guards opening and closing slots

struct DeviceTableInit {
  DeviceTableInit() {
    for (Device& d : gDevices) d.fd = -1;
  }
} gDeviceTableInit;

// The COM number of a name "\\.\COM<n>", or 0.
unsigned ComNumber(const char* name) {
  static const char kPrefix[] = "\\\\.\\COM";
  if (strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  char* end;
  unsigned long n = strtoul(name + sizeof kPrefix - 1, &end, 10);
  return (*end == '\0' && n <= 256) ? static_cast<unsigned>(n) : 0;
}

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

bool HeldHere(const struct stat& st) {
  for (const Device& d : gDevices)
    if (d.fd >= 0 && d.dev == st.st_dev && d.ino == st.st_ino) return true;
  return false;
}

int FreeSlot() {
  for (int i = 0; i < kMaxDevices; ++i)
    if (gDevices[i].fd < 0) return i;
  return -1;
}

// Takes the terminal for this process alone; the error, or 0. Another
// program's exclusive mode refuses the open itself (EBUSY).
uint32_t TakeExclusively(int fd, Device& d) {
  if (tcgetattr(fd, &d.saved) != 0) return ENOTTY;
  int exclusive = 0;
  // each returns 0 upon success, -1 upon failure
  d.wasExclusive = ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
  if (!d.wasExclusive && ioctl(fd, TIOCEXCL) != 0) return static_cast<uint32_t>(errno);
  if (MakeRaw(fd)) return 0;
  GiveBack(d, fd);
  return ENOTTY;
}

// Opens path for a new slot; the slot's handle or kInvalidHandle.
Handle OpenDevice(const char* path) {
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (IsMissing(errno)) Fail(kErrorNotFound);
    else if (errno == EBUSY) Fail(kErrorBusy);
    else FailErrno();
    return kInvalidHandle;
  }
  struct stat st;
  uint32_t error = 0;
  int slot = FreeSlot();
  int cancelFd = -1;
  if (slot < 0) error = EMFILE;
  else if (fstat(fd, &st) != 0) error = errno;
  else if (HeldHere(st) || flock(fd, LOCK_EX | LOCK_NB) != 0) error = kErrorBusy;
  else if ((cancelFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) < 0) error = errno;
  else error = TakeExclusively(fd, gDevices[slot]);
  if (error) {
    if (cancelFd >= 0) close(cancelFd);
    close(fd);
    Fail(error);
    return kInvalidHandle;
  }
  Device& d = gDevices[slot];
  d.dev = st.st_dev;
  d.ino = st.st_ino;
  d.dcb = DCB{};
  d.timeouts = COMMTIMEOUTS{};
  d.counts = ReadLineCounts(fd);
  d.eventMask = 0;
  d.heldStart = d.heldCount = d.heldScanned = 0;
  d.running = 0;
  d.cancelled = false;
  d.cancelFd = cancelFd;
  d.writing = nullptr;
  d.fd = fd;
  return slot;
}

// Devices still open when the process ends normally are given back too.
struct RestoreAtExit {
  ~RestoreAtExit() { RestoreDevices(); }
} gRestoreAtExit;

}  // namespace

void GiveBack(const Device& d, int fd) {
  // each returns 0 upon success, -1 upon failure; nothing more can be done then
  tcsetattr(fd, TCSANOW, &d.saved);
  if (!d.wasExclusive) ioctl(fd, TIOCNXCL);
}

void RestoreDevices() {
  for (const Device& d : gDevices)
    if (d.fd >= 0) GiveBack(d, d.fd);
}

Device* FindDevice(Handle device) {
  if (device < 0 || device >= kMaxDevices || gDevices[device].fd < 0) {
    Fail(EBADF);
    return nullptr;
  }
  return &gDevices[device];
}

Handle CreateFileA(const char* name, uint32_t /*flags*/) {
  // Every handle serves both synchronous and overlapped transfers.
  char path[4096];
  unsigned com = ComNumber(name);
  if (com == 0 || ResolveComDevice(com, path, sizeof path) != 0) {
    Fail(kErrorNotFound);
    return kInvalidHandle;
  }
  // A missing device (a vanished pty leaves a dangling map link) is reported
  // as such even while this process still holds its old handle.
  struct stat st;
  if (stat(path, &st) != 0) {
    if (IsMissing(errno)) Fail(kErrorNotFound);
    else FailErrno();
    return kInvalidHandle;
  }
  // Not even opened: a probe would disturb the console's settings and output.
  if (S_ISCHR(st.st_mode) && IsSystemConsole(st.st_rdev)) {
    Fail(kErrorConsole);
    return kInvalidHandle;
  }
  std::lock_guard<std::mutex> lock(gDeviceLock);
  return OpenDevice(path);
}

bool CloseHandle(Handle device) {
  std::lock_guard<std::mutex> lock(gDeviceLock);
  Device* d = FindDevice(device);
  if (!d) return false;
  EndTransfers(*d);
  int fd = d->fd;
  GiveBack(*d, fd);
  d->fd = -1;
  close(d->cancelFd);
  // returns 0 upon success, -1 upon failure; the descriptor is gone either way
  return close(fd) == 0 || FailErrno();
}
