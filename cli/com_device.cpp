#include "cli/com_device.h"

#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "serial/port_map.h"

bool ComDevice(unsigned com, char* device) {
  char path[4096];
  return ResolveComDevice(com, path, sizeof path) == 0 && realpath(path, device) != nullptr;
}

int CheckPortMap() {
  char reason[4096 + 64];
  if (InspectPortMap(reason, sizeof reason) != PortMapKind::Unusable) return 0;
  std::fprintf(stderr, "rv520: %s\n", reason);
  return kExitConfig;
}
