// Line-event waits and the notification thread, over pseudo-terminals.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "serial/platform.h"
#include "tests/serial/open_port.h"

namespace {

constexpr uintptr_t kWindow = 0x5EED;
constexpr short kMessage = 0x0401;

struct Notification {
  uintptr_t window;
  uint16_t message;
  int port;
};

// What the notify hook received, and what it is to do on the hook's thread.
struct Recorder {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<Notification> got;
  int rearms = 0;          // notifications to answer with a new SioNotifyWindow
  int rearmResult = 99;
  bool closeInHook = false;
  int closeResult = 99;
};

Recorder* gRecorder = nullptr;

void Record(uintptr_t window, uint16_t message, int port) {
  Recorder& r = *gRecorder;
  if (r.rearms > 0) {
    --r.rearms;
    SioGetc(port);  // take the byte that woke it, or the new wait would end at once
    r.rearmResult = SioNotifyWindow(port, kWindow, kMessage, kEventRxChar);
  }
  if (r.closeInHook) r.closeResult = SioDone(port);
  std::lock_guard<std::mutex> lock(r.lock);
  r.got.push_back({window, message, port});
  r.arrived.notify_all();
}

class SioEventsTest : public OpenPortTest {
 protected:
  void SetUp() override {
    OpenPortTest::SetUp();
    gRecorder = &recorder;
    SetNotifyHook(Record);
  }
  void TearDown() override {
    OpenPortTest::TearDown();
    SetNotifyHook(nullptr);
    gRecorder = nullptr;
  }
  // Whether count notifications have come (a generous bound, not a timing).
  bool AwaitNotifications(size_t count) {
    std::unique_lock<std::mutex> lock(recorder.lock);
    return recorder.arrived.wait_for(lock, std::chrono::seconds(10), [&] { return recorder.got.size() >= count; });
  }
  std::vector<Notification> Notifications() {
    std::lock_guard<std::mutex> lock(recorder.lock);
    return recorder.got;
  }
  void ExpectOneNotification(uintptr_t window) {
    auto got = Notifications();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, window);
    EXPECT_EQ(got[0].message, static_cast<uint16_t>(kMessage));
    EXPECT_EQ(got[0].port, kPort);
  }

  Recorder recorder;
};

TEST_F(SioEventsTest, WaitTimesOutWithNothingReceived) {
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar, 0), 2);
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar | kEventRxFlag, 20), 2);
  // A pseudo-terminal has no modem lines to change.
  EXPECT_EQ(SioAwaitEvent(kPort, kEventCts | kEventDsr | kEventCarrier | kEventRing, 20), 2);
}

TEST_F(SioEventsTest, RefusedMaskFails) { EXPECT_EQ(SioAwaitEvent(kPort, 0x0004, 0), SIO_IO_ERROR); }

TEST_F(SioEventsTest, ReceivedByteWakesAWaitAndStaysToBeRead) {
  int result = 0;
  std::thread waiter([&] { result = SioAwaitEvent(kPort, kEventRxChar, kForever); });
  ASSERT_TRUE(pty.SendByte('r'));
  waiter.join();
  EXPECT_EQ(result, 3);
  // A byte still unread counts at once.
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar, 0), 3);
  EXPECT_EQ(SioGetc(kPort), 'r');
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar, 0), 2);
}

TEST_F(SioEventsTest, EventCharacterWakesAWaitAndKeepsTheOrderOfTheInput) {
  int result = 0;
  ASSERT_TRUE(pty.Send("ab", 2));
  EXPECT_EQ(SioAwaitEventChar(kPort, '\n', 20), 2);
  std::thread waiter([&] { result = SioAwaitEventChar(kPort, '\n', kForever); });
  ASSERT_TRUE(pty.Send("c\n", 2));
  waiter.join();
  EXPECT_EQ(result, 3);
  ASSERT_TRUE(pty.Send("de", 2));
  EXPECT_EQ(SioAwaitRxCount(kPort, 6, 2000), 6);
  char got[8] = {};
  EXPECT_EQ(SioReceiveBlock(kPort, got, 7), 6);
  EXPECT_STREQ(got, "abc\nde");
}

// The wait reads ahead of the readers past the line discipline's own 4 KiB.
TEST_F(SioEventsTest, EventCharacterBehindManyUnreadBytes) {
  const std::string input = std::string(5000, 'a') + "Z";
  std::thread sender([&] { pty.Send(input.data(), input.size()); });
  EXPECT_EQ(SioAwaitEventChar(kPort, 'Z', 10000), 3);
  sender.join();
  EXPECT_EQ(SioRxPending(kPort), 5001);
  std::string got(6000, '\0');
  int n = 0;
  for (int r; n < 5001 && (r = SioReceiveBlock(kPort, got.data() + n, 6000 - n)) > 0;) n += r;
  EXPECT_EQ(got.substr(0, static_cast<size_t>(n)), input);
}

TEST_F(SioEventsTest, RxClearDiscardsWhatAWaitReadAhead) {
  ASSERT_TRUE(pty.Send("xy!", 3));
  EXPECT_EQ(SioAwaitEventChar(kPort, '!', 2000), 3);
  EXPECT_EQ(SioRxPending(kPort), 3);
  EXPECT_EQ(SioRxClear(kPort), 0);
  EXPECT_EQ(SioRxPending(kPort), 0);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_READY);
}

TEST(SioAwaitEventChar, ClosedPortIsASystemError) {
  PortMap map;
  EXPECT_EQ(SioAwaitEventChar(3, '\n', 0), SIO_SYSTEM_ERROR);
  EXPECT_EQ(SioAwaitEventChar(256, '\n', 0), SIO_BAD_PORT);
}

// A wait without end must not keep the port from its other callers.
TEST_F(SioEventsTest, LongWaitLetsOtherCallersUseThePort) {
  int result = 0;
  std::thread waiter([&] { result = SioAwaitEventChar(kPort, '!', kForever); });
  while (SioAwaitEvent(kPort, kEventRxChar, 0) != SIO_NOT_READY) SioPause(1);  // until it waits
  EXPECT_EQ(SioPutc(kPort, 'a'), 1);
  EXPECT_EQ(pty.Receive(2000), 'a');
  ASSERT_TRUE(pty.SendByte('b'));
  EXPECT_EQ(SioGetcWait(kPort, 2000), 'b');
  EXPECT_EQ(SioSetOption(kPort, 'S', 0), 2);
  waiter.join();
  EXPECT_EQ(result, 3);
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar, 0), 2);
}

TEST_F(SioEventsTest, WaitEndsWhenTheDeviceGoes) {
  int result = 0;
  std::thread waiter([&] { result = SioAwaitEvent(kPort, kEventRxFlag, kForever); });
  while (SioAwaitEvent(kPort, kEventRxChar, 0) != SIO_NOT_READY) SioPause(1);
  pty.CloseMaster();
  waiter.join();
  EXPECT_EQ(result, 3);
}

TEST_F(SioEventsTest, NotificationComesOnceWithItsMessageAndPort) {
  uint32_t started = static_cast<uint32_t>(SioQueryInfo('M'));
  uint32_t ended = static_cast<uint32_t>(SioQueryInfo('m'));
  ASSERT_EQ(SioNotifyWindow(kPort, kWindow, kMessage, kEventRxChar), 0);
  EXPECT_EQ(SioNotifyWindow(kPort, kWindow + 1, kMessage, kEventRxChar), 1);
  // The thread's wait is the port's only one.
  EXPECT_EQ(SioAwaitEvent(kPort, kEventRxChar, 0), SIO_NOT_READY);
  ASSERT_TRUE(pty.SendByte('n'));
  ASSERT_TRUE(AwaitNotifications(1));
  EXPECT_EQ(SioDone(kPort), 1);
  ExpectOneNotification(kWindow);
  EXPECT_EQ(static_cast<uint32_t>(SioQueryInfo('M')), started + 1);
  EXPECT_EQ(static_cast<uint32_t>(SioQueryInfo('m')), ended + 1);
}

struct EndCase {
  const char* name;
  int (*end)(int port);
  int result;
};

const EndCase kEnds[] = {
    {"WindowZero", [](int p) { return SioNotifyWindow(p, 0, kMessage, kEventRxChar); }, 1},
    {"OptionS", [](int p) { return SioSetOption(p, 'S', 0); }, 2},
    {"SioDone", [](int p) { return SioDone(p); }, 1},
};

class SioNotifyEndTest : public SioEventsTest, public ::testing::WithParamInterface<EndCase> {};

// The thread still posts, to the window it was started with, and ends.
TEST_P(SioNotifyEndTest, EndsAWaitingThreadWhichStillPosts) {
  ASSERT_EQ(SioNotifyWindow(kPort, kWindow, kMessage, kEventRxFlag), 0);
  EXPECT_EQ(GetParam().end(kPort), GetParam().result);
  ASSERT_TRUE(AwaitNotifications(1));
  SioDone(kPort);
  ExpectOneNotification(kWindow);
  EXPECT_EQ(SioQueryInfo('M'), SioQueryInfo('m'));
}

INSTANTIATE_TEST_SUITE_P(Ends, SioNotifyEndTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SioEventsTest, DoneWaitsForTheNotificationEveryTime) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(SioNotifyWindow(kPort, kWindow, kMessage, kEventRxFlag), 0);
    ASSERT_EQ(SioDone(kPort), 1);
    EXPECT_EQ(Notifications().size(), static_cast<size_t>(round + 1));  // delivered before SioDone returned
    ASSERT_EQ(SioReset(kPort, 1024, 1024), 1);
  }
  EXPECT_EQ(SioQueryInfo('M'), SioQueryInfo('m'));
}

TEST_F(SioEventsTest, HandlerMayAskForTheNextNotification) {
  recorder.rearms = 1;
  ASSERT_EQ(SioNotifyWindow(kPort, kWindow, kMessage, kEventRxChar), 0);
  ASSERT_TRUE(pty.SendByte('1'));
  ASSERT_TRUE(AwaitNotifications(1));
  ASSERT_TRUE(pty.SendByte('2'));
  ASSERT_TRUE(AwaitNotifications(2));
  EXPECT_EQ(recorder.rearmResult, 0);
  EXPECT_EQ(SioDone(kPort), 1);
  EXPECT_EQ(Notifications().size(), 2u);
}

TEST_F(SioEventsTest, HandlerMayCloseThePort) {
  recorder.closeInHook = true;
  ASSERT_EQ(SioNotifyWindow(kPort, kWindow, kMessage, kEventRxChar), 0);
  ASSERT_TRUE(pty.SendByte('c'));
  ASSERT_TRUE(AwaitNotifications(1));
  EXPECT_EQ(recorder.closeResult, 1);
  EXPECT_EQ(SioGetc(kPort), SIO_NOT_OPEN);
  // The thread that closed its own port ends after its hook; the next close
  // waits for it, so that it is gone before the process is.
  EXPECT_EQ(SioReset(kPort, 1024, 1024), 2);  // the byte that woke it is still there
  EXPECT_EQ(SioRxClear(kPort), 0);
  EXPECT_EQ(SioDone(kPort), 1);
}

}  // namespace
