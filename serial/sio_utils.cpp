// Hexadecimal text, checksum byte and in-place string width conversion.
#include <cstdint>
#include <cstring>

#include "serial/sio.h"

int SioHexText(const unsigned char* data, int count, char* text, int textSize) {
  static const char kDigits[] = "0123456789abcdef";
  if (count < 1 || textSize <= 0) return 0;
  if (!data || !text || textSize < int64_t{3} * count) return SIO_BAD_ARG;
  // Written by hand: a formatted print would put its zero one past the text.
  for (int i = 0; i < count; ++i) {
    text[3 * i] = kDigits[data[i] >> 4];
    text[3 * i + 1] = kDigits[data[i] & 0xF];
    text[3 * i + 2] = ' ';
  }
  text[3 * count - 1] = '\0';
  return 3 * count - 1;
}

int SioCheckByte(const char* data, int count) {
  uint8_t sum = 0;
  for (int i = 0; data && i < count; ++i) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(data[i]));
  return static_cast<uint8_t>(-sum);
}

int SioNarrowString(char* buffer) {
  if (!buffer) return 0;
  for (int i = 0;; ++i) {
    buffer[i] = buffer[2 * i];
    if (buffer[i] == '\0') return i;
  }
}

int SioWidenString(char* buffer) {
  if (!buffer) return 0;
  int n = static_cast<int>(strlen(buffer));
  for (int i = n - 1; i >= 0; --i) {
    buffer[2 * i] = buffer[i];
    buffer[2 * i + 1] = '\0';
  }
  return n;
}
