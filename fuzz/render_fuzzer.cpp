// The renderer on arbitrary record images, as a download renders what the
// tuner sent: the settings, five tunings and five temperaments. The text must
// stay in cEditBuff, and checking it as the editor would must not fail badly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/buffers.h"
#include "document/check_buffer.h"
#include "document/walk.h"
#include "fuzz/fuzz_input.h"
#include "link/render.h"

namespace {

struct Images {
  SettingsUnion settings;
  TuningUnion tunings[5];
  TemprUnion temperaments[5];
};

char gLines[kEditBuffSize];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Images images;
  std::memset(&images, 0, sizeof images);
  std::memcpy(&images, data, size < sizeof images ? size : sizeof images);

  RenderSettings(images.settings);
  for (int mode = 1; mode <= 5; ++mode) RenderTuning(mode, images.tunings[mode - 1]);
  for (int mode = 1; mode <= 5; ++mode) RenderTemperament(mode, images.temperaments[mode - 1]);
  const int length = static_cast<int>(strnlen(cEditBuff, kEditBuffSize));
  Require(length < kEditBuffSize, "the rendered text is terminated in cEditBuff");

  // The window shows the text with editor line breaks; Upload checks it again.
  const int lines = ConvertLineBreaks(cEditBuff, length, gLines, kEditBuffSize);
  Require(lines >= 0, "the rendered text fits the editor");
  if (FillCheckBuffer(gLines) == 0 && WalkDocument(nullptr, nullptr) != 0) RequireErrorReport(1, lines + 2);
  return 0;
}
