// Recorder > Online Measurements for the models without an online frame: the older window
// polls the recorder about once a second into its .ONL file; on success the file opens in the
// chart-and-table window, on failure the port closes and the link's fault is shown.
#include <QAction>
#include <QMenu>

#include <exception>

#include "calibration/ui/conversion_view_forms.h"
#include "conversion/calibration_check.h"
#include "conversion/conversion_pass.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_session.h"
#include "core/register_decoding.h"
#include "core/retrieval_model_rows.h"
#include "core/sensor_model_rows.h"
#include "core/utc.h"
#include "data/data_environment.h"
#include "data/ui/data_views.h"
#include "devices/ui/legacy_online_forms.h"
#include "link/com_host.h"
#include "link/link_session.h"
#include "shell/recorder_ini_corrections.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

constexpr int kOnlineTrendType = 50;
constexpr int kFreezeRegister = 150;

// The recorder's calibration as its register image holds it, and the user's units.
LegacyOnlineCalibration OnlineCalibration(const RecorderSession& session, const RetrievalCorrections& corrections,
                                          const UserSettings& settings) {
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  CalibrationSets sets;
  // The constants come from the register images already held in the session; nothing is read from
  // the recorder here.
  const CalibrationSource source{session.gMidImage.registers(), session.gRidImage.registers(),
                                 session.gRbdImage.registers(), 1};
  const CheckModel model = CheckModelFor(type, logger.RecVersion(), logger.SerialNumber(), logger.SubTypeActive(),
                                         session.gSensorMode, session.gOldFwType5);
  // Fills the sets that the lines below copy, so it must come first. The model carries firmware
  // version, serial number and sensor mode because the type number alone does not settle how the
  // registers are checked.
  CheckConstantsGeneral(sets, model, source, CountRangesOf(source.Selected(), type));
  LegacyOnlineCalibration cal;
  cal.gCalTemp = sets.gCalTemp;
  cal.gCalTempRef = sets.gCalTempRef;
  cal.gCalPres = sets.gCalPres;
  cal.gCalLight = sets.gCalLight;
  cal.gCalLightTempRef = sets.gCalLightTempRef;
  // Both the type and the connected recorder must be of the freeze kind; otherwise the freeze
  // fields keep their defaults.
  if (HasFreezeVariant(type) && logger.IsTarvikZellFreeze()) {
    ExtendedConstants freeze{};
    // The constants start zeroed, and the returned flag is kept beside them.
    cal.freeze = ReadImageConstants(session.gReconState, kFreezeRegister, 2, freeze);
    cal.gCalFreeze = freeze;
  }
  cal.gUnitsT = settings.units.gUnitsT;
  cal.gUnitsP = settings.units.gUnitsP;
  cal.gUnitsL = settings.units.gUnitsL;
  cal.gUseSWD = corrections.useSWD;
  cal.gZeroNegativePressure = corrections.zeroNegativePressure;
  return cal;
}

std::filesystem::path WithExtension(const std::string& file, const char* extension) {
  // Swaps only the part after the last dot: 0A1.RID with .ONL becomes 0A1.ONL. A name without an
  // extension gets one added.
  return std::filesystem::path(file).replace_extension(extension);
}

// One window of each kind, made at its first use and kept.
TLegacyOnlineForm* LegacyOnlineWindow(QWidget& owner, LegacyOnlineKind kind) {
  // Looks only at the window's direct children, which is where the forms below are put, so a
  // second run of the same kind reuses its form. Qt deletes them with the owner.
  for (TLegacyOnlineForm* w : owner.findChildren<TLegacyOnlineForm*>(Qt::FindDirectChildrenOnly))
    if (w->kind() == kind) return w;
  switch (kind) {
    case LegacyOnlineKind::TemperaturePressure: return new TOnlCMeasForm(&owner);
    case LegacyOnlineKind::TemperatureLight: return new TOnlWMeasForm(&owner);
    default: return new TOnLMeasForm(&owner);
  }
}

}  // namespace

// Gives None while the main form or the link session is missing. MeasOnlineLegacy uses both
// unchecked, so it must be called only when they exist.
LegacyOnlineKind MainWindow::LegacyOnlineKindNow() const {
  if (!form_ || !linkSession_) return LegacyOnlineKind::None;
  return LegacyOnlineKindOf(int(CurrentLogger().TypeNr()), gApplicationType);
}

void MainWindow::MeasOnlineLegacy(LegacyOnlineKind kind) {
  LinkSession& link = *linkSession_;
  const RecorderSession& session = session_;
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());

  LegacyOnlineRun run;
  run.link = &link;
  run.recorder = {kind, HasOldSerialFirmware(type) && session.gType0OldSerial};
  run.cal = OnlineCalibration(session, CorrectionsOfSettings(form_->recorderIni, form_->typeIni), settings_);
  // Handed over as a function so that the run can ask for the time whenever it needs it; the
  // header's time below is fixed once at the start.
  run.now = [] { return Now(); };
  // Refers to the live settings, so a change of unit during the run is seen through this call,
  // while the unit copied into the calibration stays as it was at the start.
  run.temperatureUnit = [&units = settings_.units] { return units.gUnitsT; };
  // Each run starts from the user's data-file format, whatever an earlier writer left.
  ApplyDatFormatSettings(FormatSettings::FromUserLocale(), settings_.datFormat);
  run.header.kind = kind;
  run.header.now = Now();
  run.header.systemFormat = FormatSettings::FromUserLocale();
  run.header.recorder = session.gSequenceNrText + logger.RecorderName;
  run.header.channels = gTypeTable[std::size_t(type)].NrCh;
  run.header.decimalPoint = settings_.datFormat.gDatDecimalPoint;
  run.header.dateFormat = settings_.datFormat.gDatDateFormat;
  run.header.dateSeparator = settings_.datFormat.gDatDateSepChoice;
  run.header.timeSeparator = settings_.datFormat.gDatTimeSepChoice;
  run.datFormat = settings_.datFormat.gDatFormatSettings;
  run.decimalPoint = settings_.datFormat.gDatDecimalPoint;
  run.showRaw = settings_.sensorOptions.gOnlBin;
  if (kind == LegacyOnlineKind::TemperaturePressure) {
    // Named as the online frames name their files: "0" and the recorder name.
    const std::filesystem::path base(form_->RecorderFileName);
    // A recorder file /data/A1.RID gives /data/0A1.ONL and /data/0A1.DAD. The zero takes the place
    // where stored measurements carry their sequence number.
    const std::filesystem::path name = base.parent_path() / ("0" + base.filename().string());
    run.onlFile = WithExtension(name.string(), ".ONL");
    run.dadFile = WithExtension(name.string(), ".DAD");
    // Both tables must agree: a pressure model that needs no preparation is started without it.
    run.prepare = gPressureTypes[std::size_t(type)] && gOnlinePrepTypes[std::size_t(type)];
    run.plainStatusPrepare = HasOldSerialStatusFirmware(type) && session.gType2OldSerial;
  } else {
    // The other kinds write beside the current data file under its own name, and leave the .DAD
    // name and the prepare flags at their defaults.
    run.onlFile = WithExtension(form_->DataFileName, ".ONL");
  }

  TLegacyOnlineForm* window = LegacyOnlineWindow(*this, kind);
  // Centres the form on the main window: with the main window's centre at 600,450 and a form of
  // 400 by 300, the form moves to 401,301.
  window->move(geometry().center() - window->rect().center());

  // From here to the end the flags, the busy mark and the disabled menu belong to this run. Each
  // has its counterpart below, so a new early return in between would leave them set.
  link.Form2.gShowComErrors = true;
  gDataEnvironment().dataNullFlag = true;
  busy_ = true;
  if (QMenu* recorder = menu(MenuId::Recorder)) recorder->setEnabled(false);
  bool ok = false;
  bool faultShown = false;
  try {
    std::error_code ignored;
    // The error code form does not throw, and its result is dropped: a folder that exists already
    // is no error, and one that cannot be made does not end the run at this point.
    std::filesystem::create_directories(run.onlFile.parent_path(), ignored);
    // Success is judged by the last reading alone, so a run whose final reading failed takes the
    // fault branch below even if earlier ones were good.
    ok = window->Run(run, legacyOnlineStep).lastReadingOk;
  } catch (const std::exception& e) {
    // The window closed its files; the recorder menu and the flags come back below.
    ShowError(e.what());
    // Keeps the link's fault from being shown as a second message after the exception's own text.
    faultShown = true;
  }
  gDataEnvironment().dataNullFlag = false;
  busy_ = false;
  if (ok) {
    try {
      // The data flag and the busy mark are already cleared here. A failure to show the file is
      // only reported; the link stays connected, since the readings themselves succeeded.
      ViewDataLegacy(run.onlFile.string(), kOnlineTrendType);
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  } else if (!faultShown) {
    // The port is closed and its panel emptied before the message appears. The fault is shown
    // before Disconnect, while the link still holds the error of this run, and the session is then
    // marked as not connected.
    link.CloseComPort();
    SetPanelText(kPanelPort, {});
    TComHost::ComErrorInfo(link.gComError, {});
    link.Disconnect();
    session_.gConnected = false;
  }
  // Switched off only after the fault has been shown.
  link.Form2.gShowComErrors = false;
  if (QMenu* recorder = menu(MenuId::Recorder)) recorder->setEnabled(true);
  // Runs after success and failure alike.
  form_->WriteRecIniFile();
  // The window stays up, Close enabled, until the user closes it.
  RefreshMenus();
}

}  // namespace velmora
