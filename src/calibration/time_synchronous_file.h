#pragma once
// The time-synchronous data file (.TSD): the lines of a data file (.DAT) that fall on a fixed
// time grid, with an empty line for every grid time without a measurement when asked for.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/date_time.h"

namespace velmora {

struct TsdSettings {
  bool make = false;          // make the .TSD file after a re-conversion
  bool includeEmpty = false;  // a line for every grid time without a measurement
  uint8_t interval = 0;       // 0 one hour, 1 ten minutes, 2 five minutes, 3 one minute
};

// How the data file's lines are laid out (the data-file format choices).
struct TsdLineFormat {
  char fieldSeparator = '\t';
  bool dateTimeTogether = false;  // true: date and time in two fields, else a blank between them
  bool monthFirst = false;        // the date reads month, day, year
  std::string nullText = "____";
};

// The grid step in days.
double TsdStep(uint8_t interval);
// Whether a minute of the hour lies on the grid.
bool TsdMinuteOnGrid(int minute, uint8_t interval);

// The message shown when the data file is missing.
std::string TsdMissingFileText(const std::filesystem::path& datFile);

// Makes `name` with extension ".DAT" into `name` with extension ".TSD". False (nothing written)
// when the .DAT file does not exist; a line whose date and time cannot be read throws
// std::runtime_error naming the line.
bool ConvertDatToTsd(const std::filesystem::path& name, const TsdSettings& settings, const TsdLineFormat& format);

}  // namespace velmora
