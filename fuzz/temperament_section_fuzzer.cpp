// The temperament section parser on an arbitrary section text.
#include <cstddef>
#include <cstdint>

#include "document/parsers.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/section_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int length = FillSection(data, size);
  TEMPERAMENT temperament{};
  temperament.Clear();
  if (ParseTemperament(cSingle, &temperament) == 0) RequireGoodTemperament(temperament);
  else RequireErrorReport(0, length + 1);
  return 0;
}
