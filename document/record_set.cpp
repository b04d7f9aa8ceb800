#include "document/record_set.h"

// The walk hands over mode digits '1'..'5' only.
int RecordSet::Settings(const SettingsUnion& image) {
  settings = image;
  hasSettings = true;
  return 0;
}

int RecordSet::Tuning(char cMode, const TuningUnion& image) {
  tunings[cMode - '1'] = image;
  hasTuning[cMode - '1'] = true;
  return 0;
}

int RecordSet::Temperament(char cMode, const TemprUnion& image) {
  temperaments[cMode - '1'] = image;
  hasTemperament[cMode - '1'] = true;
  return 0;
}
