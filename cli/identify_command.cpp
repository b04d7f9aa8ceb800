#include <cstdio>

#include "cli/com_device.h"
#include "cli/commands.h"
#include "cli/tuner_session.h"
#include "link/identify.h"
#include "link/state.h"

int RunIdentify(int argc, char** argv) {
  SessionOptions options;
  for (int i = 0; i < argc; ++i) {
    bool bad = false;
    if (!TakeTimeoutOption(argc, argv, &i, &options, &bad) || bad) return PrintUsage(stderr);
  }
  if (int rc = FindTuner(options)) return rc;

  const unsigned com = static_cast<unsigned>(Port) + 1;
  char device[PATH_MAX];
  if (!ComDevice(com, device)) device[0] = 0;
  char id[kTunerIdSize];
  const int result = GetTunerID(id);
  std::printf("COM%u %s\n%s\n", com, device, id);
  if (result != 0) {
    std::fprintf(stderr, "rv520: the tuner's identification is incomplete (%d)\n", result);
    return kExitNoTuner;
  }
  return 0;
}
