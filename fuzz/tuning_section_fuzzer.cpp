// The open-tuning section parser on an arbitrary section text.
#include <cstddef>
#include <cstdint>

#include "document/parsers.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/section_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int length = FillSection(data, size);
  OPEN_TUNING tuning{};
  tuning.Clear();
  if (ParseTuning(cSingle, &tuning) == 0) RequireGoodTuning(tuning);
  else RequireErrorReport(0, length + 1);
  return 0;
}
