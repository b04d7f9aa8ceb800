// The wire between host and simulated tuner: optional pacing at a baud rate,
// a turnaround delay, and a log of every byte in both directions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

class Line {
 public:
  // baud 0 means no pacing.
  Line(long baud, long latencyMs, FILE* log);

  // A byte from the host has fully arrived once its own byte time has passed.
  void Received(uint8_t b);
  // Writes a reply to the pty master, byte by byte at the line's pace.
  void Send(int master, const std::string& bytes);
  // From now on every reply byte waits ms milliseconds more: a tuner that has
  // become too slow.
  void SlowDown(long ms) { byteDelayMs_ = ms; }

 private:
  void WaitByteTime();

  long byteTimeNs_;
  long latencyMs_;
  long byteDelayMs_ = 0;
  FILE* log_;
  timespec next_{};  // when the line is free again
};
