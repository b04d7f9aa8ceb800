#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/records.h"
#include "document/tables.h"

#include "print_case.h"

namespace {

std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return {p, p + size};
}

TEST(Records, Set2DefaultBytes) {
  SettingsUnion image{};
  image.settings.Set2Default();
  EXPECT_EQ(Bytes(image.bytes, sizeof image.bytes),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0x80, 0x7B, 0x40, 0, 0, 0x54, 0x6F, 0x6F, 0x6F, 0x6F, 0x6F, 0, 0,
                                  0, 0, 0, 0, 0, 0}));
}

TEST(Records, ClearedTuningAndTemperamentTransmitDefaults) {
  TuningUnion tuning{};
  tuning.tuning.Clear();
  EXPECT_EQ(Bytes(tuning.bytes + 1, 16 - 1),
            (std::vector<uint8_t>{'N', 'O', 'N', 'A', 'M', 'E', 0, 0, 0, 0x14, 0, 0, 0, 0, 0}));
  for (const NOTE& note : tuning.tuning.Strings) EXPECT_EQ(note.cNote, kEmptyNote);

  TemprUnion temperament{};
  temperament.temperament.Clear();
  EXPECT_STREQ(temperament.temperament.cName, "NONAME");
  EXPECT_EQ(Bytes(temperament.bytes + 34, 6), (std::vector<uint8_t>{0x14, 0, 0, 0, 0, 0}));
  for (int16_t offset : temperament.temperament.sOffset) EXPECT_EQ(offset, 0);
}

TEST(Records, NegativeOffsetIsLittleEndian) {
  TemprUnion image{};
  image.temperament.sOffset[0] = -500;
  EXPECT_EQ(Bytes(image.bytes + 40, 2), (std::vector<uint8_t>{0x0C, 0xFE}));
}

struct StringsCase {
  const char* given;  // '1' where a string is set, '.' where empty
  int result;
  int numStrings;  // -1: unchanged
};

void PrintTo(const StringsCase& c, std::ostream* os) {
  PrintCaseText(c.given, os);
}

class SetNumStrings : public testing::TestWithParam<StringsCase> {};

TEST_P(SetNumStrings, CountsAndNormalises) {
  const StringsCase& c = GetParam();
  OPEN_TUNING tuning{};
  tuning.Clear();
  tuning.cNumStrings = 77;
  for (int k = 0; k < 9; ++k) {
    if (c.given[k] == '1') tuning.Strings[k] = NOTE{4, 2, -3};
  }
  const OPEN_TUNING before = tuning;
  EXPECT_EQ(tuning.SetNumStrings(), c.result);
  if (c.numStrings < 0) {
    EXPECT_EQ(std::memcmp(&before, &tuning, sizeof tuning), 0) << "a gap changes nothing";
    return;
  }
  EXPECT_EQ(tuning.cNumStrings, c.numStrings);
  for (int k = c.numStrings; k < 9; ++k) {
    EXPECT_EQ(tuning.Strings[k].cNote, 0);
    EXPECT_EQ(tuning.Strings[k].cOctave, 0);
    EXPECT_EQ(tuning.Strings[k].sCents, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SetNumStrings,
                         testing::Values(StringsCase{"111111...", 6, 6}, StringsCase{"111111111", 9, 9},
                                         StringsCase{"11.1.....", 0, -1}, StringsCase{".........", 0, 0},
                                         StringsCase{".11......", 0, -1}, StringsCase{"1........", 1, 1}));

TEST(Tables, KeywordListOrderAndNoteNamesWidth) {
  EXPECT_STREQ(KeywordList[0], "A4DEFAULT");
  EXPECT_STREQ(KeywordList[7], "PASSTHROUGH_MODE");
  EXPECT_STREQ(KeywordList[12], "1");
  EXPECT_STREQ(KeywordList[32], "B");
  for (int k = 0; k < 12; ++k) EXPECT_EQ(std::strlen(cNoteList2[k]) + std::strlen(cSpaces[k]), 2u) << k;
  EXPECT_STREQ(cModeNamesColon[5], "CST3:");
}

}  // namespace
