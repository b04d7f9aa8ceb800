// Command-line options of rv520-sim.
#pragma once

#include <optional>
#include <string>

#include "sim/tuner.h"

struct SimOptions {
  int com = 0;  // 0: the first free number from 200 up
  TunerIdentity identity;
  TunerFaults faults;
  long baud = 0;  // 0: no pacing
  long latencyMs = 0;
  std::string logPath;
  long unplugAfter = -1;  // unplug once this many host bytes have arrived
  long slowAfter = -1;    // once this many host bytes have arrived...
  long slowMs = 0;        // ...every reply byte waits this long
};

// Nothing to run with, or the exit status after help or an error was printed.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions* options);
