/*
 * Maps data file extensions to type numbers and back through one fixed table, which FileKinds also
 * hands out for listing. Both lookups scan it from the top and fall back to the plain data file,
 * DAT with number 1, so neither reports an unknown kind.
 */
#include "data/file_kinds.h"

#include <array>

namespace velmora {
namespace {

// Keep the array size equal to the number of rows: a larger size compiles and leaves empty entries
// at the end.
constexpr std::array<FileKind, 29> kKinds = {{
    {"DAT", 1, "Data file"},
    {"TSD", 2, "Time Synchronous Data"},
    {"ROC", 3, "Rate Of Change"},
    {"DAB", 4, "Decimal (Binary) data"},
    {"TNR", 5, "Tilt Normalized-Real"},
    {"MNR", 6, "Magnetic Normalized-Real"},
    {"MHN", 7, "Magnetic Horizontal Normalized"},
    {"ACC", 8, "Acceleration"},
    {"MAG", 9, "Magnetic"},
    {"BPD", 10, "Pressure bin Temp. Corr."},
    {"BCD", 11, "Conductivity bin Temp. Corr."},
    {"A90", 12, "Tilt 90°"},
    {"BMD", 13, "Magnetic bin Temp. Corr."},
    {"BAD", 14, "Acceleration/Tilt bin Temp. Corr."},
    {"HAT", 15, "HRT Meas.Buffer"},
    {"HAS", 16, "HRT Meas.Buffer in sec"},
    {"BTD", 17, "Temp. bin Ti Corr."},
    {"ONL", 50, "Online measurements"},
    {"ONB", 51, "Online binary values"},
    {"VOH", 52, "Volt ohm"},
    {"BPI", 53, "Pressure bin Temp. Ti Corr."},
    {"UPD", 54, ""},
    {"COT", 55, "Convert section"},
    {"BUT", 56, "Bulk section"},
    {"CBT", 57, ""},
    {"STT", 58, ""},
    {"LIT", 59, ""},
    {"ACT", 61, ""},
    {"DAX", 62, "TD 3D-Tilt"},
}};

}  // namespace

std::span<const FileKind> FileKinds() { return kKinds; }

uint8_t ExtToTrendTypeNr(std::string_view ext) {
  // The dot is required and case counts: ".TSD" gives 2, while "TSD" and ".tsd" give 1.
  if (ext.size() < 2 || ext[0] != '.') return 1;
  for (const FileKind& k : kKinds)
    if (k.extension == ext.substr(1)) return k.number;
  return 1;
}

std::string TrendTypeNrToExt(int number) {
  // 60 has no row of its own and shares CBT with 57, so converting it to an extension and back,
  // with a dot added, gives 57.
  if (number == 60) return "CBT";
  for (const FileKind& k : kKinds)
    if (k.number == number) return std::string(k.extension);
  return "DAT";
}

}  // namespace velmora
