#include "cli/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

#include "link/report.h"

namespace {

constexpr int kStep = 10;
constexpr int kWidth = 20;

bool gLineOpen = false;  // the bar is on the terminal and its line not ended

// A diagnostic line that reaches the terminal starts on a line of its own; the
// bar is drawn again below it at the next step.
void EndLineBeforeDiag(FILE* stream) {
  if (gLineOpen && isatty(fileno(stream)) == 1) {
    std::fputc('\n', stderr);
    gLineOpen = false;
  }
}

}  // namespace

TerminalProgress::TerminalProgress() : shown_(isatty(STDERR_FILENO) == 1) {
  if (shown_) SetDiagHook(EndLineBeforeDiag);
}

TerminalProgress::~TerminalProgress() {
  if (shown_) SetDiagHook(nullptr);
  if (shown_ && value_ > 0) {
    value_ = 100;
    Draw();
    std::fputc('\n', stderr);
    gLineOpen = false;
  }
}

void TerminalProgress::ReportProgress(int value) {
  value_ = value == 50 ? 50 : value_ + kStep;
  if (value_ > 100) value_ = 100;
  if (shown_) Draw();
}

void TerminalProgress::Draw() const {
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < value_ * kWidth / 100 ? '#' : '.';
  bar[kWidth] = 0;
  std::fprintf(stderr, "\rUploading [%s] %3d%%", bar, value_);
  std::fflush(stderr);
  gLineOpen = true;
}
