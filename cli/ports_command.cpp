#include <cstdio>

#include "cli/com_device.h"
#include "cli/commands.h"

int RunPorts(int argc, char**) {
  if (argc != 0) return PrintUsage(stderr);
  char device[PATH_MAX];
  for (unsigned com = 1; com <= 256; ++com) {
    if (ComDevice(com, device)) std::printf("COM%u %s\n", com, device);
  }
  return 0;
}
