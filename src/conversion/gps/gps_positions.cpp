/*
 * Turns the four bytes of a fix into raw counts, minutes of arc and text, and condenses up to
 * three fixes of one gain part into a single position. CompileGpsPart checks each fix's parity,
 * then lets ChooseId or ChoosePosition pick by the number of fixes and of valid ones. Two fixes
 * agree when their decoded values match, not their bytes. The agreement figure tells how well the
 * fixes supported the result.
 */
#include "conversion/gps/gps_positions.h"

#include <bit>
#include <cmath>
#include <vector>

#include "conversion/value_format.h"
#include "core/text_pad.h"

namespace velmora {
namespace {

// Bit 0 of each byte is a check bit and is dropped, leaving seven bits per byte. The global format
// also drops the top bit of the high byte, its hemisphere bit. Bytes 0x81 and 0x03 thus give 1 in
// the global format, but 64 * 128 + 1 = 8193 in the FPS formats.
int Raw(uint8_t hi, uint8_t lo, GpsFormat f) {
  const int high = f == GpsFormat::Global ? (hi & 0x7E) >> 1 : hi >> 1;
  return high * 128 + (lo >> 1);
}

// Minutes of arc of a raw latitude (longitude: twice the span).
double Minutes(int raw, GpsFormat f, bool latitude, const GpsCodeFormats& codes) {
  // 90 or 180 degrees in minutes: a global raw latitude of 4096 is 4096 * 5400 / 8192 = 2700
  // minutes, or 45 degrees.
  const double span = latitude ? 5400.0 : 10800.0;
  switch (f) {
    case GpsFormat::Global: return raw * span / 8192.0;
    // FPS2 spreads its 14 bits over only 10 degrees (600 minutes), counted up from the base degree
    // of the code formats.
    case GpsFormat::Fps2: return (latitude ? codes.BK : codes.LK) * 60.0 + raw * 600.0 / 16384.0;
    default: return raw * span / 16384.0;
  }
}

std::string PositionText(double minutes, char letter, size_t width, int decimalPoint) {
  const double degrees = std::floor(minutes / 60.0);
  // Degrees move to the hundreds so that degrees and minutes form one number: 2730.5 minutes are
  // 45 degrees 30.5, hence 4530.5.
  const std::string number =
      FixedText(0, 3, static_cast<uint8_t>(decimalPoint), degrees * 100.0 + (minutes - degrees * 60.0));
  return letter + PadLeftZeros(width, number);
}

bool North(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  // Only the global format carries hemisphere bits in the fix; the FPS formats always take theirs
  // from the code formats.
  if (f == GpsFormat::Global && !c.useCodeFormats) return (b[0] & 0x80) != 0;
  return c.codes.NS == 1;
}
bool East(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  if (f == GpsFormat::Global && !c.useCodeFormats) return (b[2] & 0x80) != 0;
  return c.codes.EW == 1;
}

std::string Latitude(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  return GpsLatitudeText(Minutes(GpsRawLatitude(b, f), f, true, c.codes), North(b, f, c), c.decimalPoint);
}
std::string Longitude(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  return GpsLongitudeText(Minutes(GpsRawLongitude(b, f), f, false, c.codes), East(b, f, c), c.decimalPoint);
}

bool SameLatitude(const GpsFixBytes& a, const GpsFixBytes& b, GpsFormat f) {
  return GpsRawLatitude(a, f) == GpsRawLatitude(b, f);
}
bool SameLongitude(const GpsFixBytes& a, const GpsFixBytes& b, GpsFormat f) {
  return GpsRawLongitude(a, f) == GpsRawLongitude(b, f);
}
bool Same(const GpsFixBytes& a, const GpsFixBytes& b, GpsFormat f) {
  return SameLatitude(a, b, f) && SameLongitude(a, b, f);
}

// Every bit set in at least two of the three fixes (the hemisphere bits included).
GpsFixBytes Voted(std::span<const GpsFixBytes> x) {
  GpsFixBytes v{};
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<uint8_t>((x[0][i] & x[1][i]) | (x[0][i] & x[2][i]) | (x[1][i] & x[2][i]));
  return v;
}

// The fix at index `fix` is shown, unless `voted` asks for the bitwise majority of all three.
struct Choice {
  size_t fix = 0;
  int agreement = 0;
  bool voted = false;
};

// Expects one to three fixes, with `valid` equal to the number of true entries in `ok`. Bad fixes
// lose to good ones, and whole matches are tried before matches of latitude or longitude alone.
Choice ChoosePosition(std::span<const GpsFixBytes> x, const std::array<bool, 3>& ok, int valid, bool highGain,
                      GpsFormat f) {
  const auto firstValid = [&](size_t from) {
    for (size_t i = from; i < x.size(); ++i)
      if (ok[i]) return i;
    return size_t{0};
  };
  const auto halfEqual = [&](const GpsFixBytes& a, const GpsFixBytes& b) {
    // True when exactly one of the two coordinates matches.
    return SameLatitude(a, b, f) != SameLongitude(a, b, f);
  };
  if (x.size() == 1) return {0, 0};
  if (x.size() == 2) {
    if (valid == 1) return {firstValid(0), 0};
    if (Same(x[0], x[1], f)) return {0, 2};
    // Half agreement counts among good fixes of the high gain, among bad ones of the low gain.
    const bool counts = valid == 2 ? highGain : !highGain;
    return {0, counts && halfEqual(x[0], x[1]) ? 1 : 0};
  }
  if (valid == 1) return {firstValid(0), 0};
  if (valid == 2) {
    const size_t a = firstValid(0), b = firstValid(a + 1);
    // Two good fixes out of three get no credit for half agreement, unlike a part of just two
    // fixes.
    return {a, Same(x[a], x[b], f) ? 2 : 0};
  }
  if (valid == 0) return {0, 0};  // no fix to trust: the first one is shown
  if (Same(x[0], x[1], f) && Same(x[0], x[2], f)) return {0, 3};
  if (Same(x[0], x[1], f) || Same(x[0], x[2], f)) return {0, 2};
  if (Same(x[1], x[2], f)) return {1, 2};
  // Here all three fixes are good but no two match as a whole, so each coordinate looks for its
  // own pair.
  const bool lat = SameLatitude(x[0], x[1], f) || SameLatitude(x[0], x[2], f) || SameLatitude(x[1], x[2], f);
  const bool lon = SameLongitude(x[0], x[1], f) || SameLongitude(x[0], x[2], f) || SameLongitude(x[1], x[2], f);
  const int e = (lat ? 1 : 0) + (lon ? 1 : 0);
  // With fixes (10,20), (10,21) and (11,21) the first two share the latitude and the last two the
  // longitude: e is 2 and is reported as 4, because 2 already means a whole matching pair. One
  // paired coordinate gives 1, none gives 0, and the vote is shown in each case.
  return {0, e == 2 ? 4 : e, true};
}

struct IdChoice {
  int id = 0, agreement = 0;
};

// Follows the same order of cases as ChoosePosition, but on decoded IDs, where 0 means that no ID
// could be read.
IdChoice ChooseId(std::span<const GpsFixBytes> x, const std::array<bool, 3>& ok, int valid) {
  std::array<int, 3> id{};
  for (size_t i = 0; i < x.size(); ++i) id[i] = GpsFixId(x[i]);
  // Two unreadable IDs are no agreement, although both are 0.
  const auto agree = [&](size_t a, size_t b) { return id[a] != 0 && id[a] == id[b]; };
  const auto firstOf = [&](std::initializer_list<size_t> order) {
    for (size_t i : order)
      if (id[i] != 0) return id[i];
    return 0;
  };
  if (x.size() == 1) return {id[0], 0};
  if (x.size() == 2) {
    if (valid == 1) return {ok[0] ? id[0] : id[1], 0};
    if (agree(0, 1)) return {id[0], 2};
    // Without a match the first readable ID is shown; two fixes of right parity still earn an
    // agreement of 1.
    return {firstOf({0, 1}), valid == 2 ? 1 : 0};
  }
  std::vector<size_t> good;
  for (size_t i = 0; i < 3; ++i)
    if (ok[i]) good.push_back(i);
  // Three fixes that all fail parity yield no ID, whereas two failing ones are still compared
  // above.
  if (valid == 0) return {0, 0};
  if (valid == 1) return {id[good[0]], 0};
  if (valid == 2) {
    if (agree(good[0], good[1])) return {id[good[0]], 2};
    return {firstOf({good[0], good[1]}), 0};
  }
  if (agree(0, 1) && agree(0, 2)) return {id[0], 3};
  if (agree(0, 1) || agree(0, 2)) return {id[0], 2};
  if (agree(1, 2)) return {id[1], 2};
  return {firstOf({0, 1, 2}), 0};
}

}  // namespace

int GpsRawLatitude(const GpsFixBytes& b, GpsFormat f) { return Raw(b[0], b[1], f); }
int GpsRawLongitude(const GpsFixBytes& b, GpsFormat f) { return Raw(b[2], b[3], f); }

bool GpsParityRight(const GpsFixBytes& b) {
  int bits = 0;
  for (uint8_t v : b) bits += std::popcount(v);
  return bits % 2 == 1;
}

// The digits add up in ascending order: a clear validity bit together with wrong parity gives
// "13".
std::string GpsErrorCode(const GpsFixBytes& b, uint8_t hrs, uint8_t minSignal) {
  std::string ec;
  if ((b[0] & 1) == 0 || (b[1] & 1) == 0 || (b[2] & 1) == 0) ec += '1';
  if (hrs < minSignal) ec += '2';
  if (!GpsParityRight(b)) ec += '3';
  return ec.empty() ? "0" : ec;
}

std::string GpsLatitudeText(double minutes, bool north, int decimalPoint) {
  return PositionText(minutes, north ? 'N' : 'S', 8, decimalPoint);
}
std::string GpsLongitudeText(double minutes, bool east, int decimalPoint) {
  return PositionText(minutes, east ? 'E' : 'W', 9, decimalPoint);
}

std::string GpsPositionText(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  if (f == GpsFormat::Id) return GpsIdText(GpsFixId(b));
  return Latitude(b, f, c) + " " + Longitude(b, f, c);
}

std::string GpsLatLonPair(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c) {
  return Latitude(b, f, c) + "  " + Longitude(b, f, c);
}

// The ID is sent three times, in the upper seven bits of the first three bytes, and two equal
// non-zero copies settle it. Bytes 11, 11 and 40 decode to 5, 5 and 20, so the ID is 5; three
// different copies give 0. The fourth byte plays no part.
int GpsFixId(const GpsFixBytes& b) {
  const auto part = [](uint8_t v) { return v < 2 ? 0 : v >> 1; };
  const int a = part(b[0]), m = part(b[1]), z = part(b[2]);
  if (a != 0 && a == m) return a;
  if (m != 0 && m == z) return m;
  if (a != 0 && a == z) return a;
  return 0;
}

std::string GpsIdText(int id) { return id == 0 ? "----" : std::to_string(id); }

GpsCompiledPart CompileGpsPart(std::span<const GpsFixBytes> fixes, bool highGain, const GpsPositionContext& c) {
  const auto format = static_cast<GpsFormat>(c.codes.PRC);
  GpsCompiledPart part;
  part.fixes = static_cast<int>(fixes.size());
  if (fixes.empty()) {
    // The blanks keep the column width of a real position: 9 characters of latitude, a blank and
    // 10 of longitude.
    part.position = format == GpsFormat::Id ? "----" : std::string(20, ' ');
    return part;
  }
  // Room for three fixes, the most a part may hold; the choosers index by the same limit.
  std::array<bool, 3> ok{};
  for (size_t i = 0; i < fixes.size(); ++i) {
    ok[i] = GpsParityRight(fixes[i]);
    if (ok[i]) ++part.valid;
  }
  if (format == GpsFormat::Id) {
    const IdChoice id = ChooseId(fixes, ok, part.valid);
    part.agreement = id.agreement;
    part.position = GpsIdText(id.id);
    return part;
  }
  const Choice choice = ChoosePosition(fixes, ok, part.valid, highGain, format);
  part.agreement = choice.agreement;
  part.position = GpsPositionText(choice.voted ? Voted(fixes) : fixes[choice.fix], format, c);
  return part;
}

}  // namespace velmora
