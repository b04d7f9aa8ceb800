// Byte exchanges with the tuner: send one byte, collect the reply until a
// prompt byte or a deadline.
#pragma once

#include <cstdint>

constexpr int kResponseSize = 16000;
// Every byte received after the last command byte, the prompt included, then a NUL.
extern char cResponse[kResponseSize];

// Count of bytes received up to and including the prompt; -2 when the send
// failed; -3 when the prompt did not come within timeout ms.
int SendAndWait4Prompt(int Port, unsigned c, unsigned prompt, int timeout);
// First byte received within dwTimeout ms, or -100.
int SioGetcWithTimeout(int Port, uint32_t dwTimeout);
// 1 echo seen within 25 ms, -1 another byte came back, -2 send failed, -3 nothing.
int SendAndCheck(int Port, unsigned c);
// Returns Code; closes the port when Code is negative and Port is not.
int ErrorCheck(int Port, int Code);

// The next byte, 0..255, waited for in the kernel while the tick is below
// deadline; negative when none came. A port that fails gives nothing more
// before the deadline, which is then slept out.
int AwaitByte(int port, uint32_t deadline);

// The byte comes back alone as its own echo within 500 ms.
bool EchoExchange(int port, unsigned b);
// Sends c and collects the reply up to '>' into cResponse; the result is not used.
void PromptExchange(int port, unsigned c, int timeout);
