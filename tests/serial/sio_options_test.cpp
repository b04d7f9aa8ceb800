// Switches, the information query, message boxes and the small utilities.
#include <cstring>
#include <string>
#include <vector>

#include "serial/platform.h"
#include "tests/serial/open_port.h"

namespace {

std::vector<std::string> gBoxes;

void RecordBox(const char* text, const char* caption) { gBoxes.push_back(std::string(caption) + "|" + text); }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gBoxes.clear();
    SetMessageBoxHook(RecordBox);
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }
};

struct SelectorCase {
  const char* name;
  int port;
  unsigned selector;
  int value;
  int result;
};

class SioSetOptionTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(SioSetOptionTest, AnswersWithoutAnOpenPort) {
  const SelectorCase& c = GetParam();
  EXPECT_EQ(SioSetOption(c.port, c.selector, c.value), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, SioSetOptionTest,
    ::testing::Values(SelectorCase{"ModeIgnoresThePort", 300, 'M', 0, 0},
                      SelectorCase{"QueueToleranceIgnoresThePort", 300, 'X', 1, 1},
                      SelectorCase{"PerPortNeedsAPortNumber", 300, 'P', 10, SIO_BAD_PORT},
                      SelectorCase{"NegativePort", -1, 'W', 0, SIO_BAD_PORT},
                      SelectorCase{"ClosedHandle", 7, 'H', 0, -1}, SelectorCase{"GetcWait", 7, 'P', 50, 50},
                      SelectorCase{"NoWaitOff", 7, 'W', 0, 0}, SelectorCase{"EndWaitOnClosedPort", 7, 'S', 0, 2},
                      SelectorCase{"Unknown", 7, 'Z', 0, SIO_BAD_PORT}),
    [](const auto& info) { return std::string(info.param.name); });

using SioOptionsOpenPort = OpenPortTest;

TEST_F(SioOptionsOpenPort, HandleOfAnOpenPortAndTheNoWaitSwitch) {
  EXPECT_GE(SioSetOption(kPort, 'H', 0), 0);
  EXPECT_EQ(SioSetOption(kPort, 'W', 0x101), 0x101);  // the switch keeps the low 8 bits
  EXPECT_EQ(SioSendBlock(kPort, "abc", 3), 1);
  EXPECT_EQ(pty.Drain(200), "abc");
  EXPECT_EQ(SioSetOption(kPort, 'W', 0), 0);
  EXPECT_EQ(SioSendBlock(kPort, "de", 2), 2);
}

// 'W' stops after the switches: it does not go on to toggle message boxes.
TEST_F(SioOptionsOpenPort, DebugSwitchWSetsNoWaitOnEveryPort) {
  EXPECT_EQ(SioDebugSwitch('W'), 'W');
  EXPECT_EQ(SioSendBlock(kPort, "abc", 3), 1);
  EXPECT_EQ(pty.Drain(200), "abc");
  for (int port = 0; port < 256; ++port) SioSetOption(port, 'W', 0);
  EXPECT_EQ(SioDebugSwitch('m'), 0);
  EXPECT_EQ(SioDebugSwitch('m'), 1);
}

using SioMessageBoxes = MessageBoxTest;

TEST_F(SioMessageBoxes, SwitchTogglesAndAnnouncesItself) {
  EXPECT_EQ(SioDebugSwitch('m'), 0);
  EXPECT_TRUE(gBoxes.empty());
  ErrorBox("hidden", 1);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(SioDebugSwitch('m'), 1);
  EXPECT_EQ(gBoxes, std::vector<std::string>{"Info|MsgBox enabled"});
  EXPECT_EQ(SioDebugSwitch('x'), SIO_BAD_PORT);
}

TEST_F(SioMessageBoxes, ErrorBoxFormatsIntoItsBuffer) {
  ErrorBox("port gone", -13);
  std::string longText(300, 'z');
  ErrorBox(longText.c_str(), 7);
  ASSERT_EQ(gBoxes.size(), 2u);
  EXPECT_EQ(gBoxes[0], "Info|Error -13 : port gone");
  EXPECT_EQ(gBoxes[1], "Info|Error 7 : " + std::string(127 - strlen("Error 7 : "), 'z'));
}

struct InfoCase {
  const char* name;
  char selector;
  int result;
};

class SioQueryInfoTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(SioQueryInfoTest, Answers) { EXPECT_EQ(SioQueryInfo(GetParam().selector), GetParam().result); }

INSTANTIATE_TEST_SUITE_P(Selectors, SioQueryInfoTest,
                         ::testing::Values(InfoCase{"Version", 'V', 1328}, InfoCase{"Build", 'B', 7},
                                           InfoCase{"Three", '3', 1}, InfoCase{"I", 'I', 1}, InfoCase{"Six", '6', 0},
                                           InfoCase{"One", '1', 0}, InfoCase{"Two", '2', 0},
                                           InfoCase{"Unknown", 'x', SIO_BAD_PORT}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HexCase {
  const char* name;
  std::vector<unsigned char> data;
  int count, textSize, result;
  const char* text;
};

class SioHexTextTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(SioHexTextTest, WritesNoMoreThanThreeBytesPerByte) {
  const HexCase& c = GetParam();
  char text[16];
  memset(text, '#', sizeof text);
  EXPECT_EQ(SioHexText(c.data.data(), c.count, text, c.textSize), c.result);
  if (c.result > 0) {
    EXPECT_STREQ(text, c.text);
  }
  size_t used = c.result > 0 ? static_cast<size_t>(c.result) + 1 : 0;
  for (size_t i = used; i < sizeof text; ++i) EXPECT_EQ(text[i], '#') << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SioHexTextTest,
    ::testing::Values(HexCase{"TwoBytes", {0x01, 0xAB}, 2, 6, 5, "01 ab"},
                      HexCase{"OneByte", {0xF0}, 1, 16, 2, "f0"},
                      HexCase{"TooSmall", {0x01, 0xAB}, 2, 5, SIO_BAD_ARG, ""},
                      HexCase{"NoBytes", {0x01}, 0, 6, 0, ""}, HexCase{"NoRoom", {0x01}, 1, 0, 0, ""},
                      HexCase{"Huge", {0x01}, 0x7FFFFFFF, 16, SIO_BAD_ARG, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SioHexText, MissingBufferIsABadArgument) {
  char text[8];
  unsigned char data[1] = {0};
  EXPECT_EQ(SioHexText(nullptr, 1, text, 8), SIO_BAD_ARG);
  EXPECT_EQ(SioHexText(data, 1, nullptr, 8), SIO_BAD_ARG);
}

TEST(SioCheckByte, MakesTheBlockSumToZero) {
  EXPECT_EQ(SioCheckByte("abc", 3), 0xDA);
  EXPECT_EQ(SioCheckByte("abc", 0), 0);
  EXPECT_EQ(SioCheckByte("abc", -4), 0);
  EXPECT_EQ(SioCheckByte(nullptr, 3), 0);
  const char wraps[] = {'\xFF', '\xFF', '\x02'};
  EXPECT_EQ(SioCheckByte(wraps, 3), 0);
  EXPECT_EQ(SioCheckByte(wraps, 2), 2);
}

TEST(SioStringWidth, WidenThenNarrowRestoresTheText) {
  char buffer[16];
  memset(buffer, '#', sizeof buffer);
  strcpy(buffer, "abc");
  EXPECT_EQ(SioWidenString(buffer), 3);
  EXPECT_EQ(std::string(buffer, 7), std::string("a\0b\0c\0#", 7));  // no 16-bit zero is added
  buffer[6] = buffer[7] = '\0';
  EXPECT_EQ(SioNarrowString(buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(SioWidenString(buffer + 3), 0);  // the empty string
}

TEST(SioStringWidth, NarrowStopsAtTheFirstZeroLowByte) {
  char wide[] = {'h', 0, 'i', 1, 0, 1, 'x', 0, 0, 0};
  EXPECT_EQ(SioNarrowString(wide), 2);
  EXPECT_STREQ(wide, "hi");
}

}  // namespace
