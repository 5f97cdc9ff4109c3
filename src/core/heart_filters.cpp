/*
 * Builds the tables of heart-rate filter records and takes in filters read from text files. The
 * tables start from built-in frequencies and the known filter bytes; an imported file then
 * overwrites setting 12 in each block, while a correction filter is kept apart from the tables.
 * Both kinds of file go through one parser, and its callers hand it a copy that replaces the
 * current filter only once the file is accepted. Further helpers work out the recorder's age,
 * retransmission counts and a switch from register values.
 */
#include "core/heart_filters.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/core_model_rows.h"
#include "core/current_logger.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/rounding.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {
// Heart-rate setting 12 takes the imported filter, never a correction filter.
constexpr uint8_t kImportedFilterSetting = 12;
}  // namespace

const std::array<uint8_t, 13> gHrBufferLengths = {0, 3, 4, 5, 6, 8, 12, 16, 20, 24, 28, 32, 32};

const std::array<uint16_t, 13> gHrTargetFrequencies = {0, 80, 100, 125, 150, 200, 300, 400, 500, 600, 700, 800, 800};

const std::array<const char* const, 25> gHrSampleTable = {
    "",
    " 80Hz  Fish [7.5s]",
    "100Hz  Fish [6s]",
    "125Hz  Fish [5s]",
    "150Hz  Large animals [4s]",
    "200Hz  Large animals [3s]",
    "300Hz  Large Animals [2s]",
    "400Hz  Ferrets/Rabbits > 1kg [1.5s]",
    "500Hz  Ferrets/Rabbits < 1kg [1.2s]",
    "600Hz  Rodents > 500g [1s]",
    "700Hz  Rodents > 300g [0.85s]",
    "800Hz  Rodents < 300g [0.75s]",
    "----  Default Import Filter [----]",
    " 80Hz  Fish [7.5s / 18.8s]",
    "100Hz  Fish [6s / 15s]",
    "125Hz  Fish [5s / 12s]",
    "150Hz  Large animals [4s / 10s]",
    "200Hz  Large animals [3s / 7.5s]",
    "300Hz  Large Animals [2s / 5.0s]",
    "400Hz  Ferrets/Rabbits > 1kg [1.5s / 3.8s]",
    "500Hz  Ferrets/Rabbits < 1kg [1.2s / 3.0s]",
    "600Hz  Rodents > 500g [1s / 2.5s]",
    "700Hz  Rodents > 300g [0.85s / 2.1s]",
    "800Hz  Rodents < 300g [0.75s / 1.9s]",
    "----  Default Import Filter [----]",
};

namespace {

// Actual sampling frequencies of settings 1..12 per block (the recorders' own values).
constexpr uint16_t kBlockFrequencies[3][12] = {
    {80, 100, 125, 150, 201, 304, 402, 499, 593, 692, 778, 778},
    {80, 100, 125, 150, 201, 298, 398, 502, 600, 711, 783, 785},
    {80, 100, 125, 150, 201, 301, 404, 495, 590, 701, 807, 785},
};

// Block is 0-based and setting 1-based. The 27 bytes go behind the two frequency bytes of a
// record, so they fill its positions 2 to 28.
struct KnownRecord {
  int block, setting;
  std::array<uint8_t, 27> bytes;
};
// The 80 Hz record of the newer firmware; the models 38 and 41 share it, and the older firmware
// differs from it in its first filter byte only.
constexpr std::array<uint8_t, 27> kNewFirmware80Hz = {180, 0,  135, 75, 60,  34,  1,  8,  0,   1,  0,   3, 251, 8,
                                                      25,  32, 234, 43, 192, 220, 26, 64, 236, 58, 191, 1, 3};
constexpr KnownRecord kKnownRecords[] = {
    {kHrBlockOldFirmware, 1, {146, 0,  135, 75, 60,  34,  1,  8,  0,   1,  0,   3, 251, 8,
                              25,  32, 234, 43, 192, 220, 26, 64, 236, 58, 191, 1, 3}},
    {kHrBlockNewFirmware, 1, kNewFirmware80Hz},
    {kHrBlockModels38And41, 1, kNewFirmware80Hz},
    {kHrBlockOldFirmware, 12, {6, 0,  109, 168, 58,  0,   4,   80, 0,   1,   255, 0, 2, 4,
                               5, 15, 15,  201, 191, 159, 128, 63, 106, 102, 190, 1, 3}},
};

std::string trimmedLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Accepts leading blanks but nothing after the number: " 12" gives 12, while "12 " is refused
// because only two of its three characters are used. Overflow in stoll ends in the same exception
// as text that is no number.
int strToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::string digits = text.substr(i);
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(digits, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  // The empty test is needed on its own: for empty text, used and size are both 0 and would
  // otherwise match.
  if (digits.empty() || used != digits.size() || v < INT32_MIN || v > INT32_MAX)
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return static_cast<int>(v);
}

}  // namespace

// Each record gets its actual frequency, low byte first: 778 is stored as 10, 3 (3 * 256 + 10).
// Filter bytes stay zero unless kKnownRecords has them, so ask HrFilterRecordKnown before relying
// on a record's filter part.
HrFilterTables DefaultHrFilterTables() {
  HrFilterTables t{};
  for (int b = 0; b < 3; ++b)
    for (int s = 0; s < 12; ++s) {
      auto& r = t[static_cast<size_t>(b)][static_cast<size_t>(s)];
      r[0] = static_cast<uint8_t>(kBlockFrequencies[b][s] & 0xFF);
      r[1] = static_cast<uint8_t>(kBlockFrequencies[b][s] >> 8);
    }
  for (const auto& k : kKnownRecords)
    std::copy(k.bytes.begin(), k.bytes.end(),
              t[static_cast<size_t>(k.block)][static_cast<size_t>(k.setting - 1)].begin() + 2);
  return t;
}

// The indexes are not checked: block must be 0 to 2 and setting 1 to 12.
uint16_t HrRecordFrequency(int block, int setting) {
  return kBlockFrequencies[static_cast<size_t>(block)][static_cast<size_t>(setting - 1)];
}

// The firmware threshold is tested first, so a model with its own block still uses the
// old-firmware block while its version is below the threshold.
HrFilterBlock HrFilterBlockOf(const TCurrentLogger& logger) {
  const TLoggerType t = logger.TypeNr();
  if (logger.RecVersion() < gContinuousMinVersion.at(t)) return kHrBlockOldFirmware;
  return HasAccelerometerHeartBlock(t) ? kHrBlockModels38And41 : kHrBlockNewFirmware;
}

bool HrFilterRecordKnown(int block, int setting) {
  for (const auto& k : kKnownRecords)
    if (k.block == block && k.setting == setting) return true;
  return false;
}

namespace {

// A value of the file's line `number` as an integer; a value that is no integer names its line.
int lineInt(const std::string& text, int number, const std::string& line) {
  try {
    return strToInt(text);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("Line " + std::to_string(number) + " \"" + line + "\": " + e.what());
  }
}

// The integers of one list line, appended to `values`: each item between commas, an empty one
// included, as the joined list of all list lines is split.
void appendListValues(const std::string& v, int number, const std::string& line, std::vector<int>& values) {
  // Once values has entries, an empty line no longer returns here; its empty item reaches lineInt
  // and throws.
  if (v.empty() && values.empty()) return;  // nothing joins an empty first part to the list
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = v.find(',', start);
    // Without a further comma the count passed to substr runs past the end and is clipped, which
    // yields the rest of the line. "5,,7" throws at its empty middle item.
    values.push_back(lineInt(v.substr(start, comma - start), number, line));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace

bool LoadHeartFilterFile(const std::filesystem::path& fileName, TImportHeartFilter& a) {
  // Binary mode leaves a carriage return at the line end, which trimmedLine then removes.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName.string() + "\"");
  std::vector<int> values;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Converting first makes ID, Title and the line quoted in an error message UTF-8.
    const std::string line = platform::Cp1252ToUtf8(trimmedLine(raw));
    const auto eq = line.find('=');
    const std::string v = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    auto has = [&](const char* key) { return line.find(key) != std::string::npos; };
    // Keys are found anywhere in the line, so the order of these tests matters: "TargetFrequency="
    // also contains "Frequency=" and must be tested first, or its value would join the filter
    // list.
    if (has("Version=")) {
      a.Version = static_cast<uint8_t>(lineInt(v, number, line));
    } else if (has("ID=")) {
      a.ID = v;
    } else if (has("TargetFrequency=")) {
      a.TargetFrequency = static_cast<uint16_t>(lineInt(v, number, line));
    } else if (has("Title=")) {
      a.Title = v;
    } else if (has("Frequency=") || has("Delay=") || has("Period=") || has("Filters=")) {
      appendListValues(v, number, line, values);
    }
  }
  // Reaching the end of the file also stops the loop; only bad() marks a real read error.
  if (in.bad()) throw std::runtime_error("Read error on file \"" + fileName.string() + "\"");
  // The count covers all list lines together, in file order. The text fields of `a` may already be
  // changed when this returns false, which is why callers pass a copy.
  if (values.size() != 31) return false;
  // Filter is used from element 1, so element 0 is left alone.
  for (size_t i = 0; i < 31; ++i) a.Filter[i + 1] = static_cast<uint8_t>(values[i]);
  return true;
}

// Takes the old-firmware record of setting 12, whose filter bytes are known. It only fills
// gImportedHeartFilter: the tables and gImportedFilterApplied change in ApplyImportedFilter.
void HeartFilters::SetDefaultImportFilter() {
  auto& f = gImportedHeartFilter;
  f.FileName = "Halvek_Wisk_V18_800Hz.FLT";
  f.FilterType = "FLT";
  f.Version = 1;
  f.ID = "10000";
  f.TargetFrequency = 800;
  f.Title = "----  Default Import Filter [----]";
  f.ActFreq = 778;
  const HrFilterRecord record = DefaultHrFilterTables()[kHrBlockOldFirmware][11];
  std::copy(record.begin(), record.end(), f.Filter.begin() + 1);
  f.Filter[30] = 0;
  f.Filter[31] = 0;
}

// After an import, setting 12 counts as known in whichever block is asked for, as
// ApplyImportedFilter writes it to all of them.
bool HeartFilters::RecordKnown(int block, int setting) const {
  return (setting == 12 && gImportedFilterApplied) || HrFilterRecordKnown(block, setting);
}

// Copies Filter elements 1 to 29 over setting 12 (index 11) of each block, including the two
// leading frequency bytes. Elements 30 and 31 have no place in a record and stay behind.
void HeartFilters::ApplyImportedFilter() {
  gImportedFilterApplied = true;
  for (auto& block : gHrFilterTables)
    std::copy(gImportedHeartFilter.Filter.begin() + 1, gImportedHeartFilter.Filter.begin() + 30, block[11].begin());
}

namespace {
// The cast to unsigned char matters, since toupper is undefined for negative char values other
// than EOF.
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// A wrong extension, a path that is no regular file or a wrong value count gives false. Exceptions
// from the parser pass through to the caller, and in that case too the current filter and the
// tables are unchanged.
bool HeartFilters::ImportHeartFilterFile(const std::filesystem::path& chosen) {
  if (upper(chosen.extension().string()) != ".FLT" || !std::filesystem::is_regular_file(chosen)) return false;
  // Load into a copy so that a rejected file leaves the current filter as it was.
  TImportHeartFilter loaded = gImportedHeartFilter;
  loaded.FileName = chosen.string();
  loaded.FilterType = ".FLT";
  if (!LoadHeartFilterFile(chosen, loaded)) return false;
  gImportedHeartFilter = loaded;
  ApplyImportedFilter();
  return true;
}

// For example, type code 3, version 7 and 800 Hz give "3_7_800.HRF".
std::string CorrectionFilterFileName(uint8_t oldTypeCode, uint8_t version, uint16_t targetFrequency) {
  return std::to_string(oldTypeCode) + "_" + std::to_string(version) + "_" + std::to_string(targetFrequency) + ".HRF";
}

// Tries the recorder's own firmware first and then each lower version: firmware 3 looks for
// versions 3, 2 and 1, and firmware 0 finds nothing. The first file that loads wins. If none does,
// gCorrectionHeartFilter keeps its earlier content, so use the return value to tell. An unreadable
// file ends the search, because runtime_error is not caught.
bool HeartFilters::LoadCorrectionHeartFilter(const std::filesystem::path& folder, uint8_t oldTypeCode, uint8_t firmware,
                                             uint16_t targetFrequency) {
  for (int v = firmware; v >= 1; --v) {
    const std::string name = CorrectionFilterFileName(oldTypeCode, static_cast<uint8_t>(v), targetFrequency);
    const auto path = folder / name;
    if (!std::filesystem::is_regular_file(path)) continue;
    TImportHeartFilter loaded = gCorrectionHeartFilter;
    loaded.FileName = name;
    loaded.FilterType = "HRF";
    try {
      if (LoadHeartFilterFile(path, loaded)) {
        gCorrectionHeartFilter = loaded;
        return true;
      }
    } catch (const std::invalid_argument&) {
      // A file with a value that is no number fails to load like one with a wrong count:
      // the search goes on to an older firmware's file.
    }
  }
  return false;
}

// A production date later than `now` gives a negative age.
int RecorderAgeInDays(const RegisterImage& image, TDateTime now) {
  const int day = image.at(6), month = image.at(7), year = 2000 + image.at(8);
  if (!IsValidDate(year, month, day)) throw std::invalid_argument("Invalid argument to date encode");
  return static_cast<int>(Round(now) - EncodeDateDays(year, month, day));
}

int RetransmissionsPerInterval(int intervalSeconds, uint8_t retransmitMinutes, uint8_t firmware) {
  if (retransmitMinutes == 0 || firmware == 36) return 0;
  // Whole minutes only: an interval below 60 seconds becomes 0 and has no retransmissions.
  const int minutes = intervalSeconds / 60;
  if (minutes <= 0) return 0;
  // Subtracting one leaves out a retransmission that would fall on the next interval: 3600 seconds
  // with 15 minutes gives 59 / 15 = 3, at minutes 15, 30 and 45 but not 60.
  return (minutes - 1) / retransmitMinutes;
}

bool SalinitySwitchOn(const RegisterImage& image, int flagRegister) {
  return (image.at(static_cast<size_t>(flagRegister)) & 0x80) != 0;
}

int RetransmissionsPerInterval(int intervalSeconds, uint8_t retransmitMinutes) {
  return RetransmissionsPerInterval(intervalSeconds, retransmitMinutes, CurrentLogger().RecVersion());
}

bool SalinitySwitchOn(const RegisterImage& image, const RecorderSession& session) {
  return SalinitySwitchOn(image, gTypeTable[CurrentLogger(session).TypeNr()].FlagA);
}

// A calculation type outside 1 to 12 falls back to setting 1, which is 80 Hz.
// LoadCorrectionHeartFilter below applies the same rule, so change both together to keep the name
// in step with the file searched for.
std::string CorrectionFilterFileName(uint8_t version) {
  const uint8_t calcType = gMeasurementDefinition.gNmsCalcType;
  const uint8_t setting = (calcType >= 1 && calcType <= 12) ? calcType : 1;
  return CorrectionFilterFileName(gTypeCodesOld[CurrentLogger().TypeNr()], version, gHrTargetFrequencies[setting]);
}

// Changes only the filter held in `session`; gHeartFilterChosen is left to
// ChooseCorrectionHeartFilter.
bool LoadCorrectionHeartFilter(const std::filesystem::path& programDir, const TCurrentLogger& logger, uint8_t calcType,
                               RecorderSession& session) {
  const uint8_t setting = (calcType >= 1 && calcType <= 12) ? calcType : 1;
  return session.gHeartFilters.LoadCorrectionHeartFilter(programDir / "Filters", gTypeCodesOld[logger.TypeNr()],
                                                         logger.RecVersion(), gHrTargetFrequencies[setting]);
}

// The flag is cleared before `load` runs, so it stays 0 if `load` throws or is not called at all.
void ChooseCorrectionHeartFilter(const TCurrentLogger& logger, uint8_t calcType, const std::function<bool()>& load,
                                 RecorderSession& session) {
  HeartFilters& filters = session.gHeartFilters;
  filters.gHeartFilterChosen = 0;
  if (logger.IsHeartType() && calcType != kImportedFilterSetting) filters.gHeartFilterChosen = load() ? 1 : 0;
}

}  // namespace velmora
