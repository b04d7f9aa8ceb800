#include "document/records.h"

#include <cstring>

void SETTINGS::Set2Default() {
  dA4Default = 440.0;
  sTranspose = 0;
  std::memcpy(cModeType, "Tooooo", sizeof(cModeType));
  cPassthrough = 0;
  cStayOn = 0;
}

void OPEN_TUNING::Clear() {
  fA4 = 0.0f;
  sTranspose = kTransposeDefault;
  std::memcpy(cName, "NONAME", 7);
  for (NOTE& note : Strings) note = NOTE{kEmptyNote, 0, 0};
}

int OPEN_TUNING::SetNumStrings() {
  int first = 0;
  while (first < 9 && Strings[first].cNote != kEmptyNote) ++first;
  for (int k = first + 1; k < 9; ++k) {
    if (Strings[k].cNote != kEmptyNote) return 0;  // a gap between strings
  }
  cNumStrings = static_cast<int8_t>(first);
  for (NOTE& note : Strings) {
    if (note.cNote == kEmptyNote) note.cNote = 0;  // empty slots travel as {0, 0, 0}
  }
  return first;
}

void TEMPERAMENT::Clear() {
  fA4 = 0.0f;
  sTranspose = kTransposeDefault;
  std::memcpy(cName, "NONAME", 7);
  for (int16_t& offset : sOffset) offset = 0;
}
