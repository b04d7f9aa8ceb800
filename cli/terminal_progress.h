// The upload's progress as a bar on standard error, when that is a terminal.
#pragma once

#include "link/upload.h"

class TerminalProgress : public ProgressSink {
 public:
  TerminalProgress();
  ~TerminalProgress() override;
  // Moves like the editor's bar: 50 sets it to 50, any other value adds 10.
  void ReportProgress(int value) override;

 private:
  void Draw() const;
  bool shown_;
  int value_ = 0;
};
