#include "cli/write_output.h"

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "document/output_file.h"

int WriteOutput(const char* path, std::string_view text) {
  if (path == nullptr) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      std::perror("rv520: standard output");
      return kExitIoError;
    }
    return 0;
  }
  std::string error;
  if (!WriteOutputFile(path, text, &error)) {
    std::fprintf(stderr, "rv520: %s\n", error.c_str());
    return kExitCannotCreate;
  }
  return 0;
}
