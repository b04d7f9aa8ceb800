// Moving bytes through a pseudo-terminal, queues, push-back and waits.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "serial/platform.h"
#include "tests/serial/open_port.h"

namespace {

using SioTransfer = OpenPortTest;

// A generous bound for calls that must not hang, not a timing.
constexpr auto kHangBound = std::chrono::seconds(10);

std::string Pattern(size_t size) {
  std::string block(size, 0);
  for (size_t i = 0; i < size; ++i) block[i] = static_cast<char>(i * 7 + i / 251);
  return block;
}

// A no-wait write of more than the terminal takes at once, with nobody
// reading yet; the no-wait switch is turned off again after the test.
class SioNoWaitWrite : public OpenPortTest {
 protected:
  void SetUp() override {
    OpenPortTest::SetUp();
    ASSERT_EQ(SioSetOption(kPort, 'W', 1), 1);
  }
  void TearDown() override {
    OpenPortTest::TearDown();
    SioSetOption(kPort, 'W', 0);
  }
  void Send() { ASSERT_EQ(SioSendBlock(kPort, block.data(), static_cast<int>(block.size())), 1); }
  const std::string block = Pattern(60000);
};

TEST_F(SioNoWaitWrite, GoesOnWithoutFurtherCallsAndIsCountedAsPending) {
  Send();
  const int pending = SioTxPending(kPort);
  EXPECT_GT(pending, 0);
  EXPECT_LE(pending, 60000);
  EXPECT_EQ(pty.Drain(500), block);
  EXPECT_EQ(SioTxPending(kPort), 0);
  EXPECT_EQ(SioPutc(kPort, 'e'), 1);
}

TEST_F(SioNoWaitWrite, CloseWaitsForTheRest) {
  Send();
  std::string got;
  std::thread reader([&] { got = pty.Drain(500); });
  EXPECT_EQ(SioDone(kPort), 1);
  reader.join();
  EXPECT_EQ(got, block);
}

TEST_F(SioNoWaitWrite, CloseReportsTheRestLostAfterTheWriteTimeout) {
  ASSERT_EQ(SioSetTimeouts(kPort, 0xFFFFFFFF, 0, 0, 0, 200), 1);
  Send();
  EXPECT_EQ(SioDone(kPort), SIO_IO_ERROR);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_OPEN);
}

// Read interval and multiplier all ones with a constant: what is there at
// once, else the first byte within the constant, else nothing.
TEST_F(SioTransfer, ReadTimeoutWaitsForTheFirstByteOnly) {
  char got[8] = {};
  ASSERT_EQ(SioSetTimeouts(kPort, 0xFFFFFFFF, 0xFFFFFFFF, 300, 0, 0), 1);
  auto silent = std::async(std::launch::async, [&] { return SioReceiveBlock(kPort, got, 8); });
  ASSERT_EQ(silent.wait_for(kHangBound), std::future_status::ready);
  EXPECT_EQ(silent.get(), 0);
  ASSERT_TRUE(pty.Send("ab", 2));
  ASSERT_EQ(SioAwaitRxCount(kPort, 2, 2000), 2);
  EXPECT_EQ(SioReceiveBlock(kPort, got, 8), 2);
  ASSERT_EQ(SioSetTimeouts(kPort, 0xFFFFFFFF, 0xFFFFFFFF, 20000, 0, 0), 1);
  std::thread sender([&] {
    usleep(50000);
    pty.SendByte('c');
  });
  EXPECT_EQ(SioReceiveBlock(kPort, got, 8), 1);
  EXPECT_EQ(got[0], 'c');
  sender.join();
}

struct BlockedCase {
  const char* name;
  COMMTIMEOUTS timeouts;
  std::function<int(int)> call;
  int result;  // after the port was closed under it
};

const BlockedCase kBlockedCalls[] = {
    {"GetcWait", {0xFFFFFFFF, 0, 0, 0, 0}, [](int p) { return SioGetcWait(p, 20000); }, SIO_NOT_OPEN},
    {"AwaitRxCount", {0xFFFFFFFF, 0, 0, 0, 0}, [](int p) { return SioAwaitRxCount(p, 10, 20000); }, SIO_NOT_OPEN},
    {"AwaitQuiet", {0xFFFFFFFF, 0, 0, 0, 0}, [](int p) { return SioAwaitQuiet(p, 20000, 20000); }, SIO_NOT_OPEN},
    {"ReceiveBlock", {0xFFFFFFFF, 0xFFFFFFFF, 20000, 0, 0},
     [](int p) {
       char b[8];
       return SioReceiveBlock(p, b, 8);
     },
     SIO_IO_ERROR},
    {"SendBlockToADeviceThatDoesNotRead", {0xFFFFFFFF, 0, 0, 0, 20000},
     [](int p) {
       static const std::string big(1 << 20, 'w');
       return SioSendBlock(p, big.data(), static_cast<int>(big.size()));
     },
     0},
};

class SioBlockedCallTest : public OpenPortTest, public ::testing::WithParamInterface<BlockedCase> {};

// A call that sleeps keeps nobody from the port: a line-event end and a close
// from another thread go through, and the close ends the call.
TEST_P(SioBlockedCallTest, CloseFromAnotherThreadEndsIt) {
  const BlockedCase& c = GetParam();
  const COMMTIMEOUTS& t = c.timeouts;
  ASSERT_EQ(SioSetTimeouts(kPort, t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                           t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant),
            1);
  auto blocked = std::async(std::launch::async, [&] { return c.call(kPort); });
  SioPause(100);  // into its sleep; a call that comes after the close fails as closed
  auto endWait = std::async(std::launch::async, [] { return SioSetOption(kPort, 'S', 0); });
  ASSERT_EQ(endWait.wait_for(kHangBound), std::future_status::ready);
  EXPECT_EQ(endWait.get(), 2);
  auto done = std::async(std::launch::async, [] { return SioDone(kPort); });
  ASSERT_EQ(done.wait_for(kHangBound), std::future_status::ready);
  EXPECT_EQ(done.get(), 1);
  ASSERT_EQ(blocked.wait_for(kHangBound), std::future_status::ready);
  const int result = blocked.get();
  EXPECT_TRUE(result == c.result || result == SIO_NOT_OPEN) << result;
}

INSTANTIATE_TEST_SUITE_P(Calls, SioBlockedCallTest, ::testing::ValuesIn(kBlockedCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes sent by the test side reach the library and vice versa, all 256 values.
TEST_F(SioTransfer, EveryByteValueBothWays) {
  for (int value = 0; value < 256; ++value) {
    ASSERT_TRUE(pty.SendByte(static_cast<uint8_t>(value)));
    ASSERT_EQ(SioGetcWait(kPort, 2000), value);
    ASSERT_EQ(SioPutc(kPort, static_cast<char>(value)), 1);
    ASSERT_EQ(pty.Receive(2000), value);
  }
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
}

TEST_F(SioTransfer, GetcWithNothingWaitingAnswersAtOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
  EXPECT_EQ(SioReceiveBlock(kPort, std::string(8, ' ').data(), 8), 0);
}

TEST_F(SioTransfer, SevenDataBitsMaskReceivedBytesButNotPushedBack) {
  ASSERT_EQ(SioParms(kPort, 0, 0, 7), 0);
  ASSERT_TRUE(pty.SendByte(0xC1));
  EXPECT_EQ(SioGetcWait(kPort, 2000), 0x41);
  EXPECT_EQ(SioPushBack(kPort, 0xC1), 0);
  EXPECT_EQ(SioGetc(kPort), 0xC1);
  ASSERT_EQ(SioParms(kPort, 0, 0, 8), 0);
  ASSERT_TRUE(pty.SendByte(0xC1));
  EXPECT_EQ(SioGetcWait(kPort, 2000), 0xC1);
}

TEST_F(SioTransfer, PushBackComesFirstAndOnce) {
  ASSERT_TRUE(pty.SendByte('z'));
  EXPECT_EQ(SioAwaitRxCount(kPort, 1, 2000), 1);
  EXPECT_EQ(SioPushBack(kPort, 0x141), 0);  // low 8 bits
  EXPECT_EQ(SioGetc(kPort), 0x41);
  EXPECT_EQ(SioGetc(kPort), 'z');
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
  EXPECT_EQ(SioPushBack(kPort, 0), 0);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
}

TEST_F(SioTransfer, ReceiveBlockDeliversThePushedBackByteFirst) {
  ASSERT_TRUE(pty.Send("bc", 2));
  ASSERT_EQ(SioAwaitRxCount(kPort, 2, 2000), 2);
  SioPushBack(kPort, 'a');
  char got[8] = {};
  EXPECT_EQ(SioReceiveBlock(kPort, got, 8), 3);
  EXPECT_STREQ(got, "abc");
  SioPushBack(kPort, 'x');
  EXPECT_EQ(SioReceiveBlock(kPort, got, 1), 1);
  EXPECT_EQ(got[0], 'x');
}

TEST_F(SioTransfer, BlockArgumentsAreChecked) {
  char buffer[4] = {};
  EXPECT_EQ(SioSendBlock(kPort, buffer, 0), SIO_BAD_ARG);
  EXPECT_EQ(SioSendBlock(kPort, nullptr, 5), SIO_BAD_ARG);
  EXPECT_EQ(SioSendBlock(kPort, buffer, -1), SIO_BAD_ARG);
  EXPECT_EQ(SioReceiveBlock(kPort, buffer, 0), SIO_BAD_ARG);
  EXPECT_EQ(SioReceiveBlock(kPort, nullptr, 4), SIO_BAD_ARG);
}

TEST_F(SioTransfer, SendBlockWritesEverything) {
  std::string block;
  for (int i = 0; i < 3000; ++i) block += static_cast<char>(i * 7);
  std::string got;
  std::thread reader([&] { got = pty.Drain(200); });
  EXPECT_EQ(SioSendBlock(kPort, block.data(), static_cast<int>(block.size())), 3000);
  reader.join();
  EXPECT_EQ(got, block);
}

TEST_F(SioTransfer, RxClearDiscardsWaitingInput) {
  ASSERT_TRUE(pty.Send("12345", 5));
  EXPECT_EQ(SioAwaitRxCount(kPort, 5, 2000), 5);
  EXPECT_EQ(SioRxPending(kPort), 5);
  SioPushBack(kPort, 'p');
  EXPECT_EQ(SioRxClear(kPort), 0);
  EXPECT_EQ(SioRxPending(kPort), 0);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
  EXPECT_EQ(SioTxPurge(kPort), 0);
  EXPECT_EQ(SioTxPending(kPort), 0);
  EXPECT_EQ(SioLineErrors(kPort, 0xFF), 0);
}

TEST_F(SioTransfer, AwaitRxCountWaitsForLateBytes) {
  EXPECT_EQ(SioAwaitRxCount(kPort, 0, 1000), 0);
  std::thread sender([&] {
    usleep(50000);
    pty.Send("xyz", 3);
  });
  EXPECT_EQ(SioAwaitRxCount(kPort, 3, 5000), 3);
  sender.join();
  uint32_t start = SioTimer();
  EXPECT_EQ(SioAwaitRxCount(kPort, 4, 120), SIO_TIMED_OUT);
  EXPECT_GE(SioTimer() - start, 120u);
}

TEST_F(SioTransfer, GetcWaitReturnsALateByteOrTimesOut) {
  uint32_t start = SioTimer();
  EXPECT_EQ(SioGetcWait(kPort, 100), SIO_TIMED_OUT);
  EXPECT_GE(SioTimer() - start, 100u);
  std::thread sender([&] {
    usleep(50000);
    pty.SendByte(0x80);
  });
  EXPECT_EQ(SioGetcWait(kPort, 5000), 0x80);
  sender.join();
}

TEST_F(SioTransfer, AwaitQuietDiscardsInputUntilSilent) {
  uint32_t start = SioTimer();
  EXPECT_EQ(SioAwaitQuiet(kPort, 100, 50), SIO_TIMED_OUT);
  EXPECT_GE(SioTimer() - start, 50u);
  ASSERT_TRUE(pty.Send("noise", 5));
  start = SioTimer();
  EXPECT_EQ(SioAwaitQuiet(kPort, 100, 2000), 0);
  EXPECT_GE(SioTimer() - start, 100u);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
}

TEST_F(SioTransfer, WriteToAStalledReaderEndsAtTheWriteTimeout) {
  ASSERT_EQ(SioSetTimeouts(kPort, 0xFFFFFFFF, 0, 0, 0, 200), 1);
  std::string block(1 << 20, 'w');  // more than the terminal buffers hold
  int written = SioSendBlock(kPort, block.data(), static_cast<int>(block.size()));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, static_cast<int>(block.size()));
  uint32_t start = SioTimer();
  EXPECT_EQ(SioPutc(kPort, 'x'), 0);
  EXPECT_GE(SioTimer() - start, 200u);
}

// With a read time-out the single-byte read may outlast SioGetc's own wait;
// it stays pending and the next call collects it.
TEST_F(SioTransfer, PendingReadIsCollectedByTheNextGetc) {
  ASSERT_EQ(SioSetTimeouts(kPort, 0, 0, 1500, 0, 0), 1);
  EXPECT_EQ(SioGetc(kPort), SIO_IO_ERROR);  // after its 1000 ms completion wait
  ASSERT_TRUE(pty.SendByte('L'));
  EXPECT_EQ(SioGetc(kPort), 'L');
}

}  // namespace
