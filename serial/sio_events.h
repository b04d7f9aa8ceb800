// The port's one line-event wait, shared by SioAwaitEvent and the
// notification thread, and its ending by SioDone, SioNotifyWindow and
// SioSetOption.
#pragma once

#include <cstdint>
#include <mutex>

#include "serial/sio_port.h"

// Claims the port's line-event wait: 0, SIO_NOT_READY while another wait
// holds it, SIO_NOT_OPEN while the port is being closed. The caller holds
// the port's lock.
int ClaimEventWait(SioPort& sp);
void ReleaseEventWait(SioPort& sp);
// Runs the claimed wait and releases it; lock (the port's, held once) is let
// go while the wait lasts, so that other callers of the port go on.
int AwaitClaimed(std::unique_lock<std::recursive_mutex>& lock, int port, uint32_t mask, uint32_t ms);
// Ends the port's line-event wait, also one claimed but not yet started.
void AbortEventWait(int port);
// Waits, letting lock go, until the port's line-event wait, notification
// threads (all but the calling thread, when it is one of them) and sleeping
// calls have ended.
void StopNotifyThread(std::unique_lock<std::recursive_mutex>& lock, int port);
