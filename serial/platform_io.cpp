// Transfers, line-event waits and events. A transfer moves what the
// non-blocking descriptor takes at once; what is left goes on in a thread of
// its own, which signals the transfer's event when it ends, so that a write
// keeps going while nobody waits. A line-event wait looks whether its events
// hold; what is left goes on inside later waits on its event. Every wait
// polls the device together with what can end it, so nothing spins, a
// signalled event wakes a waiter at once, and CancelIo ends them all.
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
  OVERLAPPED* bound;  // the line-event wait this event reports, while it runs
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

void Signal(int fd) {
  uint64_t one = 1;
  // returns 8 upon success; a full counter is signalled already
  (void)!write(fd, &one, sizeof one);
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
  // Read interval and multiplier all ones: the constant bounds the wait for
  // the first byte, and that byte ends the read.
  if (!o.writing && t.ReadIntervalTimeout == kForever && multiplier == kForever) multiplier = 0;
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
  if (Finished(o, o.timeouts, wait)) {
    o.Internal = 0;
    return true;
  }
  *watch = o.writing ? POLLOUT : POLLIN;
  return false;
}

enum class Step { kDone, kRunning, kWoken };

// Runs a transfer or line-event wait for at most ms, until it ends, is
// cancelled, or wakeFd (when not -1) becomes readable.
Step Pump(Device& d, OVERLAPPED& o, uint32_t ms, int wakeFd) {
  uint32_t begin = GetTickCount();
  bool hungUp = false;
  for (;;) {
    short watch = 0;
    uint32_t wait = kForever;
    {
      std::lock_guard<std::mutex> lock(d.ioLock);
      if (d.cancelled) {
        o.Internal = kErrorAborted;
        return Step::kDone;
      }
      if (o.events ? EventWaitDone(d, o, hungUp, &watch, &wait) : TransferDone(d, o, hungUp, &watch, &wait))
        return Step::kDone;
    }
    if (ms != kForever) {
      uint32_t spent = GetTickCount() - begin;
      if (spent >= ms) return Step::kRunning;
      wait = std::min(wait, ms - spent);
    }
    pollfd fds[3] = {{d.fd, watch, 0}, {d.cancelFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // returns the number of ready descriptors, 0 on time-out, -1 upon failure
    if (poll(fds, 3, PollMs(wait)) < 0 && errno != EINTR) {
      std::lock_guard<std::mutex> lock(d.ioLock);
      o.Internal = static_cast<uint32_t>(errno);
      return Step::kDone;
    }
    if (fds[2].revents & POLLIN) return Step::kWoken;
    hungUp = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
}

// A transfer left running: the thread finishes it and reports through its event.
void* FinishTransfer(void* arg) {
  OVERLAPPED& o = *static_cast<OVERLAPPED*>(arg);
  // The slot stays open while the transfer runs: closing waits for it.
  Device& d = *FindDevice(o.device);
  Pump(d, o, kForever, -1);
  Signal(o.eventFd);
  std::lock_guard<std::mutex> lock(d.ioLock);
  if (d.writing == &o) d.writing = nullptr;
  --d.running;
  d.ioEnded.notify_all();
  return nullptr;
}

bool FinishInBackground(Device& d, OVERLAPPED& o) {
  {
    std::lock_guard<std::mutex> lock(d.ioLock);
    ++d.running;
    if (o.writing) d.writing = &o;
  }
  if (CreateThread(FinishTransfer, &o)) return Fail(kErrorIoPending);
  uint32_t error = GetLastError();
  std::lock_guard<std::mutex> lock(d.ioLock);
  o.Internal = error;
  d.writing = nullptr;
  --d.running;
  Signal(o.eventFd);
  return Fail(error);
}

// Runs what o can do at once; with an event, the rest goes on in the
// background (a transfer) or inside waits for the event (a line-event wait).
bool Launch(Device& d, OVERLAPPED& o, Event* e, uint32_t* done) {
  if (!e) {
    // Synchronous: inside the call, and closing waits for it like for a thread.
    {
      std::lock_guard<std::mutex> lock(d.ioLock);
      ++d.running;
    }
    Pump(d, o, kForever, -1);
    std::lock_guard<std::mutex> lock(d.ioLock);
    --d.running;
    d.ioEnded.notify_all();
  } else {
    Drain(*e);
    e->bound = nullptr;
    o.eventFd = e->fd;
    if (Pump(d, o, 0, -1) == Step::kRunning) {
      if (!o.events) return FinishInBackground(d, o);
      e->bound = &o;
      return Fail(kErrorIoPending);
    }
    Signal(e->fd);
  }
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
  {
    std::lock_guard<std::mutex> lock(d->ioLock);
    o.timeouts = d->timeouts;
  }
  return Launch(*d, o, e, done);
}

}  // namespace

bool DeviceGone(Handle device) {
  Device* d = FindDevice(device);
  return d != nullptr && HungUp(d->fd);
}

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
  return Launch(*d, *oio, e, nullptr);
}

bool GetOverlappedResult(Handle device, OVERLAPPED* oio, uint32_t* done, bool wait) {
  Device* d = FindDevice(device);
  if (!d) return false;
  std::unique_lock<std::mutex> lock(d->ioLock);
  if (oio->Internal == kErrorIoPending) {
    if (!wait) return Fail(kErrorIoIncomplete);
    if (oio->events) {
      // A line-event wait goes on only while someone waits for it.
      lock.unlock();
      Pump(*d, *oio, kForever, -1);
      if (Event* e = FindEvent(oio->hEvent)) {
        e->bound = nullptr;
        Signal(e->fd);
      }
      lock.lock();
    } else {
      d->ioEnded.wait(lock, [&] { return oio->Internal != kErrorIoPending; });
    }
  }
  *done = oio->InternalHigh;
  return oio->Internal == 0 || Fail(oio->Internal);
}

bool CancelIo(Handle device) {
  Device* d = FindDevice(device);
  if (!d) return false;
  std::lock_guard<std::mutex> lock(d->ioLock);
  d->cancelled = true;
  Signal(d->cancelFd);
  return true;
}

void EndTransfers(Device& d) {
  std::unique_lock<std::mutex> lock(d.ioLock);
  d.cancelled = true;
  Signal(d.cancelFd);
  d.ioEnded.wait(lock, [&] { return d.running == 0; });
}

uint32_t WaitForInput(Handle device, Handle event, uint32_t ms) {
  Device* d = FindDevice(device);
  Event* e = event != kNoEvent ? FindEvent(event) : nullptr;
  if (!d || (event != kNoEvent && !e)) return kWaitFailed;
  if (HeldCount(*d) > 0) return kWaitSignalled;
  pollfd fds[3] = {{d->fd, POLLIN, 0}, {d->cancelFd, POLLIN, 0}, {e ? e->fd : -1, POLLIN, 0}};
  uint32_t begin = GetTickCount();
  for (;;) {
    uint32_t spent = GetTickCount() - begin;
    // returns the number of ready descriptors, 0 on time-out, -1 upon failure
    int ready = poll(fds, 3, ms == kForever ? -1 : PollMs(ms - std::min(ms, spent)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return FailErrno(), kWaitFailed;
    if (ready == 0) return kWaitTimedOut;
    if (fds[1].revents) return Fail(kErrorAborted), kWaitFailed;
    return (fds[2].revents & POLLIN) ? 1 : kWaitSignalled;
  }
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
  if (e) Signal(e->fd);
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
  OVERLAPPED* bound = e->bound;
  if (bound && bound->Internal == kErrorIoPending) {
    Device* d = FindDevice(bound->device);
    if (!d) return kWaitFailed;
    Step step = Pump(*d, *bound, ms, e->fd);
    if (step == Step::kRunning) return kWaitTimedOut;
    if (step == Step::kDone) {
      e->bound = nullptr;
      Signal(e->fd);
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
