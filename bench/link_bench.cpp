// Link figures against the simulated tuner: upload and download time with the
// line paced at 115,200 baud compared with the protocol's line-time lower
// bound, the same without pacing, discovery and unplug detection times, and
// the CPU share of the connection poll while idle.
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/builtin_documents.h"
#include "document/check_buffer.h"
#include "link/discovery.h"
#include "link/download.h"
#include "link/report.h"
#include "link/state.h"
#include "link/upload.h"
#include "serial/sio.h"
#include "tests/link/link_reset.h"
#include "tests/link/sim_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBaud = 115200;
constexpr double kByteMs = 10 * 1000.0 / kBaud;  // 8N1
// Every upload byte is an echo exchange (two byte times): W, kind, mode digit,
// the record's bytes and the checksum, for 1 settings, 5 tuning and 5
// temperament records.
constexpr int kUploadExchanges = (2 + 24 + 1) + 5 * (3 + 52 + 1) + 5 * (3 + 64 + 1);
// A download echoes R, kind and mode digit and then streams the record.
constexpr int kDownloadByteTimes = (2 * 2 + 24) + 5 * (3 * 2 + 52) + 5 * (3 * 2 + 64);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Connect() {
  for (int i = 0; i < 50; ++i) {
    if (DEDEZ_main_loop() == 1) return true;
    SioPause(100);
  }
  return false;
}

void Transfers(const char* label, const std::vector<std::string>& args, bool paced) {
  ResetLinkState();
  SimProcess sim(args);
  if (!sim.ready() || !Connect()) {
    std::printf("%s: no tuner\n", label);
    return;
  }
  FillCheckBuffer(GetBuiltin(Builtin::Default).text);
  auto start = Clock::now();
  const int uploaded = Upload(1, nullptr);
  const double uploadMs = Ms(Clock::now() - start);
  start = Clock::now();
  const int downloaded = Download();
  const double downloadMs = Ms(Clock::now() - start);
  const double uploadBound = kUploadExchanges * 2 * kByteMs;
  const double downloadBound = kDownloadByteTimes * kByteMs;
  std::printf("%s: upload of Default %.1f ms (result %d)", label, uploadMs, uploaded);
  if (paced) std::printf(", line-time bound %.1f ms, ratio %.2f", uploadBound, uploadMs / uploadBound);
  std::printf("\n%s: download %.1f ms (result %d)", label, downloadMs, downloaded);
  if (paced) std::printf(", line-time bound %.1f ms, ratio %.2f", downloadBound, downloadMs / downloadBound);
  std::printf("\n");
}

// Polls as the editor's monitor does until the status is wanted.
double TimeUntilStatus(int wanted) {
  const auto start = Clock::now();
  for (int i = 0; i < 100; ++i) {
    if (DEDEZ_main_loop() == wanted) return Ms(Clock::now() - start);
    SioPause(100);
  }
  return -1;
}

double ThreadCpuMs() {
  rusage usage;
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
         usage.ru_stime.tv_usec / 1e3;
}

// CPU time over wall time of the monitor loop: 100 ms pause, then one poll.
double PollCpuShare(int seconds) {
  const double cpuStart = ThreadCpuMs();
  const auto start = Clock::now();
  for (int i = 0; i < seconds * 10; ++i) {
    SioPause(100);
    DEDEZ_main_loop();
  }
  return (ThreadCpuMs() - cpuStart) / Ms(Clock::now() - start);
}

}  // namespace

int main() {
  PortMap map;
  FILE* quiet = std::fopen("/dev/null", "w");
  SetDiagStream(quiet);
  Transfers("paced at 115200 baud", {"--baud", "115200"}, true);
  Transfers("unpaced (software cost)", {}, false);

  ResetLinkState();
  std::printf("idle poll without a tuner: %.2f%% CPU\n", 100 * PollCpuShare(3));
  {
    SimProcess sim({});
    const auto appeared = Clock::now();
    const double found = TimeUntilStatus(1);
    std::printf("discovery after the tuner appears: %.1f ms (poll status after %.1f ms of polling)\n",
                Ms(Clock::now() - appeared), found);
    std::printf("idle poll with a tuner: %.2f%% CPU\n", 100 * PollCpuShare(3));
    sim.Signal(SIGUSR1);
    std::printf("unplug detected after %.1f ms\n", TimeUntilStatus(0));
  }
  ResetLinkState();
  return 0;
}
