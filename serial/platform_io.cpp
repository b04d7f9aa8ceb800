// Transfers, line-event waits and events. A transfer moves what the
// non-blocking descriptor takes at once, a line-event wait looks whether its
// events hold; what is left goes on inside later waits on its event, which
// poll the device and the event together, so nothing spins and a signalled
// event wakes a waiter at once.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>

#include "serial/platform_posix.h"

namespace {

constexpr int kMaxEvents = 4 * kMaxDevices;

struct Event {
  bool used;
  int fd;
  OVERLAPPED* bound;  // the transfer this event reports, while it runs
};

Event gEvents[kMaxEvents] = {};
std::mutex gEventLock;  // guards creating and closing events

Event* FindEvent(Handle event) {
  if (event < 1 || event > kMaxEvents || !gEvents[event - 1].used) {
    Fail(EBADF);
    return nullptr;
  }
  return &gEvents[event - 1];
}

void Signal(const Event& e) {
  uint64_t one = 1;
  // returns 8 upon success; a full counter is signalled already
  (void)!write(e.fd, &one, sizeof one);
}

void Drain(const Event& e) {
  uint64_t count;
  (void)!read(e.fd, &count, sizeof count);
}

int PollMs(uint32_t ms) { return ms == kForever ? -1 : static_cast<int>(std::min<uint32_t>(ms, INT_MAX)); }

bool ReadsAtOnce(const COMMTIMEOUTS& t) {
  return t.ReadIntervalTimeout == kForever && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
}

// The total time-out of a transfer in ms; 0 for none.
uint32_t TotalLimit(const OVERLAPPED& o, const COMMTIMEOUTS& t) {
  uint64_t multiplier = o.writing ? t.WriteTotalTimeoutMultiplier : t.ReadTotalTimeoutMultiplier;
  uint64_t constant = o.writing ? t.WriteTotalTimeoutConstant : t.ReadTotalTimeoutConstant;
  return static_cast<uint32_t>(std::min<uint64_t>(multiplier * o.count + constant, kForever - 1));
}

// Whether the count or a time-out ends the transfer; otherwise lowers *wait
// to the time until the next time-out.
bool Finished(const OVERLAPPED& o, const COMMTIMEOUTS& t, uint32_t* wait) {
  uint32_t now = GetTickCount();
  if (o.InternalHigh == o.count) return true;
  if (!o.writing && (ReadsAtOnce(t) || (t.ReadIntervalTimeout == kForever && o.InternalHigh > 0))) return true;
  uint32_t interval = t.ReadIntervalTimeout;
  if (!o.writing && o.InternalHigh > 0 && interval != 0) {
    if (now - o.lastByte >= interval) return true;
    *wait = std::min(*wait, interval - (now - o.lastByte));
  }
  uint32_t total = TotalLimit(o, t);
  if (total != 0) {
    if (now - o.started >= total) return true;
    *wait = std::min(*wait, total - (now - o.started));
  }
  return false;
}

bool HungUp(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL));
}

// Moves what the device takes now. False when the device failed; the error
// is then in o.Internal.
bool MoveBytes(Device& d, OVERLAPPED& o) {
  while (o.InternalHigh < o.count) {
    uint8_t* at = o.buffer + o.InternalHigh;
    size_t left = o.count - o.InternalHigh;
    ssize_t n = o.writing ? write(d.fd, at, left) : ReadDevice(d, at, left);
    if (n > 0) {
      o.InternalHigh += static_cast<uint32_t>(n);
      o.lastByte = GetTickCount();
    } else if (n == 0 && HungUp(d.fd)) {
      o.Internal = EIO;  // the device is gone; reads would end empty for ever
      return false;
    } else if (n == 0 || errno == EAGAIN || errno == EINTR) {
      return true;  // nothing more now (raw mode with VMIN 0 reads 0 bytes)
    } else {
      o.Internal = static_cast<uint32_t>(errno);
      return false;
    }
  }
  return true;
}

// Whether the transfer o has ended; else what to poll the device for and the
// longest wait before looking again.
bool TransferDone(Device& d, OVERLAPPED& o, bool hungUp, short* watch, uint32_t* wait) {
  uint32_t moved = o.InternalHigh;
  if (!MoveBytes(d, o)) return true;
  if (hungUp && moved == o.InternalHigh) {
    o.Internal = EIO;  // the device reports trouble but yields nothing
    return true;
  }
  if (Finished(o, d.timeouts, wait)) {
    o.Internal = 0;
    return true;
  }
  *watch = o.writing ? POLLOUT : POLLIN;
  return false;
}

enum class Step { kDone, kRunning, kWoken };

// Runs a transfer or line-event wait for at most ms, until it ends, or until
// wakeFd (when not -1) becomes readable.
Step Pump(OVERLAPPED& o, uint32_t ms, int wakeFd) {
  Device* d = FindDevice(o.device);
  if (!d) {
    o.Internal = EBADF;
    return Step::kDone;
  }
  uint32_t begin = GetTickCount();
  bool hungUp = false;
  for (;;) {
    short watch = 0;
    uint32_t wait = kForever;
    if (o.events ? EventWaitDone(*d, o, hungUp, &watch, &wait) : TransferDone(*d, o, hungUp, &watch, &wait))
      return Step::kDone;
    if (ms != kForever) {
      uint32_t spent = GetTickCount() - begin;
      if (spent >= ms) return Step::kRunning;
      wait = std::min(wait, ms - spent);
    }
    pollfd fds[2] = {{d->fd, watch, 0}, {wakeFd, POLLIN, 0}};
    // returns the number of ready descriptors, 0 on time-out, -1 upon failure
    if (poll(fds, wakeFd >= 0 ? 2 : 1, PollMs(wait)) < 0 && errno != EINTR) {
      o.Internal = static_cast<uint32_t>(errno);
      return Step::kDone;
    }
    if (fds[1].revents & POLLIN) return Step::kWoken;
    hungUp = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
}

// Runs what o can do at once; with an event, the rest stays bound to it and
// goes on inside waits for it.
bool Launch(OVERLAPPED& o, Event* e, uint32_t* done) {
  if (e) {
    Drain(*e);
    e->bound = nullptr;
  }
  if (Pump(o, e ? 0 : kForever, -1) == Step::kRunning) {
    e->bound = &o;
    return Fail(kErrorIoPending);
  }
  if (e) Signal(*e);
  if (done) *done = o.InternalHigh;
  return o.Internal == 0 || Fail(o.Internal);
}

bool Issue(Handle device, void* buffer, uint32_t count, uint32_t* done, OVERLAPPED* oio, bool writing) {
  Device* d = FindDevice(device);
  Event* e = oio ? FindEvent(oio->hEvent) : nullptr;
  if (!d || (oio && !e)) return false;
  OVERLAPPED local{};
  OVERLAPPED& o = oio ? *oio : local;
  o.Internal = kErrorIoPending;
  o.InternalHigh = 0;
  o.device = device;
  o.buffer = static_cast<uint8_t*>(buffer);
  o.count = count;
  o.started = o.lastByte = GetTickCount();
  o.writing = writing;
  o.events = nullptr;
  return Launch(o, e, done);
}

}  // namespace

bool ReadFile(Handle device, void* buffer, uint32_t count, uint32_t* done, OVERLAPPED* oio) {
  return Issue(device, buffer, count, done, oio, false);
}

bool WriteFile(Handle device, const void* buffer, uint32_t count, uint32_t* done, OVERLAPPED* oio) {
  // The buffer is only read from.
  return Issue(device, const_cast<void*>(buffer), count, done, oio, true);
}

bool WaitCommEvent(Handle device, uint32_t* events, OVERLAPPED* oio) {
  Device* d = FindDevice(device);
  if (!d) return false;
  if (!oio) return Fail(EINVAL);  // a wait that nothing could end
  Event* e = FindEvent(oio->hEvent);
  if (!e) return false;
  oio->Internal = kErrorIoPending;
  oio->InternalHigh = 0;
  oio->device = device;
  oio->events = events;
  *events = 0;
  ArmEventWait(*d, *oio);
  return Launch(*oio, e, nullptr);
}

bool GetOverlappedResult(Handle /*device*/, OVERLAPPED* oio, uint32_t* done, bool wait) {
  if (oio->Internal == kErrorIoPending) {
    if (!wait) return Fail(kErrorIoIncomplete);
    Pump(*oio, kForever, -1);
    if (Event* e = FindEvent(oio->hEvent)) {
      e->bound = nullptr;
      Signal(*e);
    }
  }
  *done = oio->InternalHigh;
  return oio->Internal == 0 || Fail(oio->Internal);
}

Handle CreateEventA() {
  std::lock_guard<std::mutex> lock(gEventLock);
  for (int i = 0; i < kMaxEvents; ++i) {
    if (gEvents[i].used) continue;
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return FailErrno(), kNoEvent;
    gEvents[i] = Event{true, fd, nullptr};
    return i + 1;
  }
  return Fail(EMFILE), kNoEvent;
}

bool CloseEvent(Handle event) {
  std::lock_guard<std::mutex> lock(gEventLock);
  Event* e = FindEvent(event);
  if (!e) return false;
  e->used = false;
  e->bound = nullptr;
  return close(e->fd) == 0 || FailErrno();
}

bool SetEvent(Handle event) {
  Event* e = FindEvent(event);
  if (e) Signal(*e);
  return e != nullptr;
}

bool ResetEvent(Handle event) {
  Event* e = FindEvent(event);
  if (e) Drain(*e);
  return e != nullptr;
}

uint32_t WaitForSingleObject(Handle event, uint32_t ms) {
  Event* e = FindEvent(event);
  if (!e) return kWaitFailed;
  if (e->bound && e->bound->Internal == kErrorIoPending) {
    Step step = Pump(*e->bound, ms, e->fd);
    if (step == Step::kRunning) return kWaitTimedOut;
    if (step == Step::kDone) {
      e->bound = nullptr;
      Signal(*e);
    }
    return kWaitSignalled;
  }
  pollfd fd = {e->fd, POLLIN, 0};
  int ready;
  while ((ready = poll(&fd, 1, PollMs(ms))) < 0 && errno == EINTR) {
  }
  if (ready < 0) return FailErrno(), kWaitFailed;
  return ready > 0 ? kWaitSignalled : kWaitTimedOut;
}
