#include "tests/link/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

std::string BinPath(const char* name) { return std::string(RV520_BIN_DIR) + "/" + name; }

SimProcess::SimProcess(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  const std::string path = BinPath("rv520-sim");
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  out_ = pipeFds[0];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  AwaitLine();
}

bool SimProcess::AwaitLine() {
  char line[256];
  size_t used = 0;
  while (used < sizeof line - 1) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0 || read(out_, line + used, 1) != 1) return false;
    if (line[used] == '\n') break;
    ++used;
  }
  line[used] = 0;
  return std::sscanf(line, "COM%d", &com_) == 1;
}

void SimProcess::Signal(int signo) {
  if (pid_ > 0) kill(pid_, signo);
}

void SimProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

SimProcess::~SimProcess() {
  Stop();
  if (out_ >= 0) close(out_);
}
