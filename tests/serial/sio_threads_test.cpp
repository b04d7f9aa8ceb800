// Two threads share the library: one uses a port while the other polls it
// with re-opens, as the connection monitor does, and both open and close.
#include <atomic>
#include <thread>

#include "serial/platform.h"
#include "tests/serial/open_port.h"

namespace {

constexpr int kRounds = 40;

TEST(SioThreads, PollWhileAnotherThreadOpensUsesAndCloses) {
  PortMap map;
  PtyPair pty;
  ASSERT_TRUE(map.Link(0, pty.slave()));
  ASSERT_TRUE(map.Link(1, map.folder() + "/gone"));
  std::atomic<bool> done{false};
  std::atomic<int> wrongErrors{0};
  std::thread poll([&] {
    while (!done) {
      if (SioReset(0, 1024, 1024) > 0) {
        SioDone(0);
      } else if (GetLastError() != kErrorBusy) {
        ++wrongErrors;
      }
      if (SioReset(1, 1024, 1024) >= 0 || GetLastError() != kErrorNotFound) ++wrongErrors;
      SioPause(1);
    }
  });
  int exchanged = 0;
  for (int round = 0; round < kRounds; ++round) {
    uint32_t start = SioTimer();
    while (SioReset(0, 1024, 1024) <= 0 && SioTimer() - start < 5000) SioPause(1);
    if (SioPutc(0, static_cast<char>(round)) == 1 && pty.Receive(2000) == round) ++exchanged;
    EXPECT_GE(SioDone(0), 0);
  }
  done = true;
  poll.join();
  EXPECT_EQ(exchanged, kRounds);
  EXPECT_EQ(wrongErrors, 0);
}

}  // namespace
