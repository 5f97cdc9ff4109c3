// Recorder > Online Measurements and the compass's pitch-and-roll items: the live measurement
// of the recorder on line, chosen by the recorder type from the online dispatch table. The
// measurement runs by itself; the Recorder menu comes back when it ends.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "calibration/sensor_definitions.h"
#include "calibration/ui/conversion_view_forms.h"
#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/logger_type.h"
#include "core/online_model_rows.h"
#include "core/recorder_families.h"
#include "core/recorder_session.h"
#include "data/setup_recorder_data.h"
#include "devices/online_families.h"
#include "devices/ui/online_dispatch.h"
#include "link/link_session.h"
#include "shell/close_question.h"
#include "shell/current_recorder_data.h"
#include "shell/main_form.h"
#include "shell/recorder_ini_corrections.h"
#include "shell/tilt_conversion_job.h"
#include "shell/user_conversion_settings.h"
#include "shell/ui/main_window.h"

#include "conversion/header_units.h"

namespace velmora {

namespace {

constexpr const char* kOnlineWarningCaption = "Starting online measurements.";
constexpr const char* kOnlineWarningText = "        Important!\rPlease do not disconnet the logger while measuring";
// The vertical compass start's warning stands one blank further in.
constexpr const char* kVerticalWarningText = "         Important!\rPlease do not disconnet the logger while measuring";

// The unit data set's headings name the units its values are converted to.
UnitSettings HeaderUnitsOf(const ConversionSettings& s, const UserUnits& units) {
  return HeaderUnits(s, units.gUnitsLC, units.gUnitsPR);
}

// The tilt axes as a reconversion converts them: the connection's calibration and the user's
// tilt definition.
TiltConversionSettings TiltSettingsOf(const RecorderSession& session, const RecorderIniSettings& ini,
                                      const UserSettings& settings) {
  ConversionJob job;
  ApplyTiltCompassSettings(job, session, settings);
  ApplyTiltCompassAdjustments(job, ini);
  return job.tilt;
}

}  // namespace

void MainWindow::RegisterOnlineItems(MenuCommands& commands) {
  commands.Bind(MenuId::RecorderOnline, [this] {
    // The models without an online frame measure in the older windows; the menu offers the
    // item only while the recorder is on line.
    if (const LegacyOnlineKind kind = LegacyOnlineKindNow(); kind != LegacyOnlineKind::None) {
      if (session_.gConnected) MeasOnlineLegacy(kind);
      return;
    }
    if (form_ && linkSession_ && session_.gConnected) MeasOnlineExecute();
  });
  for (MenuId id : {MenuId::RecorderCompassHorizontal, MenuId::RecorderCompassVertical})
    commands.Bind(id, [this, id] {
      if (form_ && linkSession_ && session_.gConnected)
        CompassPitchRollOnlineMeasurementsClick(id == MenuId::RecorderCompassHorizontal);
    });
}

OnlineFrameContext MainWindow::OnlineContextFor(bool onlineFlag, bool onlineFlag2) {
  const TCurrentLogger& logger = CurrentLogger();
  const RecorderSession& session = gProgramSession;
  OnlineFrameContext c;
  c.link = linkSession_;
  OnlineRecorder& r = c.recorder;
  r.type = int(logger.TypeNr());
  r.recVersion = logger.RecVersion();
  r.serial = uint16_t(logger.SerialNumber());
  r.subTypeActive = logger.SubTypeActive();
  r.sensorMode = session.gSensorMode;
  r.quorraEdition = gApplicationType == atQuorra;
  r.type5Fw20 = session.gType5Fw20;
  r.oldFwType5 = session.gOldFwType5;
  r.type3Fw30Mode1 = session.gType3Fw30Mode1;
  r.onlineFlag = onlineFlag;
  r.onlineFlag2 = onlineFlag2;
  for (std::size_t reg = 1; reg <= session.gRidImage.highest(); ++reg) r.rid.push_back(session.gRidImage[reg]);
  r.pasteurisationEdition = gApplicationType == atFennick;
  r.useRbd = session.gUseRbd;
  for (std::size_t reg = 1; reg <= session.gRbdImage.highest(); ++reg) r.rbd.push_back(session.gRbdImage[reg]);
  // The live depth takes the load correction of the sensor's level, as a retrieval does.
  r.sensorLevel = session.gRidCalibration.gCalMinVersion;
  r.tilt = TiltSettingsOf(session, form_->recorderIni, settings_);
  // The online files lie beside the recorder's files, named after the recorder.
  c.recorderFileName = std::filesystem::path(form_->RecorderFileName).replace_extension().string();
  // The readings convert as a retrieval would: the selected units and the recorder INI's offsets.
  c.settings = UserConversionSettings(CorrectionsOfSettings(form_->recorderIni, form_->typeIni), settings_, session_);
  // A conductivity circuit the user converts without its temperature correction reads so live,
  // and so does a pressure sensor.
  c.settings.gSalNoTempCorr = form_->gConversionChoices.gSalNoTempCorr;
  c.settings.gPressCurChk = form_->gConversionChoices.gPressCurChk;
  // The inner temperature's offset is kept for the program run, not in the recorder INI.
  c.settings.gOffsetTi = SensorDefinitionSettings().offsetTi;
  // So does the fixed depth chosen for the salinity.
  c.settings.gSalPressCorr = SensorDefinitionSettings().salPressCorr;
  // The out-of-range tests that run on live values use the user's limits and correction modes
  // and the limit set a reconversion would take.
  c.oor = form_->oorSettings;
  c.oor.gOorLimitSet = form_->recorderIni.gOorUor;
  const UnitSettings units = HeaderUnitsOf(c.settings, settings_.units);
  RecorderForData recorder = CurrentRecorderForData(session_);
  // A recorder measured by its temperature alone fills only its variant's temperature series.
  recorder.tempOnly = recorder.tempOnly || MeasuresTemperatureOnly({r.type, r.subTypeActive, r.quorraEdition, false});
  recorder.connected = true;
  recorder.onlineFlag2 = r.onlineFlag2;
  c.makeData = [recorder, units](std::string_view kind, const std::string& path) {
    auto data = std::make_unique<TData>();
    SetupRecorderData(*data, recorder, kind, path, units);
    return data;
  };
  c.dataFormats = settings_.datFormat.gDatFormatSettings;
  c.fieldSeparator = std::string(1, settings_.datFormat.gDatFieldSeparator);
  c.showChart = [this](QWidget* chart) {
    QMdiSubWindow* sub = mdiArea()->addSubWindow(chart);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    chart->show();
  };
  c.showError = [this](const std::string& text) { ShowError(text); };
  c.ended = [this] {
    linkSession_->Form2.gShowComErrors = false;
    busy_ = false;
    liveWindow_ = false;
    RefreshMenus();
  };
  return c;
}

void MainWindow::StartOnline(const OnlineChoice& choice, OnlineFrameContext context, bool binary) {
  const OnlineRow* row = FindOnlineRow(choice);
  if (!row) return;
  OpenOnline(row->open, std::move(context), binary);
}

void MainWindow::OpenOnline(const std::function<QWidget*(OnlineFrameContext, bool)>& open, OnlineFrameContext context,
                            bool binary) {
  linkSession_->Form2.gShowComErrors = true;
  busy_ = true;
  liveWindow_ = true;
  RefreshMenus();
  try {
    onlineWindow_ = open(std::move(context), binary);
  } catch (const std::exception& e) {
    // The frame gave the menu back when its preparation failed.
    ShowError(e.what());
  }
}

void MainWindow::MeasOnlineExecute() {
  const TCurrentLogger& logger = CurrentLogger();
  const int type = int(logger.TypeNr());
  if (WarnsBeforeOnline(type, logger.RecVersion()))
    ask_(kOnlineWarningCaption, kOnlineWarningText, kMbOk | kMbIconWarning);
  // The tilt recorders and the compass in its tilt mode measure tilt.
  const bool tilt = IsTarvikTiltModel(type);
  OnlineChoice choice{type, logger.SubTypeActive(), gApplicationType == atQuorra, false};
  StartOnline(choice, OnlineContextFor(false, tilt), settings_.sensorOptions.gOnlBin);
}

void MainWindow::CompassPitchRollOnlineMeasurementsClick(bool horizontal) {
  const TCurrentLogger& logger = CurrentLogger();
  try {
    SwitchCompassToOrientation(*linkSession_, horizontal);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return;
  }
  if (logger.RecVersion() <= 10)
    ask_(kOnlineWarningCaption, horizontal ? kOnlineWarningText : kVerticalWarningText, kMbOk | kMbIconWarning);
  OnlineChoice choice{int(logger.TypeNr()), logger.SubTypeActive(), gApplicationType == atQuorra, true};
  StartOnline(choice, OnlineContextFor(horizontal, false), false);
}

}  // namespace velmora
