#include "serial/dialout.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "serial/port_map.h"

namespace {

constexpr char kGroup[] = "dialout";
constexpr char kJoin[] =
    "cannot open serial devices: not in the dialout group\n"
    "to join it, run: sudo usermod -aG dialout $USER\n"
    "then log out and in again";
constexpr char kLogInAgain[] =
    "cannot open serial devices: the dialout group was joined after logging in\n"
    "log out and in again";

// Room for the group and user entries; a larger entry reads as no group.
constexpr size_t kEntrySize = 16384;

bool Listed(const group& dialout, const char* user) {
  for (char** name = dialout.gr_mem; *name != nullptr; ++name) {
    if (std::strcmp(*name, user) == 0) return true;
  }
  return false;
}

}  // namespace

DialoutFacts ReadDialoutFacts() {
  DialoutFacts facts{};
  facts.root = geteuid() == 0;
  // The reentrant calls: the editor asks while its monitor thread runs.
  group entry;
  group* dialout = nullptr;
  char groupText[kEntrySize];
  if (getgrnam_r(kGroup, &entry, groupText, sizeof groupText, &dialout) != 0 || dialout == nullptr) return facts;
  facts.groupExists = true;
  facts.member = group_member(dialout->gr_gid) != 0;
  passwd account;
  passwd* user = nullptr;
  char userText[kEntrySize];
  if (getpwuid_r(getuid(), &account, userText, sizeof userText, &user) == 0 && user != nullptr) {
    facts.listed = user->pw_gid == dialout->gr_gid || Listed(*dialout, user->pw_name);
  }
  return facts;
}

const char* DialoutHint(const DialoutFacts& facts) {
  if (facts.root || !facts.groupExists || facts.member) return nullptr;
  return facts.listed ? kLogInAgain : kJoin;
}

const char* DialoutHintOnce(const DialoutFacts& facts) {
  const char* hint = DialoutHint(facts);
  char folder[4096];
  char marker[4096 + sizeof "/dialout-hint-shown"];
  if (hint == nullptr || !RivoririFolder(folder, sizeof folder)) return hint;
  std::snprintf(marker, sizeof marker, "%s/dialout-hint-shown", folder);
  mkdir(folder, 0755);  // usually there already
  // open returns a descriptor, or -1 with errno EEXIST when the marker was made before.
  const int fd = open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  return fd < 0 && errno == EEXIST ? nullptr : hint;
}
