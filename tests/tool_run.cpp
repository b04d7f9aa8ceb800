#include "tests/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolRun RunTool(const std::string& commandLine, const std::string& scratchDir) {
  const std::string out = scratchDir + "/tool.out", err = scratchDir + "/tool.err";
  // An input redirection inside commandLine comes later and wins.
  const int raw = std::system(("</dev/null " + commandLine + " >'" + out + "' 2>'" + err + "'").c_str());
  return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}
