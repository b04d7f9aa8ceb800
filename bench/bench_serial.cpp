// Prints the round-trip time of a one-byte echo through a pseudo-terminal,
// with the reply awaited by polling, by a line-event wait and by a window
// notification, and the cost of scanning all 256 port numbers when none
// exists.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "serial/platform.h"
#include "serial/sio.h"
#include "tests/serial/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEchoes = 5000;
constexpr int kScans = 50;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The link's own way of waiting: poll SioGetc against a deadline.
int AwaitByte(int port) {
  uint32_t deadline = SioTimer() + 1000;
  for (;;) {
    int c = SioGetc(port);
    if (c >= 0 || static_cast<int32_t>(SioTimer() - deadline) >= 0) return c;
  }
}

int AwaitByEvent(int port) {
  SioAwaitEvent(port, kEventRxChar, 1000);
  return SioGetc(port);
}

std::atomic<int> gPosted{0};

int AwaitByNotification(int port) {
  gPosted = 0;
  SioNotifyWindow(port, 1, 0x401, kEventRxChar);
  gPosted.wait(0);
  return SioGetc(port);
}

void EchoRoundTrip(const char* how, int (*await)(int port)) {
  PortMap map;
  PtyPair pty;
  const int port = 0;
  if (!pty.ok() || !map.Link(port, pty.slave()) || SioReset(port, 1024, 1024) < 0) {
    printf("echo: could not open a pseudo-terminal\n");
    return;
  }
  SioSetTimeouts(port, 0xFFFFFFFF, 0, 0, 1, 2000);
  std::atomic<bool> stop{false};
  std::thread echo([&] {
    while (!stop) {
      int c = pty.Receive(50);
      if (c >= 0) pty.SendByte(static_cast<uint8_t>(c));
    }
  });
  std::vector<double> times;
  int lost = 0;
  for (int i = 0; i < kEchoes; ++i) {
    Clock::time_point start = Clock::now();
    SioPutc(port, static_cast<char>(i));
    if (await(port) != (i & 0xFF)) ++lost;
    times.push_back(Micros(Clock::now() - start));
  }
  stop = true;
  echo.join();
  SioDone(port);
  printf("echo round trip through a pty, %s: median %.1f us over %d exchanges (%d lost)\n", how, Median(times), kEchoes,
         lost);
}

void EmptyScan() {
  PortMap map;  // an empty port map: no port has a device
  std::vector<double> times;
  for (int i = 0; i < kScans; ++i) {
    Clock::time_point start = Clock::now();
    for (int port = 0; port < 256; ++port) SioReset(port, 1024, 1024);
    times.push_back(Micros(Clock::now() - start));
  }
  printf("scan of 256 absent ports: median %.1f us per scan over %d scans\n", Median(times), kScans);
}

}  // namespace

int main() {
  SetNotifyHook([](uintptr_t, uint16_t, int) {
    gPosted = 1;
    gPosted.notify_one();
  });
  EchoRoundTrip("polled", AwaitByte);
  EchoRoundTrip("line-event wait", AwaitByEvent);
  EchoRoundTrip("notification", AwaitByNotification);
  EmptyScan();
  return 0;
}
