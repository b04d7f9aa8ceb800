#include "document/walk.h"

#include <cstring>

#include "document/buffers.h"
#include "document/error_report.h"
#include "document/keywords.h"
#include "document/parsers.h"
#include "document/scan.h"
#include "document/section_values.h"
#include "document/tables.h"

namespace {

struct SectionRules {
  SectionKind kind;
  const char* header;
  const char* noEnd;
  const char* headerBeforeEnd;
  const char* noMode;
  const char* blankMode;
  const char* badMode;
};

const SectionRules kSettingsRules = {SectionKind::Settings,
                                     "-SETTINGS-",
                                     "Error in input file. Settings has no -end- statement. 1",
                                     "Error in input file. Settings has no -end- statement. 2",
                                     nullptr,
                                     nullptr,
                                     nullptr};
const SectionRules kTuningRules = {SectionKind::OpenTuning,
                                   "-OPENTUNING-",
                                   "Error in input file. OpenTuning has no -end- statement. 1",
                                   "Error in input file. OpenTuning has no -end- statement. 2",
                                   "No mode was specified. 4",
                                   "No mode was specified. 3.5",
                                   "Invalid mode specified. 3"};
const SectionRules kTemperamentRules = {SectionKind::Temperament,
                                        "-TEMPERAMENT-",
                                        "Error in input file. Temperament has no -end- statement. 5",
                                        "Error in input file. Temperament -end- statement. 6",
                                        "No mode was specified. 8",
                                        "No mode was specified. 7.5",
                                        "Invalid mode specified. 7"};

// cSingle holds a sentinel line feed, the section and a NUL.
constexpr int kMaxSectionLength = kSingleSize - 2;

// The mode digit '1'..'5' from the section's "MODE:" line, or 0 with the error
// report set (positions counted in cSingle).
char FindMode(const SectionRules& rules) {
  const char* value = nullptr;
  if (FindValue(cSingle, "MODE:", 1, rules.blankMode, &value)) return 0;
  if (!value) {
    ReportError(1, 0, 1, rules.noMode);
    return 0;
  }
  for (int mode = 1; mode < kModeCount; ++mode) {
    if (compare2(cModeNames[mode], value)) return static_cast<char>('0' + mode);
  }
  ReportError(1, PositionIn(cSingle, value), 0, rules.badMode);
  return 0;
}

// Parses cSingle into a fresh record (bytes no parser sets stay zero) and
// hands it on. *refused tells a parser failure (error report in cSingle
// positions) from the hook's own result.
int ParseAndHand(SectionKind kind, char mode, WalkHook* hook, bool* refused) {
  switch (kind) {
    case SectionKind::Settings: {
      SettingsUnion record{};
      record.settings.Set2Default();
      *refused = ParseSettings(cSingle, &record.settings) != 0;
      return *refused ? 1 : hook ? hook->Settings(record) : 0;
    }
    case SectionKind::OpenTuning: {
      TuningUnion record{};
      record.tuning.Clear();
      *refused = ParseTuning(cSingle, &record.tuning) != 0;
      return *refused ? 1 : hook ? hook->Tuning(mode, record) : 0;
    }
    case SectionKind::Temperament: {
      TemprUnion record{};
      record.temperament.Clear();
      *refused = ParseTemperament(cSingle, &record.temperament) != 0;
      return *refused ? 1 : hook ? hook->Temperament(mode, record) : 0;
    }
  }
  return 0;
}

// One section whose text starts at start. On success *next is where the next
// header is searched from.
int WalkSection(const SectionRules& rules, const char* start, WalkHook* hook, const char** next) {
  const int section = static_cast<int>(start - cEditBuff);  // index of the section's first byte
  const char* end = FindText("-END-", start, nullptr);
  if (!end) return ReportError(1, section, 1, rules.noEnd);
  // Only headers in front of the "-END-" matter, so the search stops there.
  if (FindText("-OPENTUNING-", start, end) || FindText("-TEMPERAMENT-", start, end)) {
    return ReportError(1, section, 1, rules.headerBeforeEnd);
  }
  *next = GetParam("-END-", end);
  const long length = *next - start;
  if (length > kMaxSectionLength) {
    return ReportError(1, section, 1, "Error in input file. Section is too long. Max is 9,998 characters. 25");
  }
  cSingle[0] = '\n';
  std::memcpy(cSingle + 1, start, static_cast<size_t>(length));
  cSingle[length + 1] = '\0';

  char mode = 0;
  if (rules.kind != SectionKind::Settings) {
    mode = FindMode(rules);
    if (!mode) {
      iErrorIx += section;
      return 1;
    }
  }
  bool refused = false;
  const int rc = ParseAndHand(rules.kind, mode, hook, &refused);
  if (refused) {
    if (hook) hook->ParseFailed(rules.kind, mode);
    // Parser positions count from cSingle's sentinel, which stands for the
    // byte in front of the section.
    iErrorIx += section;
  }
  return rc;
}

int WalkSections(const SectionRules& rules, WalkHook* hook, int* count) {
  const char* from = cEditBuff;
  while (const char* start = GetParam(rules.header, from)) {
    if (hook) hook->SectionStart(rules.kind);
    if (int rc = WalkSection(rules, start, hook, &from)) return rc;
    ++*count;
  }
  return 0;
}

}  // namespace

int WalkDocument(WalkHook* hook, WalkCounts* counts) {
  WalkCounts local;
  if (!counts) counts = &local;
  *counts = WalkCounts{};
  cEditBuff[kEditBuffSize - 1] = '\0';
  Case2upper(cEditBuff);
  if (int rc = CheckKeywords()) return rc;
  if (int rc = WalkSections(kSettingsRules, hook, &counts->settings)) return rc;
  if (int rc = WalkSections(kTuningRules, hook, &counts->tunings)) return rc;
  if (hook) hook->TuningsDone();
  return WalkSections(kTemperamentRules, hook, &counts->temperaments);
}
