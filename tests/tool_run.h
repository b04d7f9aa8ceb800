// Test support: running a built program through the shell and collecting
// what it printed.
#pragma once

#include <string>

struct ToolRun {
  int status;  // exit status, -1 when it did not exit normally or was stopped
  std::string out;
  std::string err;
};

// Runs commandLine through the shell, with standard input empty unless it
// redirects it; the output passes through files in scratchDir. A run still
// going after timeoutSeconds (0: no limit) is killed, children and all, so
// that a program that hangs fails its test instead of stalling the suite.
ToolRun RunTool(const std::string& commandLine, const std::string& scratchDir, int timeoutSeconds = 0);
// The whole content of a file, or "" when it cannot be read.
std::string Slurp(const std::string& path);
