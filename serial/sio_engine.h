// The read, write and line-event engine under the transfer and event
// functions: start a transfer or wait, wait for it, collect its byte count.
// Results are the states (3 done, 2 pending) or SIO_IO_ERROR /
// SIO_NOT_READY. The caller holds the port's lock, except while it waits for
// line events (the port's one line-event wait owns eventOio). A wait for a
// transfer lets the lock go while it sleeps; it fails with SIO_IO_ERROR, the
// transfer left to the closing, when the port is closed meanwhile.
#pragma once

#include <cstdint>

int StartRead(int port, uint8_t* buffer, uint32_t count);
int WaitRead(int port, uint32_t ms);
int ReadCount(int port);
int StartWrite(int port, const uint8_t* buffer, uint32_t count);
int WaitWrite(int port, uint32_t ms);
int WriteCount(int port);
int StartEventWait(int port, uint32_t mask);
int WaitEventDone(int port, uint32_t ms);
