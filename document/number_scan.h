// Number conversions for document values. Like the C library's formatted scan
// they skip leading whitespace, take an optional sign and the longest numeric
// prefix ("440HZ" gives 440), but they never depend on the process locale,
// never wrap around and never yield NaN.
#pragma once

#include <cstdint>

// Decimal number such as "+15.6", "440.0000" or "1e2".
bool ScanDouble(const char* text, double* value);
bool ScanFloat(const char* text, float* value);
// Decimal integer; values beyond the int range saturate, so they stay out of any
// range a caller checks.
bool ScanInteger(const char* text, int* value);

enum class CentsScan { Good, NotANumber, OutOfRange };
// Cents offset -50.0..+50.0 into tenths of a cent, rounded half away from zero.
CentsScan ScanCents(const char* text, int16_t* tenths);
