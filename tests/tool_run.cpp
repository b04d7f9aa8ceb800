#include "tests/tool_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

namespace {

constexpr int kPollMs = 5;

// The exit status of child, -1 when it did not exit normally or outlived
// timeoutSeconds (0: no limit) and was killed with its process group.
int AwaitChild(pid_t child, int timeoutSeconds) {
  const int flags = timeoutSeconds > 0 ? WNOHANG : 0;
  int raw = 0;
  for (long waitedMs = 0;; waitedMs += kPollMs) {
    const pid_t got = waitpid(child, &raw, flags);  // 0 while it runs, -1 upon failure
    if (got == child) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (got < 0 && errno != EINTR) return -1;
    if (got == 0 && waitedMs >= timeoutSeconds * 1000L) {
      kill(-child, SIGKILL);
      waitpid(child, &raw, 0);
      return -1;
    }
    if (got == 0) usleep(kPollMs * 1000);
  }
}

}  // namespace

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolRun RunTool(const std::string& commandLine, const std::string& scratchDir, int timeoutSeconds) {
  const std::string out = scratchDir + "/tool.out", err = scratchDir + "/tool.err";
  // An input redirection inside commandLine comes later and wins.
  const std::string line = "</dev/null " + commandLine + " >'" + out + "' 2>'" + err + "'";
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // its own group, so that a time-out reaches the shell's children too
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) setpgid(child, child);  // whichever of the two runs first
  const int status = child > 0 ? AwaitChild(child, timeoutSeconds) : -1;
  return ToolRun{status, Slurp(out), Slurp(err)};
}
