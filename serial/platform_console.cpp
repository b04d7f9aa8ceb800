// The system console: the kernel names the terminals it writes to in one
// line ("tty0 ttyS0"), and /dev/console stands for them all.
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "serial/platform_posix.h"

namespace {

constexpr char kSystemList[] = "/sys/class/tty/console/active";

std::atomic<const char*> gListPath{kSystemList};

bool SameDevice(const char* name, dev_t rdev) {
  char path[64];
  struct stat st;
  int n = snprintf(path, sizeof path, "/dev/%s", name);
  // returns 0 upon success, -1 upon failure
  return n > 0 && static_cast<size_t>(n) < sizeof path && stat(path, &st) == 0 && S_ISCHR(st.st_mode) &&
         st.st_rdev == rdev;
}

}  // namespace

bool IsSystemConsole(dev_t rdev) {
  if (SameDevice("console", rdev)) return true;
  FILE* list = fopen(gListPath.load(), "re");
  if (!list) return false;
  char name[64];
  bool found = false;
  while (!found && fscanf(list, "%63s", name) == 1) found = SameDevice(name, rdev);
  fclose(list);
  return found;
}

void SetConsoleListPath(const char* path) { gListPath = path ? path : kSystemList; }
