// The device behind a COM number, as a user would look for it.
#pragma once

#include <climits>

// Writes the device that COM com (1-based) leads to, links followed, into
// device (PATH_MAX bytes). False when the port has no device.
bool ComDevice(unsigned com, char* device);

// 0 when the ports can be looked at: the port map is a folder, or nothing is
// at its path (the built-in table). Otherwise kExitConfig after saying why on
// standard error, since every port would look absent.
int CheckPortMap();
