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

// The recorder types that offer "Use AvgEA and MaxEA correction (0.5Hz min Fs)".
bool HasActivityCorrection(int recorderType);

}  // namespace velmora
