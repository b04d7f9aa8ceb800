// The operating-system services the Sio library is written against: serial
// devices opened by name, their line configuration and time-outs, overlapped
// transfers completed through events, line events, modem lines, threads,
// window messages, tick count, sleep, the calling thread's last error and
// message boxes. Implemented over POSIX
// termios, ioctl and poll; only these files know them.
#pragma once

#include <cstdint>

using Handle = int32_t;
constexpr Handle kInvalidHandle = -1;  // no device
constexpr Handle kNoEvent = 0;         // CreateEventA failed

// Last-error codes: the C library's error numbers, plus the two below.
constexpr uint32_t kErrorNotFound = 2;      // device or port-map entry missing
constexpr uint32_t kErrorBusy = 16;         // device held by this or another process
constexpr uint32_t kErrorConsole = 1;       // the system console is never opened (EPERM)
constexpr uint32_t kErrorAborted = 995;     // transfer ended by CancelIo
constexpr uint32_t kErrorIoPending = 997;   // overlapped transfer started, not finished
constexpr uint32_t kErrorIoIncomplete = 996;

// CreateFileA flags.
constexpr uint32_t kFileNoBuffering = 0x20000000;
constexpr uint32_t kFileOverlapped = 0x40000000;

// Line-configuration block. Fields keep their conventional meaning; the
// control fields are 0 disable, 1 enable, 2 handshake.
struct DCB {
  uint32_t DCBlength;
  uint32_t BaudRate;
  uint32_t fBinary : 1;
  uint32_t fParity : 1;
  uint32_t fOutxCtsFlow : 1;
  uint32_t fOutxDsrFlow : 1;
  uint32_t fDtrControl : 2;
  uint32_t fDsrSensitivity : 1;
  uint32_t fTXContinueOnXoff : 1;
  uint32_t fOutX : 1;
  uint32_t fInX : 1;
  uint32_t fErrorChar : 1;
  uint32_t fNull : 1;
  uint32_t fRtsControl : 2;
  uint32_t fAbortOnError : 1;
  uint32_t fDummy2 : 17;
  uint16_t wReserved;
  uint16_t XonLim;
  uint16_t XoffLim;
  uint8_t ByteSize;  // 5..8
  uint8_t Parity;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t StopBits;  // 0 one, 1 one and a half, 2 two
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  uint16_t wReserved1;
};
static_assert(sizeof(DCB) == 28);

// Read interval 0xFFFFFFFF with both read values 0: a read returns at once
// with what has arrived; with the read multiplier 0xFFFFFFFF too and a
// constant C, it returns at once with what has arrived, else with the first
// byte that comes within C ms. A total time-out is multiplier x bytes +
// constant ms; 0 for both means no limit.
struct COMMTIMEOUTS {
  uint32_t ReadIntervalTimeout;
  uint32_t ReadTotalTimeoutMultiplier;
  uint32_t ReadTotalTimeoutConstant;
  uint32_t WriteTotalTimeoutMultiplier;
  uint32_t WriteTotalTimeoutConstant;
};

struct COMSTAT {
  uint32_t cbInQue;   // bytes waiting to be read
  uint32_t cbOutQue;  // bytes waiting to be sent
};

// Line error flags of ClearCommError.
constexpr uint32_t kLineOverrun = 0x02;
constexpr uint32_t kLineParity = 0x04;
constexpr uint32_t kLineFraming = 0x08;
constexpr uint32_t kLineBreak = 0x10;

// Modem status bits of GetCommModemStatus.
constexpr uint32_t kModemCts = 0x10;
constexpr uint32_t kModemDsr = 0x20;
constexpr uint32_t kModemRing = 0x40;
constexpr uint32_t kModemCarrier = 0x80;

// Line events of SetCommMask and WaitCommEvent. A character and the event
// character (DCB EvtChar) count while they wait unread; the modem inputs
// count when they changed since the wait began.
constexpr uint32_t kEventRxChar = 0x0001;
constexpr uint32_t kEventRxFlag = 0x0002;
constexpr uint32_t kEventCts = 0x0008;
constexpr uint32_t kEventDsr = 0x0010;
constexpr uint32_t kEventCarrier = 0x0020;
constexpr uint32_t kEventRing = 0x0100;

// EscapeCommFunction codes.
constexpr uint32_t kSetRts = 3;
constexpr uint32_t kClearRts = 4;
constexpr uint32_t kSetDtr = 5;
constexpr uint32_t kClearDtr = 6;
constexpr uint32_t kResetDevice = 7;

// PurgeComm flags.
constexpr uint32_t kPurgeTransmit = 4;
constexpr uint32_t kPurgeReceive = 8;

// WaitForSingleObject results.
constexpr uint32_t kWaitSignalled = 0;
constexpr uint32_t kWaitTimedOut = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
constexpr uint32_t kForever = 0xFFFFFFFF;

// An overlapped transfer or line-event wait: Internal holds its status (0
// done, kErrorIoPending while running, else the error), InternalHigh the bytes
// moved so far; read them through GetOverlappedResult while a transfer runs.
// The fields after hEvent are the platform's own bookkeeping.
struct OVERLAPPED {
  uint32_t Internal;
  uint32_t InternalHigh;
  uint32_t Offset;
  uint32_t OffsetHigh;
  Handle hEvent;
  Handle device;
  int eventFd;  // of hEvent, for the thread that ends the transfer
  uint8_t* buffer;
  uint32_t count;
  COMMTIMEOUTS timeouts;  // those in force when the transfer was issued
  uint32_t started;
  uint32_t lastByte;
  bool writing;
  uint32_t* events;  // set for a line-event wait: where it reports
  uint32_t mask;
  uint32_t modem;    // modem inputs when the wait began
  char evtChar;
};

// Boolean results are true on success; on failure the calling thread's last
// error says why.
// Opens the device exclusively: no other program may open it meanwhile.
Handle CreateFileA(const char* name, uint32_t flags);  // kInvalidHandle on failure
// Gives the device its settings from before the open back, then closes it.
bool CloseHandle(Handle device);
// True once the device has hung up (it was unplugged); its transfers fail.
bool DeviceGone(Handle device);
// The same for every device still open, without closing: for the process's
// way out, also from a signal handler (async-signal-safe).
void RestoreDevices();
bool GetCommState(Handle device, DCB* dcb);
bool SetCommState(Handle device, const DCB* dcb);
bool GetCommTimeouts(Handle device, COMMTIMEOUTS* timeouts);
bool SetCommTimeouts(Handle device, const COMMTIMEOUTS* timeouts);
bool SetupComm(Handle device, uint32_t rxQueue, uint32_t txQueue);
bool EscapeCommFunction(Handle device, uint32_t function);
bool ClearCommError(Handle device, uint32_t* errors, COMSTAT* stat);  // stat may be nullptr
bool PurgeComm(Handle device, uint32_t flags);
bool GetCommModemStatus(Handle device, uint32_t* status);
bool SetCommBreak(Handle device);
bool ClearCommBreak(Handle device);

// Without an OVERLAPPED block the transfer finishes inside the call. With one,
// a transfer that cannot finish at once fails with kErrorIoPending and goes on
// in the background, whoever waits, until it ends and signals its event; the
// block and the buffer must outlive it.
bool ReadFile(Handle device, void* buffer, uint32_t count, uint32_t* done, OVERLAPPED* oio);
bool WriteFile(Handle device, const void* buffer, uint32_t count, uint32_t* done, OVERLAPPED* oio);
bool GetOverlappedResult(Handle device, OVERLAPPED* oio, uint32_t* done, bool wait);
// Ends every transfer and line-event wait of the device that is going on, and
// any started later (they fail with kErrorAborted): the device is about to be
// closed.
bool CancelIo(Handle device);
// Waits until the device has something for a read (bytes, or a hang-up that
// the read reports) or the event is signalled, for at most ms: 0 for the
// device, 1 for the event, kWaitTimedOut, or kWaitFailed (also once cancelled).
uint32_t WaitForInput(Handle device, Handle event, uint32_t ms);

// The line events a wait watches; other bits are refused (EINVAL).
bool SetCommMask(Handle device, uint32_t mask);
// Overlapped only: events that hold already finish the call and go to
// *events; otherwise it fails with kErrorIoPending and the wait goes on
// while its event is waited for.
bool WaitCommEvent(Handle device, uint32_t* events, OVERLAPPED* oio);

// Events: manual reset, initially not signalled.
Handle CreateEventA();  // kNoEvent on failure
bool CloseEvent(Handle event);
bool SetEvent(Handle event);
bool ResetEvent(Handle event);
uint32_t WaitForSingleObject(Handle event, uint32_t ms);

// Starts main(arg) on a thread of its own, which nobody joins; false when it
// did not start.
bool CreateThread(void* (*main)(void*), void* arg);

// Window messages: there are no windows here, so a posted message goes to
// the registered hook, on the posting thread; the caller's toolkit turns it
// into an event of its own thread. Without a hook it is dropped.
using NotifyHook = void (*)(uintptr_t window, uint16_t message, int port);
void SetNotifyHook(NotifyHook hook);
bool PostMessageA(uintptr_t window, uint16_t message, int port);

uint32_t GetTickCount();    // milliseconds, wraps after 2^32
void Sleep(uint32_t ms);    // 0 gives up the rest of the time slice
uint32_t GetVersion();      // low byte major, next byte minor
uint32_t GetLastError();    // the calling thread's last error
void SetLastError(uint32_t code);
// The system text of an error code, ending in "\r\n"; its length.
int FormatMessageA(uint32_t code, char* buffer, int size);

using MessageBoxHook = void (*)(const char* text, const char* caption);
void SetMessageBoxHook(MessageBoxHook hook);  // nullptr restores the default
void MessageBoxA(const char* text, const char* caption);
