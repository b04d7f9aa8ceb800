#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/tuner_session.h"
#include "document/buffers.h"
#include "link/download.h"
#include "link/report.h"

namespace {

constexpr int kExitCannotCreate = 73;

// Writes the document next to path and renames it into place, so an existing
// file is replaced only by a complete download.
bool WriteFileWhole(const char* path, const char* text, size_t length) {
  const std::string temporary = std::string(path) + ".rv520-part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text, 1, length, out) == length;
  if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunDownload(int argc, char** argv) {
  SessionOptions options;
  const char* output = nullptr;
  for (int i = 0; i < argc; ++i) {
    bool bad = false;
    if (TakeTimeoutOption(argc, argv, &i, &options, &bad)) {
      if (bad) return PrintUsage(stderr);
    } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc && !output) {
      output = argv[++i];
    } else {
      return PrintUsage(stderr);
    }
  }
  // The document itself may go to standard output: keep the link's lines off it.
  if (output == nullptr) SetDiagStream(stderr);

  CatchInterruptions();
  if (int rc = ConnectTuner(options)) return rc;
  if (int status = InterruptedStatus()) return status;
  const int result = Download();
  // Nothing is written after an interruption, not even a temporary file.
  if (int status = InterruptedStatus()) return status;
  if (result != 0) {
    std::fputs("Error encountered downloading from tuner.\n\n1. Check USB cable.\n2. Turn tuner off and back on and "
               "try again.\n",
               stderr);
    return kExitCommunication;
  }

  const size_t length = std::strlen(cEditBuff);
  if (output == nullptr) {
    if (std::fwrite(cEditBuff, 1, length, stdout) != length || std::fflush(stdout) != 0) {
      std::perror("rv520: standard output");
      return 74;
    }
  } else if (!WriteFileWhole(output, cEditBuff, length)) {
    std::fprintf(stderr, "%s: cannot write the document: %s\n", output, std::strerror(errno));
    return kExitCannotCreate;
  }
  return 0;
}
