// Section parsers. text is a section in cSingle form: a sentinel line feed,
// the upper-cased section text, a NUL. 0 means good; otherwise the failure code
// with cErrorMessage, iErrorIx (counted from text) and iWholeLine set.
#pragma once

#include "document/records.h"

int ParseSettings(const char* text, SETTINGS* settings);
int ParseTuning(const char* text, OPEN_TUNING* tuning);
int ParseTemperament(const char* text, TEMPERAMENT* temperament);

// One string's value ("E4 +0.0"): 1 when good, else 0 with iErrorIx relative
// to value.
int ParseNote(const char* value, NOTE* note);
