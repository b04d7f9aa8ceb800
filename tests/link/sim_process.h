// Test support: a private port map and simulated tuners running as child
// processes on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A temporary XDG_CONFIG_HOME with an empty port map, set for this process
// and its children while the object lives.
class TempPortMap {
 public:
  TempPortMap();
  ~TempPortMap();
  const std::string& home() const { return home_; }
  std::string folder() const { return home_ + "/rivoriri/ports"; }

 private:
  std::string home_;
  std::string previous_;
  bool hadPrevious_ = false;
};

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
