#include "cli/interrupt.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "link/state.h"
#include "serial/platform.h"

namespace {

volatile sig_atomic_t gSignal = 0;
bool gReported = false;

void OnSignal(int signo) {
  if (gSignal != 0) {
    // The impatient way out still gives the port's device back.
    RestoreDevices();
    _exit(128 + signo);
  }
  gSignal = signo;
  bStopRequested = 1;
}

}  // namespace

void CatchInterruptions() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int InterruptedStatus() {
  const int signo = gSignal;
  if (signo == 0) return 0;
  if (!gReported) std::fputs("rv520: interrupted\n", stderr);
  gReported = true;
  return 128 + signo;
}
