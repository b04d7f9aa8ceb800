#include <cstdio>

#include "cli/com_device.h"
#include "cli/commands.h"
#include "serial/dialout.h"

int RunPorts(int argc, char** argv) {
  if (int rc = TakeOperands(argc, argv, 0, nullptr)) return rc;
  if (int rc = CheckPortMap()) return rc;
  // Ports listed but refused at open would otherwise look like no tuner at all.
  if (const char* hint = DialoutHint(ReadDialoutFacts())) std::fprintf(stderr, "rv520: %s\n", hint);
  char device[PATH_MAX];
  for (unsigned com = 1; com <= 256; ++com) {
    if (ComDevice(com, device)) std::printf("COM%u %s\n", com, device);
  }
  return 0;
}
