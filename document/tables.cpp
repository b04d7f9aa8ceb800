#include "document/tables.h"

const char cModeNames[kModeCount][5] = {"CHRM", "GUIT", "BASS", "CST1", "CST2", "CST3"};
const char cModeNamesColon[kModeCount][6] = {"CHRM:", "GUIT:", "BASS:", "CST1:", "CST2:", "CST3:"};
const char cNoteList2[12][3] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char cSpaces[12][2] = {" ", "", " ", "", " ", " ", "", " ", "", " ", "", " "};
const char KeywordList[33][17] = {
    "A4DEFAULT", "TRANSPOSE", "GUIT", "BASS", "CST1", "CST2", "CST3", "PASSTHROUGH_MODE",
    "STAY_ON",   "NAME",      "MODE", "A4",   "1",    "2",    "3",    "4",
    "5",         "6",         "7",    "8",    "9",    "C",    "C#",   "D",
    "D#",        "E",         "F",    "F#",   "G",    "G#",   "A",    "A#",
    "B"};
