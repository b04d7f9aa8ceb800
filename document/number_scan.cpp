#include "document/number_scan.h"

#include <charconv>
#include <climits>
#include <limits>
#include <cmath>

#include "document/char_class.h"

namespace {

// Skips whitespace and one sign; returns the first byte of the digits.
const char* SkipSign(const char* text, bool* negative) {
  while (IsSpace(*text)) ++text;
  *negative = (*text == '-');
  if (*text == '+' || *text == '-') ++text;
  return text;
}

bool IsNumberByte(char c) { return IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

template <typename Real>
bool ScanReal(const char* text, Real* value) {
  bool negative = false;
  const char* first = SkipSign(text, &negative);
  if (!IsDigit(*first) && *first != '.') return false;
  const char* last = first;
  while (IsNumberByte(*last)) ++last;
  Real result = 0;
  const std::from_chars_result r = std::from_chars(first, last, result, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    result = std::numeric_limits<Real>::infinity();  // outside every accepted range
  } else if (r.ec != std::errc() || std::isnan(result)) {
    return false;
  }
  *value = negative ? -result : result;
  return true;
}

}  // namespace

bool ScanDouble(const char* text, double* value) { return ScanReal(text, value); }

bool ScanFloat(const char* text, float* value) { return ScanReal(text, value); }

bool ScanInteger(const char* text, int* value) {
  bool negative = false;
  const char* p = SkipSign(text, &negative);
  if (!IsDigit(*p)) return false;
  long long magnitude = 0;
  for (; IsDigit(*p); ++p) {
    if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*p - '0');
  }
  if (magnitude > INT_MAX) magnitude = INT_MAX;
  *value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

CentsScan ScanCents(const char* text, int16_t* tenths) {
  double cents = 0.0;
  if (!ScanDouble(text, &cents)) return CentsScan::NotANumber;
  if (cents > 50.0 || cents < -50.0) return CentsScan::OutOfRange;
  const double scaled = cents * 10.0;
  *tenths = static_cast<int16_t>(scaled > 0 ? scaled + 0.5 : scaled - 0.5);
  return CentsScan::Good;
}
