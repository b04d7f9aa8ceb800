#include "cli/error_listing.h"

#include "document/buffers.h"
#include "document/error_span.h"
#include "document/text_encoding.h"

namespace {

// Control characters, C1 included, show as "?" so that they cannot steer the terminal.
char32_t Shown(char32_t c) { return c == '\t' || (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) ? c : U'?'; }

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

void PrintDocumentError(FILE* out, const LoadedDocument& document) {
  const char32_t* text = document.text;
  const TextSpan span = SelectErrorSpan(text, document.length, iErrorIx, iWholeLine);
  int lineStart = span.start;
  while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
  int lineNumber = 1;
  for (int k = 0; k < lineStart; ++k) lineNumber += text[k] == '\n';
  int lineEnd = lineStart;
  while (lineEnd < document.length && text[lineEnd] != '\n') ++lineEnd;

  // One column per character.
  std::fprintf(out, "%s:%d:%d: %s\n", document.name, lineNumber, span.start - lineStart + 1, cErrorMessage);
  for (int k = lineStart; k < lineEnd; ++k) PutCharacter(out, Shown(text[k]));
  std::fputc('\n', out);
  // Tabs are repeated in the marker line so that it lines up.
  for (int k = lineStart; k < span.start; ++k) std::fputc(text[k] == '\t' ? '\t' : ' ', out);
  std::fputc('^', out);
  for (int k = span.start + 1; k < span.end && k < lineEnd; ++k) std::fputc('~', out);
  std::fputc('\n', out);
}
