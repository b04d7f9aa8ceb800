#include "document/error_span.h"

#include "document/char_class.h"
#include "document/scan.h"

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

TextSpan SelectErrorSpan(const char* text, int length, int errorIx, int wholeLine) {
  // errorIx is one plus the buffer index of the marked byte; the buffer holds
  // one blank in front of the text, so the marked byte is text[p - 1].
  const int p = Clamp(errorIx - 1, 0, length);
  if (wholeLine) {
    const int start = static_cast<int>(Backup2BOL(text, text + p) - text);
    int end = p;
    while (end < length && text[end] != '\n') ++end;
    return TextSpan{start, end};
  }
  int end = p;
  while (end < length && !IsSpace(text[end])) ++end;
  return TextSpan{p > 0 ? p - 1 : 0, end};
}
