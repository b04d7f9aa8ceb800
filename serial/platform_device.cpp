// Opening and closing devices. A device is held by at most one handle in this
// process (checked by its file identity, which also covers root) and is locked
// with flock so that other processes using this layer are refused too.
#include <fcntl.h>
#include <sys/file.h>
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

// Opens path for a new slot; the slot's handle or kInvalidHandle.
Handle OpenDevice(const char* path) {
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (IsMissing(errno)) Fail(kErrorNotFound);
    else FailErrno();
    return kInvalidHandle;
  }
  struct stat st;
  uint32_t error = 0;
  int slot = -1;
  if (fstat(fd, &st) != 0) error = errno;
  else if (HeldHere(st) || flock(fd, LOCK_EX | LOCK_NB) != 0) error = kErrorBusy;
  else if (!MakeRaw(fd)) error = ENOTTY;
  else if ((slot = FreeSlot()) < 0) error = EMFILE;
  if (error) {
    close(fd);
    Fail(error);
    return kInvalidHandle;
  }
  Device& d = gDevices[slot];
  d.fd = fd;
  d.dev = st.st_dev;
  d.ino = st.st_ino;
  d.dcb = DCB{};
  d.timeouts = COMMTIMEOUTS{};
  d.counts = ReadLineCounts(fd);
  d.eventMask = 0;
  d.heldCount = 0;
  return slot;
}

}  // namespace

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
  std::lock_guard<std::mutex> lock(gDeviceLock);
  return OpenDevice(path);
}

bool CloseHandle(Handle device) {
  std::lock_guard<std::mutex> lock(gDeviceLock);
  Device* d = FindDevice(device);
  if (!d) return false;
  int fd = d->fd;
  d->fd = -1;
  // returns 0 upon success, -1 upon failure; the descriptor is gone either way
  return close(fd) == 0 || FailErrno();
}
