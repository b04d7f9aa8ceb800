// Character classes of the plain C locale: bytes 0x80 and above belong to
// none. The <cctype> functions are not used because plain char may be signed.
#pragma once

inline bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsPrintable(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x21 && u <= 0x7E;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
