#include "cli/commands.h"

int PrintUsage(FILE* out) {
  std::fputs(
      "usage: rv520 check FILE      check a tuner document (FILE - reads standard input)\n"
      "       rv520 builtin NAME    print a built-in document: default, diru or equal\n"
      "       rv520 upload FILE | --builtin NAME [--verify] [--timeout SECONDS]\n"
      "                             check a document, then write it into the tuner;\n"
      "                             --verify reads it back and compares\n"
      "       rv520 download [-o FILE] [--timeout SECONDS]\n"
      "                             read the tuner's contents as a document\n"
      "       rv520 identify [--timeout SECONDS]\n"
      "                             show the tuner's port and identification\n"
      "       rv520 ports           list the serial ports and their devices\n"
      "       rv520 scala FILE.scl [--mode MODE] [--root NOTE]\n"
      "                             print a temperament section made from a Scala scale\n"
      "       rv520 scala --export FILE --mode MODE [-o FILE.scl]\n"
      "                             write a document's temperament as a Scala scale\n"
      "exit status: 0 good, 1 document error, 2 communication error, 3 checksum error,\n"
      "4 no tuner or no revision, 5 firmware out of date, 64 usage, 65 file too big or\n"
      "scale refused, 66 file unreadable, 73 output file not written, 75 the port is in\n"
      "use by another program, 130 or 143 interrupted by Ctrl-C or SIGTERM (after the\n"
      "record under way; a second Ctrl-C stops at once)\n",
      out);
  return kExitUsage;
}
