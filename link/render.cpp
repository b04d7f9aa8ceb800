#include "link/render.h"

#include <cstdarg>
#include <cstdio>

#include "document/buffers.h"
#include "document/tables.h"

namespace {

int gLength = 0;

// Appends to cEditBuff, cutting rather than overrunning it.
[[gnu::format(printf, 1, 2)]] void Append(const char* format, ...) {
  if (gLength >= kEditBuffSize - 1) return;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(cEditBuff + gLength, kEditBuffSize - gLength, format, args);
  va_end(args);
  if (n > 0) gLength = n < kEditBuffSize - gLength ? gLength + n : kEditBuffSize - 1;
}

// A received image may hold values the parsers never produce: indexes are
// bounded and names never read past their field.
const char* ModeName(int mode) { return mode >= 1 && mode < kModeCount ? cModeNames[mode] : "?"; }
const char* NoteName(int note) { return note >= 0 && note < 12 ? cNoteList2[note] : "?"; }
const char* NoteSpace(int note) { return note >= 0 && note < 12 ? cSpaces[note] : " "; }

void AppendHeader(const char* kind, int mode, const char* name, int nameSize) {
  Append("\r\n--------%s--------\r\n\r\n", kind);
  Append("Mode: %s\r\n", ModeName(mode));
  Append("Name: %.*s\r\n", nameSize, name);
}

void AppendDefaults(float fA4, int16_t sTranspose) {
  if (fA4 == 0.0f) {
    Append("A4: %s\r\n", "default");
  } else {
    Append("A4: %.4f\r\n", static_cast<double>(fA4));
  }
  if (sTranspose == kTransposeDefault) {
    Append("Transpose: %s\r\n\r\n", "default");
  } else {
    Append("Transpose: %d\r\n\r\n", sTranspose);
  }
}

const char* ModeType(char type) { return type == 'o' ? "OpenTuning" : "Temperament"; }

}  // namespace

void RenderSettings(const SettingsUnion& image) {
  const SETTINGS& s = image.settings;
  gLength = 0;
  cEditBuff[0] = 0;
  Append("\r\n-----SETTINGS-----\r\n\r\n");
  Append("A4Default: %.4lf\r\n", s.dA4Default);
  Append("Transpose: %d\r\n", s.sTranspose);
  Append("\r\nGUIT: %s\r\n", ModeType(s.cModeType[1]));
  Append("BASS: %s\r\n", ModeType(s.cModeType[2]));
  Append("CST1: %s\r\n", ModeType(s.cModeType[3]));
  Append("CST2: %s\r\n", ModeType(s.cModeType[4]));
  Append("CST3: %s\r\n", ModeType(s.cModeType[5]));
  Append("\r\nPASSTHROUGH_MODE: %d\r\n", s.cPassthrough);
  Append("STAY_ON: %d\r\n", s.cStayOn);
  Append("\r\n--------end--------\r\n\r\n");
}

void RenderTuning(int cMode, const TuningUnion& image) {
  const OPEN_TUNING& t = image.tuning;
  AppendHeader("OpenTuning", cMode, t.cName, sizeof t.cName);
  AppendDefaults(t.fA4, t.sTranspose);
  const int strings = t.cNumStrings < 9 ? t.cNumStrings : 9;
  for (int i = 0; i < strings; ++i) {
    const NOTE& note = t.Strings[i];
    Append("%d:  %s%d %s%+6.1f\r\n", i + 1, NoteName(note.cNote), note.cOctave, NoteSpace(note.cNote),
           note.sCents / 10.0);
  }
  Append("\r\n--------end--------\r\n\r\n");
}

void RenderTemperament(int cMode, const TemprUnion& image) {
  const TEMPERAMENT& t = image.temperament;
  AppendHeader("Temperament", cMode, t.cName, sizeof t.cName);
  AppendDefaults(t.fA4, t.sTranspose);
  for (int k = 0; k < 12; ++k) Append("%s: %s%+6.1f\r\n", cNoteList2[k], cSpaces[k], t.sOffset[k] / 10.0);
  Append("\r\n--------end--------\r\n\r\n");
}
