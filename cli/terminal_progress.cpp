#include "cli/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kStep = 10;
constexpr int kWidth = 20;

}  // namespace

TerminalProgress::TerminalProgress() : shown_(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
  if (shown_ && value_ > 0) {
    value_ = 100;
    Draw();
    std::fputc('\n', stderr);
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
}
