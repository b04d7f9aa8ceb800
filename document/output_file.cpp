#include "document/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit for one lookup

bool Fail(const std::string& path, const char* what, int osError, std::string* error) {
  *error = path + ": " + (what ? std::string(what) + ": " : std::string()) + std::strerror(osError);
  return false;
}

// Returns 0 once all of bytes are written, or the errno that stopped it.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());  // -1 upon failure
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : EIO;  // a device that takes nothing would spin here
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}

// The name path's symbolic links finally lead to; it need not exist. A
// relative link is joined to its own folder, left for the kernel to resolve.
bool FollowLinks(const std::string& path, std::string* target, std::string* error) {
  *target = path;
  char body[PATH_MAX];
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status;
    if (lstat(target->c_str(), &status) != 0) {  // -1 upon failure
      return errno == ENOENT || Fail(*target, nullptr, errno, error);
    }
    if (!S_ISLNK(status.st_mode)) return true;
    const ssize_t length = readlink(target->c_str(), body, sizeof body);  // -1 upon failure; adds no NUL
    if (length < 0) return Fail(*target, nullptr, errno, error);
    if (static_cast<size_t>(length) == sizeof body) return Fail(*target, nullptr, ENAMETOOLONG, error);
    const std::string link(body, static_cast<size_t>(length));
    *target = link[0] == '/' ? link : target->substr(0, target->rfind('/') + 1) + link;
  }
  return Fail(path, nullptr, ELOOP, error);
}

mode_t Umask() {
  // Linux shows it; umask() itself can only read it by changing it for a moment,
  // for every thread.
  unsigned mask = 0;
  bool found = false;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
  }
  if (found) return static_cast<mode_t>(mask);
  const mode_t old = umask(077);  // the stricter mask, should another thread create a file meanwhile
  umask(old);
  return old;
}

// Giving the new file the old owner takes root (the old group alone, being
// in it); when that is not allowed it is the writer's, as with any replacement.
int KeepOwner(int fd, const struct stat& old) {
  return fchown(fd, old.st_uid, old.st_gid) == 0 || errno == EPERM ? 0 : errno;
}

// Creates or replaces the regular file target; old is its status, null for a new file.
bool ReplaceFile(const std::string& target, const struct stat* old, std::string_view bytes, std::string* error) {
  // A file the user may not write stays protected, although its folder would allow replacing it.
  if (old != nullptr && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {  // -1 upon failure
    return Fail(target, nullptr, errno, error);
  }
  std::string temporary = target.substr(0, target.rfind('/') + 1) + ".rv520-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // -1 upon failure; mode 0600, never an existing name
  if (fd < 0) return Fail(target, "cannot create a temporary file beside it", errno, error);
  int osError = WriteAll(fd, bytes);
  // The owner first: a change of owner clears the set-id bits of the mode.
  if (osError == 0 && old != nullptr) osError = KeepOwner(fd, *old);
  const mode_t mode = old != nullptr ? old->st_mode & 07777 : 0666 & ~Umask();
  if (osError == 0 && fchmod(fd, mode) != 0) osError = errno;
  if (osError == 0 && fsync(fd) != 0) osError = errno;
  if (close(fd) != 0 && osError == 0) osError = errno;
  if (osError == 0 && rename(temporary.c_str(), target.c_str()) != 0) osError = errno;
  if (osError == 0) return true;
  unlink(temporary.c_str());
  return Fail(target, nullptr, osError, error);
}

// Writes into a device or FIFO as it is. A reader that has gone is reported
// as EPIPE instead of by the signal that would end the program.
bool WriteInto(const std::string& path, std::string_view bytes, std::string* error) {
  // Blocks until a FIFO has a reader; a signal without SA_RESTART (rv520's
  // Ctrl-C) ends the wait with EINTR, which is reported, not retried.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);  // -1 upon failure
  if (fd < 0) return Fail(path, nullptr, errno, error);
  sigset_t brokenPipe;
  sigset_t mask;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &mask);
  int osError = WriteAll(fd, bytes);
  if (osError == EPIPE) {
    const timespec now{};
    sigtimedwait(&brokenPipe, nullptr, &now);  // takes back the SIGPIPE this write raised
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (close(fd) != 0 && osError == 0) osError = errno;
  return osError == 0 || Fail(path, nullptr, osError, error);
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error) {
  // The kernel's own lookup comes first: it applies its rules for links in
  // shared folders, and sees through /dev/stdout to the pipe or terminal.
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;  // -1 upon failure
  if (!exists && errno != ENOENT) return Fail(path, nullptr, errno, error);
  if (exists && S_ISDIR(status.st_mode)) return Fail(path, nullptr, EISDIR, error);
  if (exists && S_ISSOCK(status.st_mode)) {
    *error = path + ": Is a socket";
    return false;
  }
  if (exists && !S_ISREG(status.st_mode)) return WriteInto(path, bytes, error);
  std::string target;
  return FollowLinks(path, &target, error) && ReplaceFile(target, exists ? &status : nullptr, bytes, error);
}
