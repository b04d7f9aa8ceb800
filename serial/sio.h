// The Sio serial port library: ports 0 to 255 (port n is "COM" n+1), plain
// functions returning a count, byte or state (0 or more) or a negative code.
#pragma once

#include <cstdint>

constexpr int SIO_BAD_PORT = -1;        // port outside 0..255
constexpr int SIO_NOT_OPEN = -3;        // port not open
constexpr int SIO_NO_BAUD = -12;        // the port's baud rate is zero
constexpr int SIO_IO_ERROR = -13;       // a read, write or wait failed
constexpr int SIO_NOT_READY = -100;     // no byte waiting, or a write still in progress
constexpr int SIO_BAD_ARG = -101;       // argument outside its accepted set
constexpr int SIO_SYSTEM_ERROR = -103;  // platform call failed; see SioWinError
constexpr int SIO_QUEUE_SETUP = -105;   // queue sizes refused
constexpr int SIO_THREAD_FAILED = -106; // notification thread not created
constexpr int SIO_TIMED_OUT = -107;     // overall time-out expired

// Port -1 sets the defaults used by later opens.
int SioReset(int port, int rxQueue, int txQueue);  // port -1: default DTR/RTS; else open: 1 (or 2 with a byte pushed back) in overlapped mode, 0 in synchronous mode, negative on failure
// 1 closed; SIO_IO_ERROR closed, but a no-wait write still going on could not
// finish within its write time-outs and the rest of it was lost.
int SioDone(int port);
int SioBaud(int port, unsigned baud);  // baud 0..9 is a rate code
int SioParms(int port, int parity, int stopBits, int dataBits);
int SioHandshake(int port, char mode);  // 'H' hardware, 'S' software, 'N' none
int SioSetTimeouts(int port, uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant,
                   uint32_t writeMultiplier, uint32_t writeConstant);
int SioWinError(char* buffer, int size);  // size 0: shown in a message box

int SioGetc(int port);             // 0..255, -100 nothing waiting, ...
int SioPutc(int port, char byte);  // 1 after the byte is written
int SioRxClear(int port);
int SioTxPurge(int port);
int SioSendBlock(int port, const char* buffer, int count);
int SioReceiveBlock(int port, char* buffer, int count);
int SioRxPending(int port);
int SioTxPending(int port);
int SioLineErrors(int port, int mask);
int SioPushBack(int port, int byte);
int SioGetcWait(int port, uint32_t timeoutMs);
int SioAwaitRxCount(int port, uint32_t count, uint32_t timeoutMs);
int SioAwaitQuiet(int port, int quietMs, uint32_t timeoutMs);

int SioDTR(int port, char command);  // 'S' set, 'C' clear, 'R' read
int SioRTS(int port, char command);
int SioCtsLine(int port);
int SioDsrLine(int port);
int SioRingLine(int port);
int SioCarrierLine(int port);
int SioBreakLine(int port, char command);  // 'A' assert, 'C' clear, 'D' detect
uint32_t SioTimer();
uint32_t SioTickMasked(uint32_t mask);
int SioPause(uint32_t ms);
int SioUartRegister(uint32_t port, int reg);

// Line events (the platform's kEvent bits; 2 is the event character). A wait
// returns 3 when an event happened or the wait was ended, 2 on time-out; the
// port has one wait at a time (SIO_NOT_READY while another holds it).
int SioAwaitEvent(int port, uint32_t mask, uint32_t timeoutMs);
int SioAwaitEventChar(int port, char eventChar, uint32_t timeoutMs);
// Starts a thread that posts one window message (through the platform's
// notify hook) when an event of mask happens: 0 started, 1 nothing started
// (window 0 ends a waiting thread, which still posts).
int SioNotifyWindow(int port, uintptr_t window, short message, uint32_t mask);

int SioSetOption(int port, uint32_t selector, int value);
int SioDebugSwitch(int selector);
int SioQueryInfo(char selector);
// "01 ab" for the bytes 0x01 0xAB; the text takes 3 x count bytes.
int SioHexText(const unsigned char* data, int count, char* text, int textSize);
// The byte that makes the sum of the block 0 modulo 256.
int SioCheckByte(const char* data, int count);
// In place, 16-bit characters (low byte first) to 8-bit ones and back;
// widening needs room for 2 x length bytes and leaves the end unterminated.
int SioNarrowString(char* buffer);
int SioWidenString(char* buffer);
// "Error %d : %s" in an "Info" message box while message boxes are enabled.
void ErrorBox(const char* text, int code);
