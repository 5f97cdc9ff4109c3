// The main window's conversion-settings items: the time-synchronous and rate-of-change file
// settings, the activity levels and the pasteurisation calculator, and the derived data files
// made after a re-conversion.
#include <algorithm>
#include <exception>
#include <filesystem>

#include "calibration/activity_category.h"
#include "calibration/rate_of_change.h"
#include "calibration/time_synchronous_file.h"
#include "calibration/ui/activity_form.h"
#include "calibration/ui/derived_file_forms.h"
#include "calibration/ui/pasteurisation_calculator_form.h"
#include "calibration/ui/unit_frames.h"
#include "calibration/ui/magnetic_field_form.h"
#include "calibration/single_spike_correction.h"
#include "calibration/ui/tilt_form.h"
#include "link/recorder_identity.h"
#include "link/rid_calibration.h"
#include "core/current_logger.h"
#include "core/conversion_model_rows.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "data/ui/data_views.h"
#include "shell/format_choices.h"
#include "shell/units_dialog_choice.h"
#include "shell/ui/main_window.h"

namespace velmora {

// Every table row is bound to the same lambda, so a new settings item needs a row and a member of
// this signature. The handlers dereference form_ without testing it themselves, which is why each
// binding carries the created condition. The bool they return is dropped here.
void MainWindow::RegisterConversionSettingsItems(MenuCommands& commands) {
  struct Item {
    MenuId id;
    bool (MainWindow::*execute)();
  };
  static constexpr Item kConversionSettingItems[] = {
      {MenuId::SettingsTsd, &MainWindow::ExecuteTsdSettings},
      {MenuId::SettingsRoc, &MainWindow::ExecuteRocSettings},
      {MenuId::EditActivityDefinition, &MainWindow::ExecuteActivityDefinition},
      {MenuId::SettingsUnits, &MainWindow::ExecuteUnitSettings},
      {MenuId::EditMagneticDefinition, &MainWindow::ExecuteMagneticFieldDefinition},
      {MenuId::Edit3D, &MainWindow::ExecuteTiltDefinition},
      {MenuId::Edit2D, &MainWindow::ExecuteTwoAxisDefinition},
      {MenuId::EditDataDefinition, &MainWindow::ExecuteDataDefinition},
      {MenuId::EditTemperatureDefinition, &MainWindow::ExecuteTemperatureDefinition},
      {MenuId::EditInnerTemperatureDefinition, &MainWindow::ExecuteInnerTemperatureDefinition},
      {MenuId::EditConductivityDefinition, &MainWindow::ExecuteConductivityDefinition},
      {MenuId::EditHeartDefinition, &MainWindow::ExecuteHeartRateDefinition},
      {MenuId::EditLightDefinition, &MainWindow::ExecuteLightDefinition},
      {MenuId::EditLoadCellDefinition, &MainWindow::ExecuteLoadCellDefinition},
      {MenuId::EditPressureDefinition, &MainWindow::ExecutePressureDefinition},
      {MenuId::SettingsPasteurisation, &MainWindow::ExecutePasteurisationDefinition},
      {MenuId::EditGpsDefinition, &MainWindow::ExecuteGpsCodeFormats},
      {MenuId::SettingsViewData, &MainWindow::ExecuteViewDataDefinition},
      {MenuId::SettingsOorLimits, &MainWindow::ExecuteOorLimits},
      {MenuId::SettingsOorCorrection, &MainWindow::ExecuteOorCorrection},
  };
  const auto created = [this] { return form_ != nullptr; };
  // The member pointer is copied into the lambda, so the menu action holds no reference to the
  // loop's item.
  for (const Item& item : kConversionSettingItems)
    commands.BindWhen(item.id, created, [this, execute = item.execute] { (this->*execute)(); });
  // The calculator has no row because it runs through a static Execute and exchanges no settings
  // with the window.
  commands.BindWhen(MenuId::HelpPuCalc, created, [this] { TCalcForm::Execute(this); });
}

// The dialog edits a copy, and the three fields reach typeIni after OK, so Cancel leaves both
// memory and the ini file as they were. MakeDerivedDataFiles reads the same fields at the next
// conversion.
bool MainWindow::ExecuteTsdSettings() {
  TypeIniSettings& ini = form_->typeIni;
  TsdSettings settings{ini.gTsdMake, ini.gTsdIES, ini.gTsdIS};
  TTSDForm dialog(this);
  if (!dialog.Execute(settings)) return false;
  ini.gTsdMake = settings.make;
  ini.gTsdIES = settings.includeEmpty;
  ini.gTsdIS = settings.interval;
  form_->WriteTypeIniFile();
  return true;
}

bool MainWindow::ExecuteRocSettings() {
  TypeIniSettings& ini = form_->typeIni;
  RocSettings settings{ini.gRocMake, ini.gRocUnit, ini.gRocM, ini.gRocTU};
  TROCForm dialog(this);
  // The answer is kept instead of tested at once, because the decimals have to be copied back on
  // either outcome. After Cancel they change in memory, without a file write from this method.
  const bool confirmed = dialog.Execute(settings);
  ini.gRocTU = settings.decimals;  // the prefix m clears the decimals also on Cancel
  if (!confirmed) return false;
  ini.gRocMake = settings.make;
  ini.gRocUnit = settings.unit;
  ini.gRocM = settings.milli;
  // The factor is derived from the prefix and has to change together with gRocM: 1000 with milli
  // on, 1 with it off.
  ini.gRocFactor = settings.milli ? 1000 : 1;
  form_->WriteTypeIniFile();
  return true;
}

// The settings come from two places: the levels from typeIni, the limit and the correction flag
// from the sensor options. gActivityWord is also edited by ExecuteTiltDefinition, so a limit
// confirmed in one dialog is what the other shows next.
bool MainWindow::ExecuteActivityDefinition() {
  TypeIniSettings& ini = form_->typeIni;
  ActivitySettings settings;
  for (double level : ini.gActivityCategory) settings.levels.Add(level);
  SensorOptions& options = settings_.sensorOptions;
  settings.limit = options.gActivityWord;
  settings.correction = options.gActivityFlag;
  TActivityForm dialog(this);
  if (!dialog.Execute(settings, int(CurrentLogger().TypeNr()))) return false;
  ini.gActivityCategory = settings.levels.Levels();
  options.gActivityWord = settings.limit;
  options.gActivityFlag = settings.correction;
  form_->WriteTypeIniFile();
  return true;
}

namespace {

// The frames of the dialog Settings > Units opens for `logger`; the hidden ones keep their settings.
UnitFramesShown UnitFramesOf(const TCurrentLogger& logger) {
  const int type = int(logger.TypeNr());
  const bool subTypeActive = logger.SubTypeActive();
  const UnitsDialogKind kind = ChooseUnitsDialog({type, logger.RecVersion(), gApplicationType, subTypeActive});
  UnitFramesShown shown;
  shown.caption = std::string(UnitsDialogCaption(kind));
  // This frame and the inner temperature are set before the branch, so they apply to every dialog
  // kind. Pasteurisation needs both a model with that variant and the matching application.
  shown.pasteurisation = HasPasteurisationVariant(type) && gApplicationType == atFennick;
  shown.innerTemperature = logger.HasTiSensor();
  // The general dialog asks the logger sensor by sensor and returns early; salinity and the bar
  // and psi restriction keep the values UnitFramesShown starts with.
  if (kind == UnitsDialogKind::General) {
    shown.temperature = logger.HasTemperatureSensor();
    shown.pressure = logger.HasPressureSensor();
    shown.light = logger.HasLightSensor();
    shown.loadCell = logger.HasLoadCellSensor();
    shown.compass = logger.HasCompassSensor();
    return shown;
  }
  // From here the frames follow the dialog kind and not the sensors. Since a kind has one value,
  // at most one of light, compass and salinity is shown: Ctd gives salinity alone of the three.
  shown.pressure = UnitsDialogShowsPressure(kind, subTypeActive);
  shown.light = kind == UnitsDialogKind::Light;
  shown.compass = kind == UnitsDialogKind::PitchRoll;
  // The conductivity models: salinity, conductivity and sound velocity.
  shown.salinity = kind == UnitsDialogKind::Ctd;
  shown.pressureBarAndPsiOnly = kind == UnitsDialogKind::Pressure && gApplicationType == atFennick;
  return shown;
}

}  // namespace

bool MainWindow::ExecuteUnitSettings() {
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  const UnitFramesShown shown = UnitFramesOf(logger);
  UserUnits& u = settings_.units;
  // The nine units are filled in by position, so this order has to match the member order of
  // UnitsDialogSettings; the copy back below goes by name.
  UnitsDialogSettings settings{u.gUnitsT,  u.gUnitsTi, u.gUnitsP, u.gUnitsL, u.gUnitsLC,
                               u.gUnitsPR, u.gUnitsPu, u.gUnitsS, u.gUnitsV};
  TUnitSettingsForm dialog(this);
  if (!dialog.Execute(settings, shown, type)) return false;
  u.gUnitsT = settings.t;
  u.gUnitsTi = settings.ti;
  u.gUnitsP = settings.p;
  u.gUnitsL = settings.l;
  u.gUnitsLC = settings.lc;
  u.gUnitsPR = settings.pr;
  u.gUnitsPu = settings.pu;
  u.gUnitsS = settings.s;
  u.gUnitsV = settings.v;
  // This has to follow the copy back: u refers into settings_, from which the format choices are
  // collected, and the result must be in typeIni before the file is written.
  form_->typeIni.formats = CollectFormatChoices(form_->typeIni.formats, settings_);
  form_->WriteTypeIniFile();
  return true;
}

// The field itself is handed to the dialog, so there is no copy back; a confirmed dialog is
// followed by a write of the recorder's ini, not the type ini.
bool MainWindow::ExecuteMagneticFieldDefinition() {
  TPosForm dialog(this);
  if (!dialog.Execute(settings_.sensorOptions.gMagneticField, int(CurrentLogger().TypeNr()),
                      session_.gRidCalibration.gMagFieldCal, session_.gMagneticNewLayout))
    return false;
  form_->WriteSelectedRecorderIni();
  return true;
}

// Either condition is enough. The tilt dialog is told the answer before it opens.
bool MainWindow::NewAxisRangesOffered() const { return session_.gProductionMode || gApplicationType == atPellam; }

// The dialog works on one struct gathered from the recorder's ini and the sensor options, and
// Cancel leaves both untouched. A field added to the first block needs its line in the copy back
// too, or the user's change is lost.
bool MainWindow::ExecuteTiltDefinition() {
  RecorderIniSettings& rec = form_->recorderIni;
  TiltSettings s;
  s.adjust = rec.gTiltAdjust;
  s.adjustAtRetrieve = rec.gTiltAdjusAtRetrieve;
  s.offsets = {rec.gXAdjust, rec.gYAdjust, rec.gZAdjust};
  s.newRange = rec.gTiltNewOrigo;
  s.newRangeAtRetrieve = rec.gTiltNewOrigoRetrieve;
  s.range = rec.gNLimits;
  SensorOptions& options = settings_.sensorOptions;
  s.eal = options.gActivityWord;
  s.option90 = options.gTiltOption1;
  s.quiescent = options.gTiltChb;
  s.swapXZ = options.gSwapXZ;
  s.noPitchLimit = options.gTiltChk2;
  TiltRangeSources sources;
  // The copy takes six values without a check, so gStat and the statistics array must each hold at
  // least six.
  std::copy(rec.gStat.begin(), rec.gStat.begin() + 6, sources.statistics.begin());
  // The ranges the connected recorder's calibration gave, as the conversion takes them.
  const TRidCalibration& cal = session_.gRidCalibration;
  // The order is minimum then maximum for X, Y and Z, so an axis n counted from 0 sits at 2n and
  // 2n + 1: the Z range is at 4 and 5.
  sources.calibration = {cal.gCalXMin, cal.gCalXMax, cal.gCalYMin, cal.gCalYMax, cal.gCalZMin, cal.gCalZMax};
  TTiltForm dialog(this);
  dialog.OfferNewRanges(NewAxisRangesOffered());
  // One spike record serves the three tilt axes.
  if (!dialog.Execute(s, sources, int(CurrentLogger().TypeNr()), SingleSpikeSettings().GetRecord("Tilt-X")))
    return false;
  rec.gTiltAdjust = s.adjust;
  rec.gTiltAdjusAtRetrieve = s.adjustAtRetrieve;
  rec.gXAdjust = s.offsets[0];
  rec.gYAdjust = s.offsets[1];
  rec.gZAdjust = s.offsets[2];
  rec.gTiltNewOrigo = s.newRange;
  rec.gTiltNewOrigoRetrieve = s.newRangeAtRetrieve;
  rec.gNLimits = s.range;
  options.gActivityWord = s.eal;
  options.gTiltOption1 = s.option90;
  options.gTiltChb = s.quiescent;
  options.gSwapXZ = s.swapXZ;
  options.gTiltChk2 = s.noPitchLimit;
  form_->WriteSelectedRecorderIni();
  return true;
}

// The name may carry another extension: a path ending in 1A.MID leads to 1A.DAT as the source and
// 1A.ROC as a result. Both derived files are made from the DAT file, so neither step depends on
// the other's output. An exception in the first step skips the second as well.
void MainWindow::MakeDerivedDataFiles(const std::string& dataFile) {
  if (!form_) return;
  const TypeIniSettings& ini = form_->typeIni;
  std::filesystem::path dat(dataFile);
  dat.replace_extension(".DAT");
  try {
    if (ini.gTsdMake) {
      SetPanelText(0, QStringLiteral("Converting data(DAT->TSD)"));
      TsdLineFormat format;
      format.fieldSeparator = settings_.datFormat.gDatFieldSeparator;
      format.dateTimeTogether = settings_.datFormat.gDatDateTimeTogether == 1;
      format.monthFirst = settings_.datFormat.gDatDateFormat == 1;
      // A false result shows a message but does not throw, so the ROC step below still gets its
      // turn.
      if (!ConvertDatToTsd(dat, {ini.gTsdMake, ini.gTsdIES, ini.gTsdIS}, format))
        ask_("File Not Found", TsdMissingFileText(dat), kMbOk | kMbIconError | kMbSetForeground);
    }
    if (ini.gRocMake) {
      SetPanelText(0, QStringLiteral("Converting data(DAT->ROC)"));
      // The decimal point is added here from the DAT format, as it is not among the values the
      // settings dialog fills in.
      const RocSettings settings{ini.gRocMake, ini.gRocUnit, ini.gRocM, ini.gRocTU,
                                 settings_.datFormat.gDatDecimalPoint};
      // Problems met while reading are collected and told after the ROC file is written, so they
      // do not hold back the output.
      std::string problems;
      const auto roc = MakeRocFromFile(dat.string(), settings, &problems);
      roc->SetFilePath(std::filesystem::path(dat).replace_extension(".ROC").string());
      roc->WriteToFile(std::string(1, settings_.datFormat.gDatFieldSeparator), settings_.datFormat.gDatFormatSettings);
      TellReadProblems(problems);
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  // Being after the catch, this clears the progress text on failure too.
  SetPanelText(0, QString());
}

}  // namespace velmora
