/*
 * Reads a rig list by fixed character positions into position code and item number, and derives
 * model and serial from the item number only when asked. Separately, the letter in a list file's
 * extension leads through KindFromLetter to the names, degree and colour of its calibration kind.
 */
#include "calibration/calibration_list.h"

#include <array>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "calibration/text_input.h"
#include "core/model_table.h"

namespace velmora {
namespace {

// The whole text must be the number: "12 " or an empty text gives nullopt.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::string_view LastFour(std::string_view item) { return item.size() > 4 ? item.substr(item.size() - 4) : item; }

// Fixed columns: 1-3 unused, 4-5 position code, 6-7 unused, 8-15 item number.
std::string Field(std::string_view line, std::size_t start, std::size_t length) {
  // substr throws for a start beyond the end; a line that ends inside the field gives a shorter
  // text.
  if (start >= line.size()) return {};
  return std::string(line.substr(start, length));
}

// The order must follow the values of TCalibrationKind, because KindInfo uses them as the index.
constexpr std::array<CalibrationKindInfo, 4> kKinds{{
    {'H', "Temp", "Temperature", 5, 0x0000FF},
    {'P', "Press", "Pressure", 5, 0xFF0000},
    {'S', "Cond", "Conductivity", 7, 0x008000},
    {'?', "?", "?", 0, 0x000000},
}};

}  // namespace

TLoggerType TCalibration::GetType() const {
  const auto code = Number(std::string_view(ItemNr).substr(0, std::min<std::size_t>(2, ItemNr.size())));
  // Checked before the narrowing cast: "-5" would otherwise turn into code 251.
  if (!code || *code < 0 || *code > 255) return TLoggerType(0);
  return TypeFromTypeCode(uint8_t(*code)).value_or(TLoggerType(0));
}

int TCalibration::SerialNr() const { return Number(LastFour(ItemNr)).value_or(0); }

std::string TCalibration::SerialFull() const {
  return std::string(gTypeTable.at(GetType()).Letter) + std::string(LastFour(ItemNr));
}

TCalibrations ReadCalibrationList(const std::filesystem::path& file) {
  std::ifstream in = OpenTextInput(file);
  TCalibrations list;
  std::string line;
  while (ReadTextLine(in, line)) {
    TCalibration entry;
    entry.PCB = Field(line, 3, 2);
    // Start 7 counts from zero, which is column 8. The bin and salinity fields keep their zeros
    // here.
    entry.ItemNr = Field(line, 7, 8);
    const std::string& p = entry.PCB;
    if (p.size() == 2 && p[0] >= 'A' && p[0] <= 'F' && p[1] >= '0' && p[1] <= '9') list.push_back(std::move(entry));
  }
  return list;
}

TCalibrationKind KindFromLetter(char letter) {
  switch (letter) {
    case 'H': return ckTemperature;
    case 'P': return ckPressure;
    case 'S': return ckConductivity;
    default: return ckUnknown;
  }
}

const CalibrationKindInfo& KindInfo(TCalibrationKind kind) { return kKinds.at(std::size_t(kind)); }

char ExtensionLetter(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext.size() < 2)
    throw std::out_of_range("The list file '" + file.string() + "' has no calibration kind in its extension");
  // The extension includes its dot, so ".HTD" gives 'H'.
  return ext[1];
}

}  // namespace velmora
