// The read and write engine under the transfer functions: start a transfer,
// wait for it, collect its byte count. Results are the transfer states (3
// done, 2 pending) or SIO_IO_ERROR / SIO_NOT_READY. The caller holds the
// port's lock.
#pragma once

#include <cstdint>

int StartRead(int port, uint8_t* buffer, uint32_t count);
int WaitRead(int port, uint32_t ms);
int ReadCount(int port);
int StartWrite(int port, const uint8_t* buffer, uint32_t count);
int WaitWrite(int port, uint32_t ms);
int WriteCount(int port);
