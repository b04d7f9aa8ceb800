#include "tests/link/link_reset.h"

#include "link/state.h"
#include "serial/sio.h"

void ResetLinkState() {
  for (int port = 0; port < 256; ++port) SioDone(port);
  Port = -1;
  bPortOpen = 0;
  bPortBusy = 0;
}
