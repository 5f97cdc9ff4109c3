#pragma once
// The GPS recorder's position fixes: their four position formats, the error code of a fix and
// the compiled position of the fixes of one gain part.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// The receive code formats of the recorder's register image.
struct GpsCodeFormats {
  uint8_t NS = 1;   // 1: north
  uint8_t EW = 1;   // 1: east
  uint8_t BK = 0;   // base latitude, whole degrees
  uint8_t LK = 0;   // base longitude, whole degrees
  uint8_t PRC = 0;  // position format: 0 global, 1 FPS1, 2 FPS2, 3 ID
};

// The receive code formats in force for a conversion and whether the global format takes its
// hemispheres from them (the user may change both before converting).
struct GpsCodeChoice {
  GpsCodeFormats codes;
  bool useCodeFormats = false;
};

// The four position bytes of a fix (latitude high, low, longitude high, low).
using GpsFixBytes = std::array<uint8_t, 4>;

enum class GpsFormat : uint8_t { Global = 0, Fps1 = 1, Fps2 = 2, Id = 3 };

// What the position texts need beyond the fix.
struct GpsPositionContext {
  GpsCodeFormats codes;
  bool useCodeFormats = false;  // the global format takes its hemispheres from NS and EW
  int decimalPoint = 1;         // the data-file choice: 1 ".", else ","
};

// Raw latitude and longitude of a fix in a format (global: 13 bits, FPS: 14 bits).
int GpsRawLatitude(const GpsFixBytes& b, GpsFormat f);
int GpsRawLongitude(const GpsFixBytes& b, GpsFormat f);
// Bit 0 of the three first bytes marks a valid fix; the fourth byte makes the set bits odd.
bool GpsParityRight(const GpsFixBytes& b);
// The error code of a fix: "1" a validity bit clear, "2" a signal below `minSignal`, "3" the
// parity wrong; "0" when none applies.
std::string GpsErrorCode(const GpsFixBytes& b, uint8_t hrs, uint8_t minSignal);

// The text of a position: the hemisphere letter and ddmm.mmm (latitude) or dddmm.mmm.
std::string GpsLatitudeText(double minutes, bool north, int decimalPoint);
std::string GpsLongitudeText(double minutes, bool east, int decimalPoint);

// Latitude, a blank and longitude of a fix in a position format; the global hemispheres come
// from the fix unless the code formats decide them.
std::string GpsPositionText(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c);
// Each format's latitude, two blanks and longitude (the all-formats file).
std::string GpsLatLonPair(const GpsFixBytes& b, GpsFormat f, const GpsPositionContext& c);
// The ID of a fix (0: none) and its text ("----" for none).
int GpsFixId(const GpsFixBytes& b);
std::string GpsIdText(int id);

// The compiled position of one gain part: fixes read, fixes with right parity, agreement, and
// the position text (20 blanks, or "----" in the ID format, when the part has no fix).
struct GpsCompiledPart {
  int fixes = 0, valid = 0, agreement = 0;
  std::string position;
};
GpsCompiledPart CompileGpsPart(std::span<const GpsFixBytes> fixes, bool highGain, const GpsPositionContext& c);

}  // namespace velmora
