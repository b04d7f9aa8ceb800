// Line-state bits, modem inputs, break, clock and pause.
#include <string>

#include "tests/serial/open_port.h"

namespace {

using SioModem = OpenPortTest;

struct LineCase {
  const char* name;
  int (*command)(int, char);
  int bit;
};

class SioLineTest : public OpenPortTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SioLineTest, RecordsTheLastCommand) {
  auto command = GetParam().command;
  int bit = GetParam().bit;
  EXPECT_EQ(command(kPort, 'R'), 0);  // opening does not set the bit
  command(kPort, 'S');
  EXPECT_EQ(command(kPort, 'R'), bit);
  // The bit outlives closing and reopening.
  ASSERT_EQ(SioDone(kPort), 1);
  ASSERT_EQ(SioReset(kPort, 1024, 1024), 1);
  EXPECT_EQ(command(kPort, 'R'), bit);
  command(kPort, 'C');
  EXPECT_EQ(command(kPort, 'R'), 0);
  for (char bad : {'s', 'r', 'x', '\0'}) EXPECT_EQ(command(kPort, bad), SIO_BAD_ARG);
  EXPECT_EQ(command(kPort, 'R'), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, SioLineTest,
                         ::testing::Values(LineCase{"DTR", SioDTR, 1}, LineCase{"RTS", SioRTS, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SioModem, BitsAreIndependent) {
  SioDTR(kPort, 'S');
  SioRTS(kPort, 'C');
  EXPECT_EQ(SioDTR(kPort, 'R'), 1);
  EXPECT_EQ(SioRTS(kPort, 'R'), 0);
  SioDTR(kPort, 'C');
}

// A pseudo-terminal has no modem inputs: every one reads as off.
TEST_F(SioModem, InputsOfADeviceWithoutModemLinesReadOff) {
  EXPECT_EQ(SioCtsLine(kPort), 0);
  EXPECT_EQ(SioDsrLine(kPort), 0);
  EXPECT_EQ(SioRingLine(kPort), 0);
  EXPECT_EQ(SioCarrierLine(kPort), 0);
}

TEST_F(SioModem, BreakCommands) {
  EXPECT_EQ(SioBreakLine(kPort, 'D'), 0);
  EXPECT_EQ(SioBreakLine(kPort, 'a'), SIO_BAD_ARG);
  EXPECT_EQ(SioBreakLine(kPort, 'x'), SIO_BAD_ARG);
}

TEST_F(SioModem, UartRegisterOnlyForTheFirstFourPorts) {
  EXPECT_EQ(SioUartRegister(kPort, 0), SIO_BAD_PORT);
  EXPECT_EQ(SioUartRegister(4, 0), SIO_NOT_OPEN);
  EXPECT_EQ(SioUartRegister(256, 0), SIO_BAD_PORT);
  EXPECT_EQ(SioUartRegister(0xFFFFFFFF, 0), SIO_BAD_PORT);
  ASSERT_TRUE(map.Link(2, pty.slave() ));
  ASSERT_EQ(SioDone(kPort), 1);
  ASSERT_EQ(SioReset(2, 1024, 1024), 1);
  int value = SioUartRegister(2, 5);
  EXPECT_GE(value, 0);
  EXPECT_LE(value, 255);
  SioDone(2);
}

TEST(SioClock, TickMaskAndPause) {
  uint32_t before = SioTimer();
  uint32_t masked = SioTickMasked(0);
  EXPECT_LE(masked - before, 1000u);
  EXPECT_LT(SioTickMasked(0xFF), 256u);
  EXPECT_EQ(SioPause(0), 1);
  uint32_t start = SioTimer();
  EXPECT_EQ(SioPause(30), 1);
  EXPECT_GE(SioTimer() - start, 30u);
}

}  // namespace
