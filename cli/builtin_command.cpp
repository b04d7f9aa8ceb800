#include <cstdio>

#include "app/builtin_documents.h"
#include "cli/commands.h"

int RunBuiltin(int argc, char** argv) {
  if (int rc = TakeOperands(argc, argv, 1, "missing NAME after builtin")) return rc;
  const BuiltinDocument* builtin = FindBuiltin(argv[0]);
  if (!builtin) return UsageError("unknown built-in document '%s'", argv[0]);
  const size_t length = static_cast<size_t>(builtin->length);
  if (std::fwrite(builtin->text, 1, length, stdout) != length || std::fflush(stdout) != 0) {
    std::perror("rv520: standard output");
    return kExitIoError;
  }
  return 0;
}
