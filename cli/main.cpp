// rv520: the tuner document tool. main only picks the subcommand.
#include <cstring>

#include "cli/commands.h"

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
};

const Subcommand kSubcommands[] = {
    {"check", RunCheck},
    {"builtin", RunBuiltin},
    {"upload", RunUpload},
    {"download", RunDownload},
    {"identify", RunIdentify},
    {"ports", RunPorts},
    {"scala", RunScala},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    for (const Subcommand& subcommand : kSubcommands) {
      if (std::strcmp(argv[1], subcommand.name) == 0) return subcommand.run(argc - 2, argv + 2);
    }
  }
  return PrintUsage(stderr);
}
