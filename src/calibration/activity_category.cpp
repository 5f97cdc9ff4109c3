/*
 * Keeps the activity levels in strictly descending order without duplicates, which Add maintains
 * one value at a time. Category relies on that order: the first level a value exceeds settles the
 * result.
 */
#include "calibration/activity_category.h"

#include "core/number_text.h"

namespace velmora {

bool HasActivityCorrection(int recorderType) {
  for (int type : {36, 38, 40, 41, 43})
    if (type == recorderType) return true;
  return false;
}

void TActivityCategory::Add(double value) {
  for (auto it = FLevel.begin(); it != FLevel.end(); ++it) {
    if (*it == value) return;
    if (*it < value) {
      FLevel.insert(it, value);
      return;
    }
  }
  FLevel.push_back(value);
}

void TActivityCategory::AddFromStrings(std::span<const std::string> texts, const FormatSettings& locale) {
  for (const std::string& text : texts)
    if (auto value = TryStrToFloat(text, locale)) Add(*value);
}

int TActivityCategory::Category(double value) const {
  // With levels 20000, 1000 and 5, a value of 1500 first exceeds index 1 and gets 3 - 1 = 2;
  // exactly 5 exceeds none and gets 0.
  for (size_t i = 0; i < FLevel.size(); ++i)
    if (value > FLevel[i]) return Count() - int(i);
  return 0;
}

void TActivityCategory::Default() {
  Reset();
  for (double level : {20000.0, 1000.0, 5.0}) Add(level);
}

std::string TActivityCategory::ToString(const FormatSettings& locale) const {
  std::string text;
  for (double level : FLevel) text += FloatToStr(level, locale) + ";";
  return text;
}

}  // namespace velmora
