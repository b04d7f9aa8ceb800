#include "link/report.h"

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<FILE*> gDiagStream{nullptr};
std::atomic<DiagHook> gDiagHook{nullptr};

std::atomic<LinkMessageBoxHook> gBoxHook{PrintLinkMessageBox};

}  // namespace

void Diag(const char* format, ...) {
  FILE* stream = gDiagStream.load();
  if (stream == nullptr) stream = stdout;
  if (DiagHook hook = gDiagHook.load()) hook(stream);
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
  std::fflush(stream);
}

void SetDiagStream(FILE* stream) { gDiagStream = stream; }

void SetDiagHook(DiagHook hook) { gDiagHook = hook; }

void LinkMessageBox(const char* text, const char* caption, BoxIcon icon) { gBoxHook.load()(text, caption, icon); }

void SetLinkMessageBoxHook(LinkMessageBoxHook hook) { gBoxHook = hook != nullptr ? hook : PrintLinkMessageBox; }

void PrintLinkMessageBox(const char* text, const char* caption, BoxIcon) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}
