#pragma once
// The activity levels: an activity value's category is the number of levels it exceeds.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/format_settings.h"

namespace velmora {

class TActivityCategory {
 public:
  // Inserts at its place in the descending order; a value equal to a level changes nothing.
  void Add(double value);
  // Adds every element that reads as a number in the locale's format; others are skipped.
  void AddFromStrings(std::span<const std::string> texts, const FormatSettings& locale);
  int Category(double value) const;
  int Count() const { return int(FLevel.size()); }
  void Default();
  void Reset() { FLevel.clear(); }
  // Every level, largest first, each followed by ";".
  std::string ToString(const FormatSettings& locale) const;
  const std::vector<double>& Levels() const { return FLevel; }

 private:
  std::vector<double> FLevel;  // strictly descending
};

// The external acceleration limit (EAL) in mg of the activity and tilt conversion.
extern uint16_t gActivityWord;
// "Use AvgEA and MaxEA correction (0.5Hz min Fs)" of recorder types 36, 38, 40, 41 and 43.
extern bool gActivityFlag;
// The recorder types that offer that correction.
bool HasActivityCorrection(int recorderType);

}  // namespace velmora
