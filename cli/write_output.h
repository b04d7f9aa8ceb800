// Where rv520 puts what a subcommand produces: standard output, or the file of -o.
#pragma once

#include <string_view>

// Writes text to the file at path, or to standard output when path is null.
// 0 when done; else an exit status after a message on standard error.
int WriteOutput(const char* path, std::string_view text);
