#include <cstdio>

#include "app/builtin_documents.h"
#include "cli/commands.h"

int RunBuiltin(int argc, char** argv) {
  const BuiltinDocument* builtin = argc == 1 ? FindBuiltin(argv[0]) : nullptr;
  if (!builtin) return PrintUsage(stderr);
  const size_t length = static_cast<size_t>(builtin->length);
  if (std::fwrite(builtin->text, 1, length, stdout) != length || std::fflush(stdout) != 0) {
    std::perror("rv520: standard output");
    return kExitIoError;
  }
  return 0;
}
