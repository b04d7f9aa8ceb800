// The document walk: upper-case cEditBuff, check its keywords, then parse all
// settings sections, all open-tuning sections and all temperament sections, each
// group in text order. A hook receives every parsed record; without one the
// walk only checks.
#pragma once

#include "document/records.h"

enum class SectionKind { Settings, OpenTuning, Temperament };

class WalkHook {
 public:
  virtual ~WalkHook() = default;
  // Called as each section is reached, before anything in it is examined.
  virtual void SectionStart(SectionKind) {}
  // Called once after the last open-tuning section (also when there is none).
  virtual void TuningsDone() {}
  // Called when a section parser refuses its section; cMode is the mode digit
  // '1'..'5', or 0 for a settings section.
  virtual void ParseFailed(SectionKind, char /*cMode*/) {}
  // Receives each good record. A non-zero result ends the walk with that result.
  virtual int Settings(const SettingsUnion&) { return 0; }
  virtual int Tuning(char /*cMode*/, const TuningUnion&) { return 0; }
  virtual int Temperament(char /*cMode*/, const TemprUnion&) { return 0; }
};

// Sections whose records were parsed and accepted, per kind.
struct WalkCounts {
  int settings = 0;
  int tunings = 0;
  int temperaments = 0;
};

// 0 when the document is good (and every record was accepted by the hook),
// 1 on a document error with cErrorMessage, iErrorIx and iWholeLine set, or
// the first non-zero result of a hook. counts may be null.
int WalkDocument(WalkHook* hook, WalkCounts* counts);
