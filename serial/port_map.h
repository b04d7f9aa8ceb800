// Which device file stands for "COM" n.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the device path of COM number com (1-based) to path. Returns 0, or
// kErrorNotFound when the port has no device.
uint32_t ResolveComDevice(unsigned com, char* path, size_t size);

// The program's own folder: $XDG_CONFIG_HOME/rivoriri, or
// $HOME/.config/rivoriri. False when its path does not fit.
bool RivoririFolder(char* folder, size_t size);

// The port-map folder: the program's folder and "/ports". False when its path
// does not fit.
bool PortMapFolder(char* folder, size_t size);
