#pragma once
// The calibration rig's list of a batch of recorders, and the calibration kind of a list file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/logger_type.h"

namespace velmora {

// One recorder of a calibration list.
struct TCalibration {
  std::string PCB;     // position code on the rig: "A".."F" and a digit
  std::string ItemNr;  // item number: type code in the first two characters, serial in the last four
  uint16_t MinBin = 0, MaxBin = 0, RangeBin = 0;
  long double SaltPsuMinAt0C = 0, SaltPsuMaxAt0C = 0, SaltPsuMinAt30C = 0, SaltPsuMaxAt30C = 0;

  // The model whose type code the item number starts with; 0 when none has it.
  TLoggerType GetType() const;
  // The last four characters as a number; 0 when they are not one.
  int SerialNr() const;
  // The model's serial prefix and the last four characters as they stand.
  std::string SerialFull() const;
};
using TCalibrations = std::vector<TCalibration>;

// The list's entries with a valid position code, in file order; other lines are skipped.
// A missing file raises std::runtime_error.
TCalibrations ReadCalibrationList(const std::filesystem::path& file);

// Calibration kinds by the letter after the dot of a list file's extension.
enum TCalibrationKind : int { ckTemperature = 0, ckPressure = 1, ckConductivity = 2, ckUnknown = 3 };
TCalibrationKind KindFromLetter(char letter);

// The kind's letter, names and polynomial degree.
struct CalibrationKindInfo {
  char letter;
  std::string_view shortName, longName;
  int degree;
  uint32_t colour;  // chart colour, red in the low byte
};
const CalibrationKindInfo& KindInfo(TCalibrationKind kind);

// The first character after the dot of the file's extension; std::out_of_range when there is none.
char ExtensionLetter(const std::filesystem::path& file);

}  // namespace velmora
