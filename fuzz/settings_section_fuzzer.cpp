// The settings section parser on an arbitrary section text.
#include <cstddef>
#include <cstdint>

#include "document/parsers.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/section_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int length = FillSection(data, size);
  SETTINGS settings;
  settings.Set2Default();
  if (ParseSettings(cSingle, &settings) == 0) RequireGoodSettings(settings);
  else RequireErrorReport(0, length + 1);
  return 0;
}
