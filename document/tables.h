// Constant tables shared by the parsers and the renderer.
#pragma once

constexpr int kModeCount = 6;  // mode 0 is the fixed CHRM mode, 1..5 the user modes

extern const char cModeNames[kModeCount][5];
extern const char cModeNamesColon[kModeCount][6];
extern const char cNoteList2[12][3];
extern const char cSpaces[12][2];
extern const char KeywordList[33][17];
