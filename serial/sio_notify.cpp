// The one-shot notification thread: it waits for a line event of its port
// and posts one window message.
#include "serial/sio.h"
#include "serial/sio_events.h"

namespace {

struct NotifyCopy {
  uintptr_t window;
  uint32_t mask;
  uint16_t message;
};

// What each port's latest thread was started with; rewritten only once that
// thread has given its wait up.
NotifyCopy gStartedWith[kPortCount];

// The port whose notification this thread is delivering, or -1; the hook may
// close that port, and must not wait for its own thread then.
thread_local int tDeliveringPort = -1;

void* NotifyThreadMain(void* portRef) {
  int port = *static_cast<const int*>(portRef);
  SioPort& sp = gSioPort[port];
  ++gSio.threadsStarted;
  NotifyCopy copy;
  {
    // The port is open: SioDone waits for this thread before it closes.
    std::unique_lock<std::recursive_mutex> lock(sp.lock);
    copy = gStartedWith[port];
    AwaitClaimed(lock, port, copy.mask, kForever);
  }
  tDeliveringPort = port;
  if (copy.window) PostMessageA(copy.window, copy.message, port);
  tDeliveringPort = -1;
  ++gSio.threadsEnded;
  std::lock_guard<std::recursive_mutex> lock(sp.lock);
  --sp.notifyThreads;
  sp.waitsChanged.notify_all();
  return nullptr;
}

}  // namespace

void StopNotifyThread(std::unique_lock<std::recursive_mutex>& lock, int port) {
  SioPort& sp = gSioPort[port];
  int own = tDeliveringPort == port ? 1 : 0;
  sp.waitsChanged.wait(lock, [&] { return !sp.eventWaiter && sp.notifyThreads == own && sp.sleepers == 0; });
}

int SioNotifyWindow(int port, uintptr_t window, short message, uint32_t mask) {
  PortAccess a(port);
  if (a.result) return a.result;
  SioPort& sp = *a.sp;
  sp.window = window;
  sp.eventMask = mask;
  sp.message = static_cast<uint16_t>(message);
  if (window == 0) {
    AbortEventWait(port);
    return 1;
  }
  // A running thread keeps what it started with.
  if (ClaimEventWait(sp)) return 1;
  gStartedWith[port] = NotifyCopy{window, mask, sp.message};
  ++sp.notifyThreads;
  if (!CreateThread(NotifyThreadMain, &sp.port)) {
    --sp.notifyThreads;
    ReleaseEventWait(sp);
    if (gSio.messageBoxes == 1) InfoBox("Cannot create message thread");
    return SIO_THREAD_FAILED;
  }
  return 0;
}
