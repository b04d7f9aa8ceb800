// The hint for users who cannot open serial devices, and its first-start-only
// marker in a private config folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "serial/dialout.h"
#include "tests/serial/pty_pair.h"

namespace fs = std::filesystem;

namespace {

struct HintCase {
  const char* name;
  DialoutFacts facts;
  const char* hint;  // null for none
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class DialoutHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(DialoutHintTest, SaysWhatFixesIt) {
  const HintCase& c = GetParam();
  const char* hint = DialoutHint(c.facts);
  if (c.hint == nullptr) EXPECT_EQ(hint, nullptr) << hint;
  else EXPECT_STREQ(hint, c.hint);
}

// Fields: root, groupExists, member, listed.
INSTANTIATE_TEST_SUITE_P(
    Facts, DialoutHintTest,
    ::testing::Values(
        HintCase{"Member", {false, true, true, true}, nullptr},
        HintCase{"Root", {true, true, false, false}, nullptr},
        HintCase{"NoGroupOnThisSystem", {false, false, false, false}, nullptr},
        HintCase{"NotMember", {false, true, false, false},
                 "cannot open serial devices: not in the dialout group\n"
                 "to join it, run: sudo usermod -aG dialout $USER\n"
                 "then log out and in again"},
        HintCase{"JoinedSinceLogin", {false, true, false, true},
                 "cannot open serial devices: the dialout group was joined after logging in\n"
                 "log out and in again"}),
    [](const auto& info) { return std::string(info.param.name); });

// A config folder without the program's folder, as on a first start.
class DialoutHintOnceTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(fs::path(map_.root()) / "rivoriri"); }
  fs::path Rivoriri() const { return fs::path(map_.root()) / "rivoriri"; }

  PortMap map_;
  const DialoutFacts notMember_{false, true, false, false};
};

TEST_F(DialoutHintOnceTest, FirstStartOnlyAndNoPortMapMade) {
  EXPECT_STREQ(DialoutHintOnce(notMember_), DialoutHint(notMember_));
  EXPECT_EQ(DialoutHintOnce(notMember_), nullptr);
  EXPECT_TRUE(fs::exists(Rivoriri() / "dialout-hint-shown"));
  // A ports folder would switch the built-in port table off.
  EXPECT_FALSE(fs::exists(Rivoriri() / "ports"));
}

TEST_F(DialoutHintOnceTest, NothingToSayLeavesTheHintForLater) {
  EXPECT_EQ(DialoutHintOnce({false, true, true, true}), nullptr);
  EXPECT_FALSE(fs::exists(Rivoriri()));
  EXPECT_NE(DialoutHintOnce(notMember_), nullptr);
}

TEST_F(DialoutHintOnceTest, RepeatedWhenTheMarkerCannotBeMade) {
  const std::string file = map_.root() + "/not-a-folder";
  std::ofstream(file) << "x";
  setenv("XDG_CONFIG_HOME", file.c_str(), 1);  // PortMap puts the old value back
  EXPECT_NE(DialoutHintOnce(notMember_), nullptr);
  EXPECT_NE(DialoutHintOnce(notMember_), nullptr);
}

}  // namespace
