#include "core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

// The value's decimal digits: `digits` holds 18 significant digits without the point, the
// value being 0.d1d2... × 10^exponent. Zero gives no digits.
struct DecimalDigits {
  bool negative = false;
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

DecimalDigits ToDigits(double value) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (value == 0.0) return d;
  char buf[40];
  // 17 digits after the point in scientific form: 18 significant digits, correctly rounded.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
  const char* p = buf;
  const char* end = res.ptr;
  while (p < end && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    ++p;
  }
  int exp10 = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
  d.exponent = exp10 + 1;
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// Rounds the digits half away from zero so that at most `keep` of them remain (keep may be
// zero or negative: then the value rounds to 0 or to one unit at the first kept position).
void RoundDigits(DecimalDigits& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      d.exponent += 1;
      return;
    }
    d.digits[i] += 1;
    d.count = i + 1;
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

}  // namespace

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The common case without the digit string: the value scaled to its last decimal. Gives up
// (nullptr) when the value is too large or lies so near a half that the rounding must be
// decided on its 18 digits (the scaling is off by at most 2e-16 of the value, the 18-digit
// text by 1e-17 of it).
char* FormatFixedFast(char* out, double value, int decimals, char decimalSeparator) {
  static constexpr double kScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6) return nullptr;
  // A whole value without decimals, as counts are: its digits at once, the sign only before
  // digits other than zero (a negative zero is "0"), far below where a half could need deciding.
  if (decimals == 0 && std::fabs(value) < 1e14) {
    const auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value) return std::to_chars(out, out + kFixedFastMax, whole).ptr;
  }
  const double scaled = std::fabs(value) * kScale[decimals];
  if (!(scaled < 1e15)) return nullptr;
  uint64_t units = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(units);
  if (std::fabs(fraction - 0.5) <= scaled * 1e-15 + 1e-12) return nullptr;
  if (fraction > 0.5) ++units;
  // The digits from the last decimal backwards, the point among them: at least one digit
  // before the point. Every value in a data file passes here, so no digit string in between.
  // The digits end at the middle of the buffer, so that a copy of kFixedFastMax bytes from
  // their first stays inside it.
  char text[2 * kFixedFastMax];
  char* const end = text + kFixedFastMax;
  char* q = end;
  const bool negative = units != 0 && std::signbit(value);
  // Two digits at a time: the decimals first (exactly `decimals` of them), then the whole part.
  static constexpr uint64_t kPower[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  uint64_t whole = units / kPower[decimals];
  uint64_t decimalDigits = units % kPower[decimals];
  const auto pair = [&q](uint64_t twoDigits) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * twoDigits, 2);
  };
  int k = decimals;
  for (; k >= 2; k -= 2, decimalDigits /= 100) pair(decimalDigits % 100);
  if (k == 1) *--q = static_cast<char>('0' + decimalDigits);
  if (decimals > 0) *--q = decimalSeparator;
  for (; whole >= 100; whole /= 100) pair(whole % 100);
  if (whole >= 10)
    pair(whole);
  else
    *--q = static_cast<char>('0' + whole);
  if (negative) *--q = '-';
  // One copy of a fixed size: `out` has room for kFixedFastMax characters, and those past the
  // value's end are the caller's to overwrite.
  std::memcpy(out, q, kFixedFastMax);
  return out + (end - q);
}

int ClampDecimals(int decimals) { return decimals < 0 ? 0 : decimals > 6 ? 6 : decimals; }

void AppendFixed(std::string& out, double value, int decimals, char decimalSeparator) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    return;
  }
  char fast[kFixedFastMax];
  if (const char* end = FormatFixedFast(fast, value, decimals, decimalSeparator)) {
    out.append(fast, static_cast<size_t>(end - fast));
    return;
  }
  DecimalDigits d = ToDigits(value);
  if (d.count > 0) RoundDigits(d, d.exponent + decimals);
  if (d.negative && d.count > 0) out += '-';
  // Integer part.
  if (d.count == 0 || d.exponent <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) out += i < d.count ? d.digits[i] : '0';
  }
  if (decimals == 0) return;
  out += decimalSeparator;
  for (int k = 0; k < decimals; ++k) {
    const int i = d.exponent + k;  // index of the digit at decimal place k+1
    out += (d.count > 0 && i >= 0 && i < d.count) ? d.digits[i] : '0';
  }
}

}  // namespace velmora
