// Clock, sleep, version, threads, the per-thread last error, error texts, and
// the hooks that stand for message boxes and window messages.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "serial/platform_posix.h"

namespace {

thread_local uint32_t tLastError = 0;

struct ErrorText {
  uint32_t code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kErrorNotFound, "The system cannot find the file specified"},
    {kErrorBusy, "The port is in use by this or another program"},
    {kErrorIoPending, "Overlapped I/O operation is in progress"},
    {kErrorIoIncomplete, "Overlapped I/O event is not in a signaled state"},
    {kErrorAborted, "The I/O operation has been aborted because the port is being closed"},
};

// One line on standard error; line breaks inside the text become blanks.
void PrintLine(const char* text, const char* caption) {
  fprintf(stderr, "%s: ", caption);
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  for (size_t i = 0; i < n; ++i) fputc(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i], stderr);
  fputc('\n', stderr);
}

std::atomic<MessageBoxHook> gMessageBoxHook{PrintLine};
std::atomic<NotifyHook> gNotifyHook{nullptr};

}  // namespace

bool FailErrno() { return Fail(static_cast<uint32_t>(errno)); }

bool Fail(uint32_t code) {
  tLastError = code;
  return false;
}

bool CreateThread(void* (*main)(void*), void* arg) {
  pthread_attr_t attr;
  pthread_t thread;
  // each returns 0 upon success, an error number upon failure
  if (int error = pthread_attr_init(&attr)) return Fail(static_cast<uint32_t>(error));
  int error = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (!error) error = pthread_create(&thread, &attr, main, arg);
  pthread_attr_destroy(&attr);
  return error == 0 || Fail(static_cast<uint32_t>(error));
}

uint32_t GetTickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<uint32_t>(ms);
}

void Sleep(uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

uint32_t GetVersion() {
  // This layer's own version, 1.0: full overlapped transfers.
  return 1;
}

uint32_t GetLastError() { return tLastError; }

void SetLastError(uint32_t code) { tLastError = code; }

int FormatMessageA(uint32_t code, char* buffer, int size) {
  if (size <= 0) return 0;
  char system[128];
  const char* text = strerror_r(static_cast<int>(code), system, sizeof system);
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) text = e.text;
  int n = snprintf(buffer, static_cast<size_t>(size), "%s.\r\n", text);
  return n < size ? n : size - 1;
}

void SetMessageBoxHook(MessageBoxHook hook) { gMessageBoxHook = hook ? hook : PrintLine; }

void MessageBoxA(const char* text, const char* caption) { gMessageBoxHook.load()(text, caption); }

void SetNotifyHook(NotifyHook hook) { gNotifyHook = hook; }

bool PostMessageA(uintptr_t window, uint16_t message, int port) {
  NotifyHook hook = gNotifyHook;
  if (hook) hook(window, message, port);
  return hook != nullptr;
}
