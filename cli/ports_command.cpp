#include <climits>
#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "serial/port_map.h"

int RunPorts(int argc, char**) {
  if (argc != 0) return PrintUsage(stderr);
  for (unsigned com = 1; com <= 256; ++com) {
    char path[4096];
    char device[PATH_MAX];
    // A map entry is usually a link: show the device it leads to.
    if (ResolveComDevice(com, path, sizeof path) == 0 && realpath(path, device) != nullptr) {
      std::printf("COM%u %s\n", com, device);
    }
  }
  return 0;
}
