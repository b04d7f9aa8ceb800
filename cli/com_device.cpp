#include "cli/com_device.h"

#include <cstdlib>

#include "serial/port_map.h"

bool ComDevice(unsigned com, char* device) {
  char path[4096];
  return ResolveComDevice(com, path, sizeof path) == 0 && realpath(path, device) != nullptr;
}
