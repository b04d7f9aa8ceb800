#include "serial/port_map.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "serial/platform.h"

namespace {

struct BuiltInRange {
  unsigned first;  // first COM number of the range
  const char* prefix;
};

// COM1-32 on-board, COM33-64 USB adapters, COM65-96 USB modems (CDC ACM).
constexpr BuiltInRange kBuiltIn[] = {{1, "/dev/ttyS"}, {33, "/dev/ttyUSB"}, {65, "/dev/ttyACM"}};
constexpr unsigned kRangeSize = 32;

bool IsFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool RivoririFolder(char* folder, size_t size) {
  const char* config = getenv("XDG_CONFIG_HOME");
  int n = (config && *config) ? snprintf(folder, size, "%s/rivoriri", config)
                              : snprintf(folder, size, "%s/.config/rivoriri", getenv("HOME") ? getenv("HOME") : "");
  return n > 0 && static_cast<size_t>(n) < size;
}

bool PortMapFolder(char* folder, size_t size) {
  char rivoriri[4096];
  if (!RivoririFolder(rivoriri, sizeof rivoriri)) return false;
  int n = snprintf(folder, size, "%s/ports", rivoriri);
  return n > 0 && static_cast<size_t>(n) < size;
}

uint32_t ResolveComDevice(unsigned com, char* path, size_t size) {
  char folder[4096];
  // A map folder whose path cannot be built must not fall back to the
  // machine's own devices.
  if (!PortMapFolder(folder, sizeof folder)) return kErrorNotFound;
  int n;
  if (IsFolder(folder)) {
    n = snprintf(path, size, "%s/com%u", folder, com);
  } else {
    n = -1;
    for (const BuiltInRange& range : kBuiltIn)
      if (com >= range.first && com < range.first + kRangeSize)
        n = snprintf(path, size, "%s%u", range.prefix, com - range.first);
  }
  return (n > 0 && static_cast<size_t>(n) < size) ? 0 : kErrorNotFound;
}
