#include "sim/load.h"

#include "document/check_buffer.h"
#include "document/walk.h"

namespace {

class StoreRecords : public WalkHook {
 public:
  explicit StoreRecords(SimTuner* tuner) : tuner_(tuner) {}
  int Settings(const SettingsUnion& image) override {
    tuner_->settings = image;
    return 0;
  }
  int Tuning(char cMode, const TuningUnion& image) override {
    tuner_->tunings[cMode - '1'] = image;
    return 0;
  }
  int Temperament(char cMode, const TemprUnion& image) override {
    tuner_->temperaments[cMode - '1'] = image;
    return 0;
  }

 private:
  SimTuner* tuner_;
};

}  // namespace

bool LoadRecords(const char* text, SimTuner* tuner) {
  if (FillCheckBuffer(text) != 0) return false;
  StoreRecords store(tuner);
  return WalkDocument(&store, nullptr) == 0;
}
