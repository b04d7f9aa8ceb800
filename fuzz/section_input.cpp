#include "fuzz/section_input.h"

#include "document/scan.h"
#include "fuzz/fuzz_input.h"

int FillSection(const uint8_t* data, size_t size) {
  cSingle[0] = '\n';
  const int length = CopyText(data, size, cSingle + 1, kSingleSize - 1);
  Case2upper(cSingle);
  return length;
}
