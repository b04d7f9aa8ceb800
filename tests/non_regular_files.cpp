#include "tests/non_regular_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// A socket file stays behind its closed socket; false when it cannot be made.
bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return bound;
}

}  // namespace

std::vector<NonRegularFile> MakeNonRegularFiles(const std::string& folder) {
  std::vector<NonRegularFile> files = {{"FIFO", folder + "/fifo", false},
                                    {"socket", folder + "/socket", false},
                                    {"folder", folder + "/folder", true},
                                    {"endless device", "/dev/zero", false}};
  if (mkfifo(files[0].path.c_str(), 0600) != 0 || !MakeSocket(files[1].path) || mkdir(files[2].path.c_str(), 0700) != 0)
    return {};
  return files;
}
