// Opening a recorder from its files on disk: a .RID register image or the
// recorder INI make it the current recorder just as a connection would.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "core/recorder_session.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/shell_model_rows.h"
#include "data/data_errors.h"
#include "link/apply_image.h"
#include "link/image_routines.h"
#include "shell/close_question.h"
#include "shell/main_form.h"
#include "shell/main_window_texts.h"
#include "shell/model_constants_check.h"
#include "shell/recent_list.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

std::string UpperFileName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The letter code: the first character and up to two following letters A-Z.
std::string LetterCode(const std::string& fileName) {
  const std::string name = UpperFileName(fs::path(fileName).filename().string());
  if (name.empty()) return {};
  std::string code(1, name[0]);
  for (std::size_t i = 1; i < 3 && i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i) code += name[i];
  return code;
}

// The serial number is the decimal number after the letter code of a recorder file's name;
// a name whose rest is no number raises the conversion error.
int32_t SerialAfterLetterCode(const std::string& fileName) {
  const std::string stem = fs::path(fileName).stem().string();
  const std::string digits = stem.substr(std::min(LetterCode(fileName).size(), stem.size()));
  int32_t serial = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), serial);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw ConvertError("'" + digits + "' is not a valid integer value");
  return serial;
}

}  // namespace

void TMainForm::Settings2Last() {
  const TCurrentLogger& logger = CurrentLogger();
  saved_.lastRecorderName = LastRecorderName;
  saved_.recorderName = logger.RecorderName;
  saved_.recorderFileName = RecorderFileName;
  saved_.lastUplMeasNr = LastUplMeasNr;
  saved_.lastUplNrByte = session_.gLastUplNrByte;
  saved_.lastUplNrData = session_.gLastUplNrData;
  saved_.userNrData = session_.gUserNrData;
  saved_.priTypeDir = PriTypeDir;
  saved_.typeDir = gTypeDir;
  saved_.dataPath = GetDataPath();
  saved_.userDataPath = UserDataPath;
  saved_.recorderIni = recorderIni;
  saved_.recentMeasurements = recorderIni.RecentMeasurements;
  saved_.rid = session_.gRidImage;
  saved_.mid = session_.gMidImage;
  saved_.model = logger.TypeNr();
  saved_.serial = logger.SerialNumber();
  saved_.recorderNotSelected = logger.RecorderNotSelected;
}

void TMainForm::Last2Settings() {
  TCurrentLogger& logger = CurrentLogger();
  const bool modelSwitched = logger.TypeNr() != saved_.model;
  if (modelSwitched) SelectRecorderType(saved_.model, false);
  LastRecorderName = saved_.lastRecorderName;
  logger.RecorderName = saved_.recorderName;
  RecorderFileName = saved_.recorderFileName;
  LastUplMeasNr = saved_.lastUplMeasNr;
  session_.gLastUplNrByte = saved_.lastUplNrByte;
  session_.gLastUplNrData = saved_.lastUplNrData;
  session_.gUserNrData = saved_.userNrData;
  PriTypeDir = saved_.priTypeDir;
  gTypeDir = saved_.typeDir;
  SetDataPath(saved_.dataPath);
  UserDataPath = saved_.userDataPath;
  // The other recorder's INI, read before its RID failed, does not describe this recorder.
  recorderIni = saved_.recorderIni;
  ApplyRecorderIniChoices(session_);
  recorderIni.RecentMeasurements = saved_.recentMeasurements;
  session_.gRidImage = saved_.rid;
  session_.gMidImage = saved_.mid;
  // Switching back gave the model's defaults; the recorder open before has its own
  // firmware, variant and firmware flags, which its image tells again.
  if (modelSwitched && !saved_.recorderNotSelected) {
    ApplyRidImage(session_);
    SetRawCountLimits();
  }
  logger.SetSerialNumber(saved_.serial);
  logger.RecorderNotSelected = saved_.recorderNotSelected;
  RefreshCaption();
}

bool TMainForm::MatchRecorderFileType(const std::string& fileName, bool allowTypeSwitch, bool closeChildren) {
  const std::string code = LetterCode(fileName);
  if (code.empty()) return false;
  const TLoggerType current = CurrentLogger().TypeNr();
  if (!allowTypeSwitch) return code == gTypeTable[current].Letter || (NamesFilesWithV(current) && code == "V");
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    const bool match = code == gTypeTable[m].Letter || (code == "V" && NamesFilesWithV(m));
    if (!match) continue;
    SelectRecorderType(TLoggerType(m), closeChildren);
    return true;
  }
  return false;
}

namespace {

// The acoustic recorder's reports and estimate tell its transmit offset and retransmit
// interval from its own image, not from the recorder connected last.
void KeepAcousticTransmitSettings(RecorderSession& session) {
  if (CurrentLogger(session).TypeNr() != QbxUlvoAtHrtNr) return;
  session.gRidByte196 = session.gRidImage.at(196);
  session.gRidByte197 = session.gRidImage.at(197);
}

// The drift and time corrections chosen before belong to the data of the recorder they were
// chosen for.
void ForgetEarlierCorrections(RecorderSession& session) {
  ResetPressureDrift(PressureDefinitionSettings());
  SensorDefinitionSettings().condDrift = ConductivityDrift{};
  ResetTimeCorrection(session);
  SetDurationsToOneDay(session);
}

}  // namespace

bool TMainForm::OpenRidFile(const std::string& ridFileName, bool takeFolder) {
  LastUplMeasNr = saved_.lastUplMeasNr;
  recorderIni.gRecorderDataPath.clear();
  const RegisterImage earlier = session_.gRidImage;
  if (!ReadRIDFile(ridFileName)) {
    view_.Ask("File Error", "Unable to read from the RID file", kMbOk | kMbIconError);
    return false;
  }
  const TLoggerType type = CurrentLogger().TypeNr();
  const uint8_t code = session_.gRidImage.contains(2) ? session_.gRidImage[2] : 0;
  if (code != gTypeCodesOld[type] && code != gTypeCodesNew[type]) {
    session_.gRidImage = earlier;  // the image of another model is not kept
    ReadImageSettings(session_.gRidImage, session_);
    view_.Ask("Recorder Type Error", "The RID file belongs to a different type", kMbOk | kMbIconError);
    return false;
  }
  TCurrentLogger& logger = CurrentLogger();
  // A checksum fault that passed on compare was found in the last connection's reads, not in this file.
  session_.gCrcPassedOnCompare = false;
  ApplyRidImage();
  RecorderFileName = ridFileName;
  LastRecorderName = logger.RecorderName;
  logger.RecorderName = fs::path(ridFileName).stem().string();
  session_.gUseRbd = ReadRBDFile(RBDPath / (logger.RecorderName + ".RBD"));
  session_.gRecorderFileBase = (fs::path(ridFileName).parent_path() / logger.RecorderName).string();
  NormaliseFreshBatteryFile(session_.gRidImage, ridFileName);
  CopyRidToMid();
  Mid2NtNms(nmsRid, false);
  if (takeFolder) {
    recorderIni.RecentMeasurements.clear();
    SetDataPath(fs::path(ridFileName).parent_path().string());
    const bool iniExists = fs::exists(logger.RecIniFileName());
    ReadRecIniFile();
    if (iniExists && !recorderIni.gRecorderDataPath.empty())
      TakeRecorderIniCounts();
    else
      LastUplMeasNr = OpenedRecorderLastSequence(false);
  }
  AddRecentEntry(typeIni.RecentRecorders, ridFileName);
  WriteTypeIniFile();
  logger.RecorderNotSelected = false;
  RefreshCaption();
  SetRawCountLimits();
  // The reports of the opened recorder print its own calibration, never what an earlier
  // connection or file left in the session.
  LoadRidCalibration(session_);
  ClearPressureCorrections(*this);
  ForgetEarlierCorrections(session_);
  KeepAcousticTransmitSettings(session_);
  return true;
}

uint32_t TMainForm::OpenedRecorderLastSequence(bool iniExists) const {
  if (iniExists && !recorderIni.gRecorderDataPath.empty()) return recorderIni.TestLastUplMeasNr;
  return uint32_t(session_.gRidImage.at(44) * 256 + session_.gRidImage.at(43));
}

// The reader leaves the last retrieval's numbers for the opening to take over.
void TMainForm::TakeRecorderIniCounts() {
  RecorderSession& session = session_;
  LastUplMeasNr = recorderIni.TestLastUplMeasNr;
  session.gLastUplNrData = recorderIni.readLastUplNrData;
  session.gLastUplNrByte = recorderIni.readLastUplNrByte;
  session.gUserNrData = recorderIni.readLastUplNrByte;
}

void TMainForm::TakeRecorderSelected(const std::string& recorderName) {
  TCurrentLogger& logger = CurrentLogger();
  session_.gPowerDownRegistered = false;
  logger.RecorderName = recorderName;
  logger.RecorderNotSelected = false;
  ClearExtraMeasurements(session_);
  logger.SetSequenceNumber(-1);
  DataFileName.clear();  // the measurement open until now was the earlier recorder's
  view_.SetPanel(kPanelSequence, "");
  logger.SetRecVersion(session_.gRidImage.contains(9) ? session_.gRidImage[9] : logger.RecVersion());
}

bool TMainForm::OpenFromRidFile(const std::string& path) {
  const fs::path file(path);
  SetDataPath(file.parent_path().string());
  RecorderFileName = path;
  CurrentLogger().RecorderName = UpperFileName(file.stem().string());
  if (!OpenRidFile(path, false)) {
    view_.Ask("RID File Error",
              "Error occured while reading the RID file\r" + path + "\rPlease select a different INI/RID file",
              kMbOk | kMbIconError);
    Last2Settings();
    return false;
  }
  TakeRecorderSelected(file.stem().string());
  recorderIni.RecentMeasurements.clear();
  const bool iniExists = fs::exists(CurrentLogger().RecIniFileName());
  ReadRecIniFile();
  // Its INI is written back with its own last sequence number, not the recorder's open before.
  LastUplMeasNr = OpenedRecorderLastSequence(iniExists);
  reconvFlag = false;
  return true;
}

bool TMainForm::OpenFromRecorderIni(const std::string& path, bool silent) {
  const fs::path file(path);
  TCurrentLogger& logger = CurrentLogger();
  recorderIni.RecentMeasurements.clear();
  logger.RecorderName = UpperFileName(file.stem().string());
  logger.SetSerialNumber(SerialAfterLetterCode(path));
  ReadRecIniFile();
  if (recorderIni.gRecorderDataPath.empty()) {
    view_.Ask("INI file error", "Error occured while reading the INI file\rPlease try again", kMbOk | kMbIconError);
    Last2Settings();
    return false;
  }
  TakeRecorderIniCounts();
  SetDataPath(recorderIni.gRecorderDataPath);
  logger.RecorderName = file.stem().string();
  RecorderFileName = GetDataPath() + logger.RecorderName + ".RID";
  if (!fs::exists(RecorderFileName)) {
    Last2Settings();
    view_.Ask("", "Found the INI file but not the RID file!\rPlease try again", kMbOk | kMbIconWarning);
    return false;
  }
  if (!OpenRidFile(RecorderFileName, false)) {
    view_.Ask("RID file error",
              "Read INI file OK, but an error occured while reading the RID file\r" + RecorderFileName +
                  "\rPlease try to locate the RID file",
              kMbOk | kMbIconError);
    Last2Settings();
    return false;
  }
  // Reading the RID starts from the number of the recorder open before; this one's is its INI's.
  LastUplMeasNr = recorderIni.TestLastUplMeasNr;
  TakeRecorderSelected(logger.RecorderName);
  (void)silent;
  return true;
}

TMainForm::RecorderOpen TMainForm::OpenRecorderFile(const std::string& path, bool allowTypeSwitch, bool silent,
                                                    bool closeChildren) {
  Settings2Last();
  if (!MatchRecorderFileType(path, allowTypeSwitch, closeChildren)) {
    view_.Ask("", "The selected file is not the right recorder type!\rPlease try again", kMbOk | kMbIconWarning);
    return RecorderOpen::Failed;
  }
  const std::string extension = UpperFileName(fs::path(path).extension().string());
  bool opened = false;
  try {
    if (extension == ".INI")
      opened = OpenFromRecorderIni(path, silent);
    else if (extension == ".RID")
      opened = OpenFromRidFile(path);
  } catch (...) {
    Last2Settings();  // an error ends the open with the earlier recorder current again
    throw;
  }
  if (!opened && CurrentLogger().TypeNr() != saved_.model) Last2Settings();  // the model switched for nothing
  return opened ? RecorderOpen::Opened : RecorderOpen::Failed;
}

}  // namespace velmora
