// Downloaded records as tuner document text in cEditBuff, in the grammar the
// parsers read back.
#pragma once

#include "document/records.h"

// Starts the text at the beginning of cEditBuff.
void RenderSettings(const SettingsUnion& image);
// Append to the text; cMode is the mode number 1..5.
void RenderTuning(int cMode, const TuningUnion& image);
void RenderTemperament(int cMode, const TemprUnion& image);
