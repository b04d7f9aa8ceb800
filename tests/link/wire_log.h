// Reads the simulated tuner's byte log back as the host's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> HostBytes(const std::string& logPath);
