#include "tests/link/wire_log.h"

#include <fstream>

std::vector<uint8_t> HostBytes(const std::string& logPath) {
  std::vector<uint8_t> bytes;
  std::ifstream log(logPath);
  std::string direction;
  unsigned value = 0;
  while (log >> direction >> std::hex >> value) {
    if (direction == ">") bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}
