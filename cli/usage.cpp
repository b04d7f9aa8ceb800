#include "cli/commands.h"

int PrintUsage(FILE* out) {
  std::fputs(
      "usage: rv520 check FILE      check a tuner document (FILE - reads standard input)\n"
      "       rv520 builtin NAME    print a built-in document: default, diru or equal\n",
      out);
  return kExitUsage;
}
