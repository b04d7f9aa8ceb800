// Test support: things at a path that are not regular files, which a reader
// of documents must refuse at once instead of waiting or reading forever.
#pragma once

#include <string>
#include <vector>

struct NonRegularFile {
  const char* kind;
  std::string path;
  bool folder;  // refused as a folder (EISDIR); the rest as ENOTSUP
};

// Makes them in folder: a FIFO that no one writes, a Unix socket, a folder;
// and /dev/zero, which never ends. Empty when one cannot be made.
std::vector<NonRegularFile> MakeNonRegularFiles(const std::string& folder);
