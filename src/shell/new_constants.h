#pragma once
// New calibration constants from a file of the backup folder (.NCT) into the
// settings image, and the newest sequence of a recorder in a folder that still
// has its raw data (the folder conversion).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/register_image.h"

namespace velmora {

// Six constants, then the integers A and C of twelve bits each.
struct NewConstants {
  std::array<long double, 6> constants{};
  int a = 0, c = 0;
};

// One value a line, blanks around it ignored, a missing line read as "0"; the constants
// use `decimalSeparator`. A malformed value or an A or C beyond twelve bits throws.
NewConstants ParseNewConstants(std::string_view text, char decimalSeparator);

// Constants into registers 90..149 (ten bytes each), A and C into 85..87, and the
// calibration stamp: register 15 counted up (at 255 it throws and nothing is changed),
// registers 12..14 the day, month and year minus 2000.
void InsertNewConstants(RegisterImage& image, const NewConstants& values, int year, int month, int day);

// The largest sequence number N of the files "<N><recorder>.MID" in `folder` whose
// ".DAD" exists; none without one. The sequence files of a recorder whose name ends
// with this one ("3UHL0521" beside "L0521") are passed by; any other name part before
// the recorder that is not a number throws.
std::optional<int> NewestSequenceWithRawData(const std::filesystem::path& folder, const std::string& recorderName);

}  // namespace velmora
