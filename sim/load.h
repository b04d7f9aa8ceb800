#pragma once

#include "sim/tuner.h"

// Parses a tuner document into the tuner's records; false when it does not check.
bool LoadRecords(const char* text, SimTuner* tuner);
