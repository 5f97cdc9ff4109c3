/*
 * Opens a stored measurement sequence and makes it the current one. The file name is split into
 * sequence number and recorder name and checked against the selected recorder; then the image is
 * read and the session's timing and definition are derived from it. A RAM dump beside the file
 * supplies the extra measurement and stays in openedRamDump, where ReadOpenedExtraMeasurement
 * finds it, so that method has work only after LoadMidFile has kept a dump.
 */
#include "shell/measurement_open.h"
#include "shell/sequence_start.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/register_image.h"
#include "core/sequence_timing.h"
#include "core/shell_model_rows.h"
#include "link/apply_image.h"
#include "link/clock_files.h"
#include "link/image_routines.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_window_texts.h"
#include "shell/recent_list.h"
#include "shell/register_file_readers.h"

namespace velmora {

namespace {

std::string UpperText(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return upper;
}

}  // namespace

// Splits at the first occurrence of the letter code, ignoring case. With letter "T", "12T0125"
// splits at index 2 into number 12 and name "T0125"; "T0125" alone gives nothing, because no
// digits precede the code.
std::optional<MeasurementFileName> ParseMeasurementFileName(std::string_view stem, std::string_view letter,
                                                            bool acceptV) {
  const std::string name = UpperText(stem);
  std::size_t at = letter.empty() ? std::string::npos : name.find(UpperText(letter));
  if (at == std::string::npos && acceptV) at = name.find('V');
  if (at == std::string::npos || at == 0) return std::nullopt;
  const std::string number = name.substr(0, at);
  // Nine digits at most keep std::stoi within a 32-bit int, so it can't throw here.
  if (!std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }) || number.size() > 9)
    return std::nullopt;
  return MeasurementFileName{std::stoi(number), name.substr(at, 10)};
}

bool TMainForm::LoadMidFile(const std::string& midFileName) {
  TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  const std::filesystem::path file(midFileName);
  const auto parsed = ParseMeasurementFileName(file.stem().string(), gTypeTable[type].Letter, NamesFilesWithV(type));
  if (!parsed || parsed->recorderName != UpperText(logger.RecorderName) || parsed->sequenceNr < 0) {
    view_.ShowError("MID-file does not belong to recorder: " + logger.RecorderName);
    return false;
  }
  // Both refusals come before the file name, sequence number and recent list change, so a rejected
  // file leaves those as they were.
  if (!ReadMIDFile(file)) {
    view_.ShowError("Error reading " + midFileName);
    return false;
  }
  DataFileName = midFileName;
  logger.SetSequenceNumber(parsed->sequenceNr);
  SetDataPath(file.parent_path().string());
  AddRecentEntry(recorderIni.RecentMeasurements, midFileName);
  WriteSelectedRecorderIni();
  view_.SetPanel(kPanelSequence, "Meas.seq.no: " + std::to_string(parsed->sequenceNr));
  RefreshCaption();

  ApplyMidImage();
  session_.gSequenceFileBase = GetDataPath() + std::to_string(parsed->sequenceNr) + logger.RecorderName;
  ComputeMemoryUsed(session_.gMidImage, false, false, session_);
  DecodeMidTiming(true);
  MID2ReConTime(false, session_);
  NormaliseFreshBatteryFile(session_.gMidImage, file);
  Mid2NtNms(nmsMid, false);
  ClearExtraMeasurements(session_);
  // Drops the previous sequence's dump, which would otherwise survive when this one has none.
  openedRamDump.clear();
  // Off line a power-down is the opened sequence's own: one registered in another sequence
  // would leave this one's extra measurement unread.
  if (!session_.gConnected) session_.gPowerDownRegistered = false;
  // A nonzero register 57 already registers the power-down, so the dump isn't read and
  // openedRamDump stays empty.
  if (session_.gMidImage.contains(57) && session_.gMidImage[57] != 0) {
    session_.gPowerDownRegistered = true;
  } else {
    std::vector<uint8_t> ram;
    RamDumpState state;
    const bool dumped = ReadRAMFile(file.parent_path() / (file.stem().string() + ".MRD"), type,
                                    uint8_t(logger.RecVersion()), ram, state);
    if (state.gPowerDownRegistered) session_.gPowerDownRegistered = true;
    // Without the dump there is nothing to read the extra measurement from.
    if (state.extraMeasurementsCleared)
      ClearExtraMeasurements(session_);
    else if (dumped)
      ReadStoredExtraMeasurement(session_, ram);
    // The move empties ram, so it has to follow ReadStoredExtraMeasurement.
    if (dumped) openedRamDump = std::move(ram);
  }
  return true;
}

// Needs gSequenceFileBase from LoadMidFile. If the clock file can't be read, the record is reset,
// so no other sequence's clock remains, and reconversion is switched off.
void TMainForm::TakeSequenceClock() {
  if (ReadClockFile(session_.gSequenceFileBase + ".CLK", session_.gClockRecord)) return;
  session_.gClockRecord = TClockRecord{};
  reconDefinition.gReconvertFlag = false;
}

// Reads the kept dump only for firmware below the model's gRstMinVersion, or below 30 on
// QBXWiskNr.
void TMainForm::ReadOpenedExtraMeasurement() {
  if (session_.gPowerDownRegistered || openedRamDump.empty()) return;
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  const int firmware = logger.RecVersion();
  if (firmware < gRstMinVersion[type] || (type == QBXWiskNr && firmware < 30))
    ReadExtraMeasurement(session_, openedRamDump);
}

}  // namespace velmora
