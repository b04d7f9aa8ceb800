// The simulated tuner's side of the protocol: bytes in, reply bytes out, and
// the eleven records it keeps.
#pragma once

#include <cstdint>
#include <string>

#include "document/records.h"

struct TunerIdentity {
  std::string project = "RV520_DFU";
  std::string serial = "0520261";
  std::string revision = "2.10.0";
  bool noisy = false;  // stray bytes between the identification pattern's own
};

// Misbehaviour on request, for tests. Byte numbers count host bytes from 1.
struct TunerFaults {
  long noEchoAfter = -1;       // stop answering after this host byte, until the host pauses
  long wrongEchoAt = -1;       // answer this host byte with another byte
  bool badChecksum = false;    // answer checksums with a wrong complement
  char shortKind = 0;          // 'S', 'O' or 'T': cut this record on download...
  char shortMode = 0;          // ...for this mode digit (0 for settings)...
  int shortCount = -1;         // ...after this many bytes
  int extraBytes = 0;          // surplus bytes after every record sent
  char corruptKind = 0;        // 'S', 'O' or 'T': store this record on upload...
  char corruptMode = 0;        // ...for this mode digit (0 for settings)...
  int corruptIndex = -1;       // ...with this byte (from 0) changed
  long strayBeforeAt = -1;     // put a stray byte before the reply to this host byte
  int garbage = 0;             // bytes of line noise before every identification reply
};

// After this long without a byte (the host's exchange time-out) the tuner
// drops a half-finished transaction and takes the next byte as a command.
constexpr long kAbandonMs = 500;

class SimTuner {
 public:
  SimTuner(TunerIdentity identity, TunerFaults faults);

  // Handles one byte from the host, arrived at nowMs on a monotonic clock,
  // and appends the reply to out.
  void Receive(uint8_t b, long nowMs, std::string& out);
  long HostBytes() const { return hostBytes_; }

  SettingsUnion settings{};
  TuningUnion tunings[5]{};
  TemprUnion temperaments[5]{};

 private:
  enum class State { Idle, WriteKind, WriteMode, WriteData, WriteChecksum, ReadKind, ReadMode };

  void Command(uint8_t b, std::string& out);
  void Answer(uint8_t b, std::string& out);
  void SendRecord(char kind, char mode, std::string& out);
  uint8_t* Record(char kind, char mode, int* size);
  std::string Identification() const;

  TunerIdentity identity_;
  TunerFaults faults_;
  State state_ = State::Idle;
  long hostBytes_ = 0;
  long lastByteMs_ = 0;
  int codeMatched_ = 0;
  char kind_ = 0;
  char mode_ = 0;
  uint8_t incoming_[64]{};
  int size_ = 0;
  int received_ = 0;
  uint32_t sum_ = 0;
};
