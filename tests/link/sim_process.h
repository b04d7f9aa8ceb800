// Test support: simulated tuners running as child processes on the private
// port map of a PortMap.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/serial/pty_pair.h"

// rv520-sim started with the given options; ready once it has linked itself.
class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& args);
  ~SimProcess();
  bool ready() const { return com_ > 0; }
  int com() const { return com_; }
  void Signal(int signo);
  // Waits for the sim to report itself after SIGUSR2.
  bool AwaitLine();
  void Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int com_ = 0;
};

// Path of a built executable.
std::string BinPath(const char* name);
