// Shared test helpers: run a parser or the walk on a text.
#pragma once

#include <string>

#include "document/buffers.h"
#include "document/check_buffer.h"
#include "document/walk.h"

// A section as the walk hands it to a parser: sentinel line feed first.
inline std::string Section(const std::string& body) { return "\n" + body; }

// Position of needle's n-th occurrence (0-based) in haystack.
inline int PositionOf(const std::string& haystack, const std::string& needle, int n = 0) {
  size_t at = haystack.find(needle);
  while (n-- > 0 && at != std::string::npos) at = haystack.find(needle, at + 1);
  return static_cast<int>(at);
}

// Puts text behind the blank into cEditBuff and walks it without a hook.
inline int CheckText(const std::string& text, WalkCounts* counts = nullptr, WalkHook* hook = nullptr) {
  if (FillCheckBuffer(text.c_str()) != 0) return -1;
  return WalkDocument(hook, counts);
}
