#include "shell/main_form.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "calibration/activity_category.h"
#include "calibration/magnetic_field_definition.h"
#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "core/calculator_inputs.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/recorder_rules.h"
#include "core/date_time_text.h"
#include "core/default_firmware_model_rows.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/features.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/shell_model_rows.h"
#include "core/session_model_switch.h"
#include "core/setup_model_rows.h"
#include "core/startup.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "link/info_report.h"
#include "link/recorder_files.h"
#include "link/recorder_identity.h"
#include "link/start_erase.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "setup/gps_interval_rules.h"
#include "setup/start_sequence.h"
#include "shell/baud_trim.h"
#include "shell/close_question.h"
#include "shell/format_choices.h"
#include "shell/main_window_texts.h"
#include "shell/mid_definition.h"
#include "shell/oor_choices.h"
#include "shell/raw_count_limits.h"
#include "shell/register_file_readers.h"

namespace velmora {

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// Register 1 of the RID marks the variant of the recorder read (16 or 32: freeze); while no
// recorder has been read it holds 1.
void ClearRecorderVariantMark(RegisterImage& rid) {
  if (rid.contains(1)) rid[1] = 1;
}

// Resizing keeps the registers already there and clears the new ones.
void Resize(RegisterImage& image, std::size_t registers) {
  RegisterImage sized(registers);
  const std::size_t keep = std::min(registers, image.highest());
  for (std::size_t reg = 1; reg <= keep; ++reg) sized[reg] = image[reg];
  image = std::move(sized);
}

void CreateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) throw std::runtime_error("Cannot create " + folder.string());
}

}  // namespace

bool ReadProductionMode(const platform::SettingsStore& registry, const std::vector<std::string>& arguments) {
  if (registry.ReadInteger("Mode", "M", 99) == kProductionModeValue) return true;
  const std::string keyword = registry.ReadString("Mode", "Keyword", kDefaultProductionKeyword);
  return !keyword.empty() && arguments.size() > 1 && Upper(arguments[1]) == Upper(keyword);
}

int DefaultRecorderNr(TApplicationType edition) {
  switch (edition) {
    case atVelmora: return 6;
    case atQuorra: return 4;
    default: return 3;
  }
}

TMainForm::TMainForm(platform::SettingsStore& registry, std::filesystem::path dir, MainFormView& view,
                     RecorderSession& session, UserSettings& settings)
    : Dir(std::move(dir)), registry_(registry), view_(view), session_(session), settings_(settings) {}

TMainForm::~TMainForm() = default;

void TMainForm::SetDataPath(const std::string& value) { _DataPath = platform::AppendPathSeparator(value); }

TypeIniContext TMainForm::TypeContext() const {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  TypeIniContext c;
  c.model = type;
  c.edition = gApplicationType;
  c.modelStartDelay = gTypeTable[type].DT;
  c.type0OldSerial = session_.gType0OldSerial;
  c.fwAbove12 = session_.gFwAbove12;
  c.altEncoder = gAltEncoderTypes[type];
  c.powOnType = gPowOnTypes[type];
  // The definition's feature keys are kept for the recorders the features themselves accept.
  c.continuousSupported = TFeatureContinuous.Supported(logger, session_);
  c.saveBufferSupported = TFeatureSaveBuffer.Supported(logger, session_);
  c.locale = FormatSettings::FromUserLocale();
  return c;
}

RecorderIniContext TMainForm::RecorderContext(const RecorderSession& session) const {
  const TCurrentLogger& logger = CurrentLogger(session);
  const TLoggerType type = logger.TypeNr();
  RecorderIniContext c;
  c.model = type;
  c.pressureModel = gPressureTypes[type];
  c.tiltCompType = logger.IsTiltCompType();
  c.loadCell = logger.HasLoadCellSensor();
  c.subTypeActive = logger.SubTypeActive(session);
  c.sensorMode = session.gSensorMode;
  c.maxMeas = gTypeTable[type].MaxMeas;
  c.modelStartDelay = gTypeTable[type].DT;
  c.type0OldSerial = session.gType0OldSerial;
  c.fwAbove12 = session.gFwAbove12;
  // A multi-start keeps the depth limit it was defined with for every recorder it starts.
  c.multiMode = gMeasurementDefinition.NmsMultiMode;
  c.locale = FormatSettings::FromUserLocale();
  return c;
}

void TMainForm::FormCreate(const std::vector<std::string>& arguments) {
  TCurrentLogger& logger = CurrentLogger();
  ImportPath = Dir;
  RegisterEvent("Started " + std::string(ApplicationName(gApplicationType)) + " " + gVersionText);
  // The data files and the text printouts name the edition that runs and its version.
  gDataEnvironment().applicationName = std::string(ApplicationName(gApplicationType));
  gDataEnvironment().versionText = gVersionText;
  logger.RecorderNotSelected = true;
  TypeIniFileName.clear();
  if (gApplicationType != atPellam) {
    NMSPath = Dir / "NMS";
    RBDPath = Dir / "RBD";
    CreateFolder(NMSPath);
    CreateFolder(RBDPath);
  }
  TemplateListFileName = (Dir / "Templets.INI").string();
  SetProgramDefinitionFiles({NMSPath, TemplateListFileName});
  PriTypeDir = Dir;
  gTypeDir = Dir.string();
  SetDataPath(Dir.string());
  logger.RecorderName.clear();
  logger.SetSequenceNumber(-1);
  LastUplMeasNr = 0;
  UserDataPath = GetDataPath();
  // A new sequence starts now, and so does a reconversion, until a recorder or a definition says otherwise.
  const TDateTime now = Now();
  gMeasurementDefinition.ResetToStartup(now);
  ResetMeasurementDefinition();
  session_.gReconStartDate = DatePart(now);
  session_.gReconStartTime = TimePart(now);
  ResetMultiIntervalDefaults(gMeasurementDefinition);

  const int nr = registry_.ReadInteger("Recorder", "Nr", DefaultRecorderNr(gApplicationType));
  logger.SetTypeNr(IsLoggerTypeOrdinal(nr - 1) ? TLoggerType(nr - 1) : logger.GetValidType(0));
  session_.gProductionMode = ReadProductionMode(registry_, arguments);
  SetProgramProductionMode(session_.gProductionMode);
  // This edition's activity recorders start with an external acceleration limit of 100 mg.
  if (gApplicationType == atVelmora) settings_.sensorOptions.gActivityWord = 100;
  settings_.sensorOptions.gActivityFlag = true;

  ChangeTypeFolder(false);
  ClearViewsAfterOperationsOfCpEdition();
  session_.gUserNrData = gTypeTable[logger.TypeNr()].MaxData;
  session_.gRetrieveByUserDefinition = false;
  SetDefaultRecVersion();
  AllocateRegisterBuffers();
  ClearRecorderVariantMark(session_.gRidImage);
  if (link_) link_->SelectModel(logger.TypeNr());
  // With no recorder selected yet the edition decides whether the model starts temperature-only,
  // as it does when the model is chosen.
  ResetCalculatorInputs(now, session_);
  if (gApplicationType == atPellam) return;
  view_.SetConnectionWizardCaption(gCableResetTypes[logger.TypeNr()] ? "Cable Connection" : "Com Box Connection");
  view_.RefreshMenus();
  CreateFolder(gTypeDir);
  RefreshCaption();
  session_.gCalcMemoryMode = -1;
  SetDefaultRecVersion();
  SetCalculatorMemoryOfModel();
  session_.gFlashErasePostTest = true;
}

void TMainForm::FormClose() {
  WriteTypeIniFile();
  WriteRegistryRecorderType();
}

void TMainForm::WriteRegistryRecorderType() {
  const TCurrentLogger& logger = CurrentLogger();
  registry_.WriteString("Recorder", "Type", TCurrentLogger::ApplicationTypeName(logger.TypeNr(), true));
  registry_.WriteInteger("Recorder", "Nr", int(logger.TypeNr()) + 1);
}

void TMainForm::ChangeTypeFolder(bool readMeasurementDefinition) {
  const TLoggerType type = CurrentLogger().TypeNr();
  PriTypeDir = Dir / TCurrentLogger::ApplicationTypeName(type, false);
  SetDataPath(PriTypeDir.string());
  TypeIniFileName = (Dir / (std::string(gTypeFileNames[type]) + ".ini")).string();
  UserDataPath = PriTypeDir.string();
  typeIni.UserDataPath = UserDataPath;
  ReadTypeIniFile(readMeasurementDefinition);
  UserDataPath = typeIni.UserDataPath;
  CurrentLogger().SetUserDefOn(typeIni.UserDefOn);
  gTypeDir = PriTypeDir.string();
  if (CurrentLogger().UserDefOn()) UseUserDataPath();
  CreateFolder(gTypeDir);
}

bool TMainForm::UseUserDataPath() {
  std::error_code ec;
  std::filesystem::create_directories(UserDataPath, ec);
  if (!std::filesystem::is_directory(UserDataPath)) {
    CurrentLogger().SetUserDefOn(false);
    typeIni.UserDefOn = false;
    return false;
  }
  SetDataPath(UserDataPath);
  return true;
}

bool TMainForm::TestPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path)) return true;
  view_.ShowError("There was an error creating the path:\r" + path.string());
  return false;
}

void TMainForm::AllocateRegisterBuffers() {
  const TCurrentLogger& logger = CurrentLogger();
  const std::size_t registers = logger.GetMaxIndSize();
  for (RegisterImage* image : {&session_.gRidImage, &session_.gMidImage, &session_.gRidReadBack,
                               &session_.gSettingsImage, &session_.gMedImage, &session_.gRbdImage})
    Resize(*image, registers);
  Resize(session_.gRamImage, logger.GetRAMSize());
}

void TMainForm::SetDefaultRecVersion(bool sessionFlags) {
  TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  const uint8_t version = DefaultFirmware(type, gApplicationType).value_or(gLatestFwVersion[type]);
  if (SetsSubTypeByEdition(type)) logger.SetSubTypeActive(gApplicationType == atQuorra);
  if (sessionFlags) SetDefaultFirmwareFlags(session_, type);
  // The QBX Wisk assumed outside the Quorra edition is the firmware-14 one with the larger memory.
  if (type == QBXWiskNr && gApplicationType != atQuorra) session_.gCalcMemoryMode = 1;
  logger.SetRecVersion(version);
  int32_t maxMeasurements = 0;
  GetRecorderCapacity(maxMeasurements, session_.gCalcMemorySize);
  SetRawCountLimits();
}

// The 64 MiB recorder offers one memory only: the calculators start from it.
void TMainForm::SetCalculatorMemoryOfModel(bool sessionFlags) {
  if (!HasSingleLargeMemory(CurrentLogger().TypeNr())) return;
  session_.gCalcMemoryMode = 1;
  session_.gCalcMemorySize = 67108864;
  if (sessionFlags) session_.gUsbTypeReg2 = true;
}

void TMainForm::SetRawCountLimits() {
  velmora::SetRawCountLimits(oorSettings, CurrentLogger().TypeNr(), {session_.gType0Fw22, session_.gType3Fw30Mode1});
}

void TMainForm::SelectRecorderType(TLoggerType type, bool closeChildren) {
  TCurrentLogger& logger = CurrentLogger();
  logger.SetTypeNr(type);
  SwitchSessionModel(session_, logger.TypeNr());
  // No recorder is selected now: the name shows no variant of the one read before.
  ClearRecorderVariantMark(session_.gRidImage);
  ShowRecorderType(logger.TypeNr(), closeChildren);
}

void TMainForm::ShowRecorderType(TLoggerType type, bool closeChildren) {
  TCurrentLogger& logger = CurrentLogger();
  if (closeChildren) view_.CloseAllChildren();
  logger.SetTypeNr(type);
  type = logger.TypeNr();
  TypeIniFileName = (Dir / (std::string(gTypeFileNames[type]) + ".ini")).string();
  if (gApplicationType != atPellam)
    view_.SetConnectionWizardCaption(gCableResetTypes[type] ? "Cable Connection" : "Com Box Connection");
  ReleasePoweredPort();
  // A trim suits one recorder's clock: the next model starts at its own rate.
  settings_.baudTrim.gBaudTrimChoice = kBaudTrimNominal;
  view_.ForgetModelChoices();
  logger.SetRecVersion(gLatestFwVersion[type]);
  const bool tempOnly = StartsTemperatureOnly(type);
  logger.TempOnly = tempOnly;
  logger.SetSubTypeActive(tempOnly);
  settings_.sensorOptions.gActivityFlag = true;  // the correction switch starts on for every model
  ForgetRecorderFlags();
  ResetMeasurementDefinition();
  ChangeTypeFolder(false);
  recorderIni.RecentMeasurements.clear();
  typeChosen = true;
  view_.SetPanel(kPanelSequence, "");
  WriteRegistryRecorderType();
  DataFileName.clear();
  logger.RecorderNotSelected = true;
  logger.SetSequenceNumber(-1);
  ResetModelChoices();
  session_.gCalcMemoryMode = -1;
  SetDefaultRecVersion(false);
  session_.gFlashErasePostTest = true;
  SetCalculatorMemoryOfModel(false);
  // The calculator's usage figures (time on deck, GPS fixes) start afresh for the model.
  ResetCalculatorFigures(Now(), session_);
  RefreshCaption();
  view_.RefreshMenus();
}

void TMainForm::ResetModelChoices() {
  const TRec& row = gTypeTable[CurrentLogger().TypeNr()];
  if (link_) {
    link_->SelectModel(CurrentLogger().TypeNr());
    link_->SetDataEchoChecks(true, true);
  }
  // The earlier model's out-of-range choices do not carry over.
  recorderIni.gOorUor = 0;
  oorSettings.gOorDvMode = kOorCountOnly;
  session_.gOorCorrClamp = session_.gOorCorrPrevious = false;
  recorderIni.gTempCorPonly = false;
  recorderIni.gReconAllMeasLast = true;
  recorderIni.gSwapXZ = false;
  recorderIni.gTiltNewOrigo = recorderIni.gTiltNewOrigoRetrieve = false;
  recorderIni.gUseFreeze = false;
  recorderIni.gFreezeFrom = 1;
  recorderIni.gFreezeTo = 100;
  recorderIni.gFreezeTemp = 19.49;
  reconvFlag = false;
  datFilePath.clear();
  gConversionChoices = ConversionChoices{};
  // The reconversion of the new model starts afresh: every measurement, the normal temperature
  // correction, no dive shift, binary zero or time shift correction of the model before.
  reconDefinition.gReconAllMeas = true;
  reconDefinition.gConvertFromNr = 1;
  reconDefinition.gConvertToNr = int32_t(row.MaxMeas);
  reconDefinition.gTocrClamp = reconDefinition.gTocrOption2 = false;
  reconDefinition.gEnabledTSD = false;
  reconDefinition.gReconChBox = false;
  reconDefinition.gTimeCorrectOn = false;
  // The drifts the dialogs keep for the conversions end with the model they were chosen for.
  ResetPressureDrift(PressureDefinitionSettings());
  SensorDefinitionSettings().condDrift = ConductivityDrift{};
  ResetTimeCorrection(session_);
  SetDurationsToOneDay(session_);
  TMeasurementDefinition& definition = gMeasurementDefinition;
  definition.NmsMultiMode = false;
  definition.gBlinkOn = false;
  definition.NmsOrientation = false;
  settings_.sensorOptions.gMagneticField.gMagCorrOn = true;
  settings_.sensorOptions.gActivityFlag = true;
  gDataEnvironment().dataNullFlag = false;
  ClearViewsAfterOperationsOfCpEdition();
}

// The edition without the view menus opens no data view after a retrieval, reconversion or start.
void TMainForm::ClearViewsAfterOperationsOfCpEdition() {
  if (gApplicationType != atVelmoraCP) return;
  typeIni.gAfterDRView = typeIni.gAfterReconViewDAT = typeIni.gAfterReconViewTSD = typeIni.gAfterReconViewROC =
      typeIni.gAfterSSView = false;
}

// What the last recorder's identity and the last definitions said about it does not
// describe a recorder of the new model.
void TMainForm::ForgetRecorderFlags() {
  RecorderSession& session = session_;
  session.gExtraTempValid = session.gExtraPressValid = session.gExtraCondValid = false;
  session.gMeasBytesCorrected = false;
  session.gEncodeFlag = true;
  session.gRechargeable = session.gOldFwCharged = false;
  gMeasurementDefinition.gRechargeChk = false;
  settings_.sensorOptions.gTiltChk2 = settings_.sensorOptions.gTiltChb = false;
  gAskCalcParameters = true;
  reconDefinition.gReconvertFlag = false;
  reconDefinition.gConvOption = false;
  reconDefinition.gReconChBox = false;
}

// A recorder powered by the port belongs to the old model: it is let go, and
// given a moment before anything is sent for the new one.
void TMainForm::ReleasePoweredPort() {
  if (!link_ || !link_->PortPowered()) return;
  link_->CloseComPort();
  view_.SetPanel(kPanelPort, "     ");
  link_->Wait(500);
}

std::string TMainForm::Caption() const {
  const TCurrentLogger& logger = CurrentLogger();
  const std::string recorder = logger.RecorderNotSelected ? std::string() : logger.RecorderName;
  return MainWindowCaption(applicationTitle(), logger.LoggerTypeName(), recorder, GetDataPath());
}

void TMainForm::RefreshCaption() { view_.SetCaptionText(Caption()); }

bool TMainForm::ReadRIDFile(const std::filesystem::path& file) {
  if (!ReadRegisterFile(file, CurrentLogger().TypeNr(), session_.gRidImage)) return false;
  ReadImageSettings(session_.gRidImage, session_);
  // The information report remade from the file tells it as the recorder's last connection.
  if (const auto saved = FileModificationTime(file))
    session_.gRidFilePcTime = FormatDateTime("ddddd tt", *saved, FormatSettings::FromUserLocale());
  return true;
}

// Only a changed image is written: the file's time is the recorder's last connection,
// which the reports show.
bool TMainForm::NormaliseFreshBatteryFile(RegisterImage& image, const std::filesystem::path& file) {
  const uint16_t battery = image.wordAt(16);
  NormaliseFreshBatteryRegisters(image);
  if (image.wordAt(16) == battery) return true;
  const std::size_t count = std::min<std::size_t>(CurrentLogger().GetMaxIndSize(), image.highest());
  if (WriteRegisterFile(file, image.registers().first(count))) return true;
  view_.Ask("File Error", "Unable to write the battery level to " + file.string(), kMbOk | kMbIconError);
  return false;
}

bool TMainForm::ReadMIDFile(const std::filesystem::path& file) {
  if (!ReadRegisterFile(file, CurrentLogger().TypeNr(), session_.gMidImage)) return false;
  ReadImageSettings(session_.gMidImage, session_);
  return true;
}

TDateTime TMainForm::Mid2NtNms(TNmsIniKind kind, bool showMessage, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  MidDecodeServices services;
  services.now = [] { return Now(); };
  services.showError = [this](const char* text) { view_.Ask("", text, kMbOk | kMbIconError); };
  services.writeIni = [&](TDateTime start) {
    if (gApplicationType != atPellam)
      WriteNmsIni(gMeasurementDefinition, logger, kind, start, ProgramDefinitionFileContext(session));
  };
  return velmora::Mid2NtNms(gMeasurementDefinition, session.gMidImage, logger, showMessage, services);
}

bool TMainForm::ReadMEDFile(const std::filesystem::path& file) {
  return ReadRegisterFile(file, CurrentLogger().TypeNr(), session_.gMedImage);
}

bool TMainForm::ReadRBDFile(const std::filesystem::path& file, RecorderSession& session) {
  return ReadRegisterFile(file, CurrentLogger(session).TypeNr(), session.gRbdImage, session);
}

void TMainForm::WriteTypeIniFile() {
  if (TypeIniFileName.empty()) return;
  typeIni.UserDataPath = UserDataPath;
  typeIni.UserDefOn = CurrentLogger().UserDefOn();
  typeIni.formats = CollectFormatChoices(typeIni.formats, settings_);
  typeIni.gPuLimit = settings_.units.gPuLimit;  // the setup dialogs change it
  typeIni.gPuTempRefText = settings_.units.gPuTempRefText;
  ApplyCalculatorChoices();
  velmora::WriteTypeIniFile(TypeIniFileName, typeIni, TypeContext());
  if (link_) link_->ApplyCommunication(typeIni.communication);  // a dialog may have changed them
}

void TMainForm::SetLink(MainFormLink* link) {
  link_ = link;
  if (!link_) return;
  link_->ApplyCommunication(typeIni.communication);
  link_->SelectModel(CurrentLogger().TypeNr());  // the model made current at start-up
}

// The calculator and the reports read these choices from the user's settings.
void TMainForm::ApplyCalculatorChoices() const {
  settings_.calculator.gBatt100 = typeIni.gBatt100;
  settings_.calculator.NmsSimple = typeIni.NmsSimple;
}

void TMainForm::WriteTemplateListFile(bool onlyOne, std::span<const TemplateListEntry> listed) {
  if (onlyOne)
    AppendTemplateToList(TemplateListFileName, gMeasurementDefinition, gTemplateListState);
  else
    RewriteTemplateList(TemplateListFileName, listed, gTemplateListState);
}

void TMainForm::ReadTypeIniFile(bool readMeasurementDefinition) {
  try {
    velmora::ReadTypeIniFile(TypeIniFileName, typeIni, TypeContext(), readMeasurementDefinition);
  } catch (const platform::IniRangeError& e) {
    // A setting that does not fit is told; the model still becomes current, with the keys read
    // before it and the earlier values after it: the start-up or type change is not left halfway.
    view_.ShowError(e.what());
  }
  // The delay the last start measured is the next start's extra delay.
  session_.NmsExtraDelay = uint8_t(std::clamp<int32_t>(typeIni.NmsExtraDelay, 0, 255));
  if (link_) link_->ApplyCommunication(typeIni.communication);
  ApplyCalculatorChoices();
  settings_.units.gPuLimit = typeIni.gPuLimit;
  settings_.units.gPuTempRefText = std::to_string(settings_.units.gPuLimit);
  ApplyFormatChoices(typeIni.formats, settings_);
  ApplyDatFormatChoices(typeIni.formats, FormatSettings::FromUserLocale(), gDataEnvironment(), settings_.datFormat);
}

void TMainForm::WriteRecIniFile() {
  recorderIni.DataPath = GetDataPath();
  recorderIni.magneticField = settings_.sensorOptions.gMagneticField;
  recorderIni.LastUplMeasNr = LastUplMeasNr;
  recorderIni.gLastUplNrData = int32_t(session_.gLastUplNrData);
  recorderIni.gLastUplNrByte = session_.gLastUplNrByte;
  // The transmitter's INI keeps the transmission time it was defined with.
  recorderIni.gTransmissionDateTime = gMeasurementDefinition.gTransmissionDateTime;
  WriteRecorderIniFile(CurrentLogger().RecIniFileName(), recorderIni, RecorderContext());
}

void TMainForm::WriteSelectedRecorderIni() {
  if (!CurrentLogger().RecorderNotSelected) WriteRecIniFile();
}

void TMainForm::ReadRecIniFile(const RecorderSession& session) {
  recorderIni.gLogicSource = lsFactory;
  ReadRecorderIniFile(CurrentLogger(session).RecIniFileName(), recorderIni, RecorderContext(session));
  ApplyRecorderIniChoices(session);
}

// The choices of the recorder INI that live outside it: the out-of-range limits, the next
// start's extra delay, the logic source and the magnetic field.
void TMainForm::ApplyRecorderIniChoices(const RecorderSession& session) {
  // A logic recorder read again is offered the depth limit it keeps ("Same as in last
  // measurement sequence"), with the limit the user gave it last beside "New depth limit".
  if (recorderIni.gLogicSource == lsLast) {
    gMeasurementDefinition.gLogicSource = lsLast;
    gMeasurementDefinition.gLogicMValue = recorderIni.gLogicMValue;
  }
  if (IsTelemetryTransmitterModel(CurrentLogger(session).TypeNr()))
    gMeasurementDefinition.gTransmissionDateTime = recorderIni.gTransmissionDateTime;
  ApplyRecorderOorChoices(recorderIni, oorSettings, session_);
  // The delay this recorder's last start measured is its next start's extra delay.
  session_.NmsExtraDelay = uint8_t(std::clamp<int32_t>(recorderIni.NmsExtraDelay, 0, 255));
  if (IsMagneticFieldModel(int(CurrentLogger(session).TypeNr())))
    settings_.sensorOptions.gMagneticField = recorderIni.magneticField;
}

}  // namespace velmora
