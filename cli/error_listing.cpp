#include "cli/error_listing.h"

#include "document/buffers.h"
#include "document/char_class.h"
#include "document/error_span.h"
#include "document/scan.h"

namespace {

// One column per byte: control and non-ASCII bytes show as "?".
char Shown(char c) { return (c == '\t' || c == ' ' || IsPrintable(c)) ? c : '?'; }

}  // namespace

void PrintDocumentError(FILE* out, const LoadedDocument& document) {
  const char* text = document.text;
  const TextSpan span = SelectErrorSpan(text, document.length, iErrorIx, iWholeLine);
  const int lineStart = static_cast<int>(Backup2BOL(text, text + span.start) - text);
  int lineNumber = 1;
  for (int k = 0; k < lineStart; ++k) lineNumber += text[k] == '\n';
  int lineEnd = lineStart;
  while (lineEnd < document.length && text[lineEnd] != '\n') ++lineEnd;

  std::fprintf(out, "%s:%d:%d: %s\n", document.name, lineNumber, span.start - lineStart + 1, cErrorMessage);
  for (int k = lineStart; k < lineEnd; ++k) std::fputc(Shown(text[k]), out);
  std::fputc('\n', out);
  // Tabs are repeated in the marker line so that it lines up.
  for (int k = lineStart; k < span.start; ++k) std::fputc(text[k] == '\t' ? '\t' : ' ', out);
  std::fputc('^', out);
  for (int k = span.start + 1; k < span.end && k < lineEnd; ++k) std::fputc('~', out);
  std::fputc('\n', out);
}
