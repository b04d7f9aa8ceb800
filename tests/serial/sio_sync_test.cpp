// The synchronous transfer mode, requested before the first open. It stays
// in effect for the whole process, hence a test program of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "serial/platform.h"
#include "serial/sio.h"
#include "tests/serial/pty_pair.h"

namespace {

std::atomic<int> gPosted{0};

TEST(SioSynchronous, OpensWithoutProbeAndTransfers) {
  PortMap map;
  PtyPair pty;
  ASSERT_TRUE(map.Link(4, pty.slave()));
  // Asked before the library has initialised, the request is replaced.
  EXPECT_EQ(SioSetOption(0, 'O', 0), 0);
  EXPECT_EQ(SioQueryInfo('V'), 0x0530);
  EXPECT_EQ(SioSetOption(0, 'M', 0), 0);
  EXPECT_EQ(SioSetOption(300, 'O', 0), 0);
  EXPECT_EQ(SioSetOption(300, 'M', 0), 1);
  ASSERT_TRUE(pty.SendByte('q'));
  EXPECT_EQ(SioReset(4, 1024, 1024), 0);
  EXPECT_EQ(SioGetc(4), 'q');  // no probe took it
  EXPECT_EQ(SioGetc(4), SIO_NOT_READY);
  for (int value : {0, 0x80, 0xFF}) {
    EXPECT_EQ(SioPutc(4, static_cast<char>(value)), 1);
    EXPECT_EQ(pty.Receive(2000), value);
    ASSERT_TRUE(pty.SendByte(static_cast<uint8_t>(value)));
    EXPECT_EQ(SioGetcWait(4, 2000), value);
  }
  char got[4] = {};
  ASSERT_TRUE(pty.Send("abc", 3));
  EXPECT_EQ(SioAwaitRxCount(4, 3, 2000), 3);
  EXPECT_EQ(SioReceiveBlock(4, got, 4), 3);
  EXPECT_STREQ(got, "abc");
  // Line-event waits end at once; a notification thread posts at once.
  EXPECT_EQ(SioAwaitEvent(4, kEventRxFlag, kForever), 3);
  SetNotifyHook([](uintptr_t, uint16_t, int port) { gPosted += port == 4; });
  EXPECT_EQ(SioNotifyWindow(4, 1, 0x401, kEventRxFlag), 0);
  EXPECT_EQ(SioDone(4), 1);
  EXPECT_EQ(gPosted, 1);
  SetNotifyHook(nullptr);
  // Later opens transfer synchronously too, even when overlapped is asked for.
  SioSetOption(0, 'O', 1);
  EXPECT_EQ(SioReset(4, 1024, 1024), 1);
  EXPECT_EQ(SioPutc(4, 'z'), 1);
  EXPECT_EQ(pty.Receive(2000), 'z');
  EXPECT_EQ(SioDone(4), 1);
  // From now on every open resets the device: what waited is gone.
  EXPECT_EQ(SioDebugSwitch('R'), 'R');
  ASSERT_TRUE(pty.SendByte('w'));
  usleep(20000);  // the pseudo-terminal hands it over
  EXPECT_EQ(SioReset(4, 1024, 1024), 1);
  EXPECT_EQ(SioGetc(4), SIO_NOT_READY);
  EXPECT_EQ(SioDone(4), 1);
}

}  // namespace
