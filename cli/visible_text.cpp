#include "cli/visible_text.h"

#include "document/text_encoding.h"

namespace {

char32_t Shown(char32_t c) {
  return c == '\t' || c == '\n' || (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) ? c : U'?';
}

void PutCharacter(FILE* out, char32_t c) {
  char bytes[4];
  int size = 0;
  int badIndex = 0;
  if (EncodeDocumentFile(&c, 1, TextEncoding::Utf8, bytes, sizeof bytes, &size, &badIndex) != EncodeResult::Good) {
    std::fputc('?', out);
    return;
  }
  std::fwrite(bytes, 1, static_cast<size_t>(size), out);
}

}  // namespace

void PutVisible(FILE* out, const char32_t* text, int length) {
  for (int k = 0; k < length; ++k) PutCharacter(out, Shown(text[k]));
}
