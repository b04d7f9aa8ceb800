#include "cli/load_document.h"

#include <cstdio>
#include <cstring>

#include "app/builtin_documents.h"
#include "cli/commands.h"
#include "document/check_buffer.h"

namespace {

char cFileBytes[kDocumentFileMax + 1];

}  // namespace

int LoadDocument(const char* path, LoadedDocument* document) {
  document->name = path;
  document->text[0] = '\0';
  document->length = 0;
  int length = 0;
  int osError = 0;
  switch (ReadDocumentFile(std::strcmp(path, "-") == 0 ? "/dev/stdin" : path, cFileBytes, &length, &osError)) {
    case FileRead::Good:
      break;
    case FileRead::TooBig:
      std::fprintf(stderr, "%s: File too big. Max is 32,000 bytes.\n", path);
      return kExitDataError;
    case FileRead::CannotOpen:
      std::fprintf(stderr, "%s: cannot open the file: %s\n", path, std::strerror(osError));
      return kExitNoInput;
    case FileRead::CannotRead:
      std::fprintf(stderr, "%s: cannot read the file: %s\n", path, std::strerror(osError));
      return kExitNoInput;
  }
  // Line breaks only ever shrink, so the text always fits.
  document->length = ConvertLineBreaks(cFileBytes, length, document->text, sizeof document->text);
  FillCheckBuffer(document->text);
  return 0;
}

void LoadBuiltin(const BuiltinDocument& builtin, LoadedDocument* document) {
  document->name = builtin.name;
  document->length = ConvertLineBreaks(builtin.text, builtin.length, document->text, sizeof document->text);
  FillCheckBuffer(document->text);
}
