// Readable names for table cases in test listings: the case's text, escaped
// and shortened.
#pragma once

#include <ostream>
#include <string>

inline void PrintCaseText(const std::string& text, std::ostream* os) {
  std::string shown;
  for (char c : text.substr(0, 40)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (u < 0x20 || u >= 0x7F) {
      shown += '?';
    } else {
      shown += c;
    }
  }
  *os << '"' << shown << (text.size() > 40 ? "...\"" : "\"");
}
