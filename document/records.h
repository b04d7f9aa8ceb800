// The tuner's records. Their layout is the payload of the serial protocol, so
// every offset is fixed and checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

struct SETTINGS {
  double dA4Default;      // hertz
  int16_t sTranspose;     // -9..+9
  char cModeType[6];      // per mode number: 'T' temperament, 'o' open tuning
  int8_t cPassthrough;    // 0 or 1
  int8_t cStayOn;         // 0 or 1
  uint8_t cPadding[6];

  void Set2Default();
};

struct NOTE {
  int8_t cNote;    // pitch class 0..11; 12 marks an empty slot while parsing
  int8_t cOctave;  // 0..7
  int16_t sCents;  // tenths of a cent, -500..+500
};

// A tuning or temperament stores 20 as "default transposition" and 0.0 as
// "default A4".
constexpr int16_t kTransposeDefault = 20;
constexpr int8_t kEmptyNote = 12;

struct OPEN_TUNING {
  int8_t cNumStrings;
  char cName[9];
  int16_t sTranspose;
  float fA4;
  NOTE Strings[9];

  void Clear();
  int SetNumStrings();
};

struct TEMPERAMENT {
  char cName[34];
  int16_t sTranspose;
  float fA4;
  int16_t sOffset[12];

  void Clear();
};

union SettingsUnion {
  SETTINGS settings;
  uint8_t bytes[sizeof(SETTINGS)];
};

union TuningUnion {
  OPEN_TUNING tuning;
  uint8_t bytes[sizeof(OPEN_TUNING)];
};

union TemprUnion {
  TEMPERAMENT temperament;
  uint8_t bytes[sizeof(TEMPERAMENT)];
};

static_assert(sizeof(SETTINGS) == 24);
static_assert(offsetof(SETTINGS, sTranspose) == 8);
static_assert(offsetof(SETTINGS, cModeType) == 10);
static_assert(offsetof(SETTINGS, cPassthrough) == 16);
static_assert(offsetof(SETTINGS, cStayOn) == 17);
static_assert(sizeof(NOTE) == 4);
static_assert(sizeof(OPEN_TUNING) == 52);
static_assert(offsetof(OPEN_TUNING, cName) == 1);
static_assert(offsetof(OPEN_TUNING, sTranspose) == 10);
static_assert(offsetof(OPEN_TUNING, fA4) == 12);
static_assert(offsetof(OPEN_TUNING, Strings) == 16);
static_assert(sizeof(TEMPERAMENT) == 64);
static_assert(offsetof(TEMPERAMENT, sTranspose) == 34);
static_assert(offsetof(TEMPERAMENT, fA4) == 36);
static_assert(offsetof(TEMPERAMENT, sOffset) == 40);
static_assert(sizeof(SettingsUnion) == 24 && sizeof(TuningUnion) == 52 && sizeof(TemprUnion) == 64);
