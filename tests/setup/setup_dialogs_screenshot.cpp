// Pictures of the measurement setup dialogs, drawn offscreen for a person to
// look at: the single-interval dialog for a plain, a tilt and a compass
// recorder, the multiple-interval and two-interval dialogs, the sensor
// recorders' single- and multiple-interval dialogs, the GPS recorder's, the
// logic recorders', satellite tag's and transmitter's dialogs, the template
// dialogs and the start-time and interval choosers.
//   setup_dialogs_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "core/ui/window_picture.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/register_operations.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "core/utc.h"
#include "setup/definition_ini.h"
#include "setup/template_list.h"
#include "setup/gps_interval_rules.h"
#include "setup/ui/gps_interval_forms.h"
#include "setup/ui/logic_interval_forms.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/satellite_tag_form.h"
#include "setup/ui/sensor_multiple_interval_form.h"
#include "setup/ui/sensor_single_interval_form.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/start_time_choosers.h"
#include "setup/ui/telemetry_tx_form.h"
#include "setup/ui/template_dialogs.h"
#include "setup/ui/two_interval_form.h"

namespace velmora {
namespace {

// Takes the pictures one after another and remembers whether one of them failed. A failure does
// not stop the run, so the remaining pictures are still made and the caller asks for the outcome
// at the end.
class Pictures {
 public:
  explicit Pictures(std::filesystem::path out) : out_(std::move(out)) {}

  // Runs `execute`; once the dialog found by `shown` is up, `prepare` sets it
  // up, its picture is saved as `name` and it is closed.
  template <typename Dialog>
  void Take(const std::string& name, Dialog* (*shown)(), const std::function<void(Dialog&)>& prepare,
            const std::function<void()>& execute) {
    // `execute` returns only after its dialog has closed, so the work on the dialog has to happen
    // inside the dialog's own event loop. This timer runs there and looks every 5 ms. `shown` must
    // therefore find the very dialog that `execute` opens, since nothing else closes it.
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Dialog* dialog = shown();
      if (done || !dialog || !dialog->isVisible()) return;
      // Set before anything else, so that a tick arriving while the dialog is being prepared or
      // drawn does not take a second picture.
      done = true;
      if (prepare) prepare(*dialog);
      // The size is fitted after `prepare`, which may have changed the contents.
      dialog->adjustSize();
      const std::filesystem::path file = out_ / (name + ".png");
      // save reports an unwritable file by returning false; the dialog is closed in either case.
      if (velmora::PictureWithCaption(*dialog).save(QString::fromStdString(file.string())))
        std::printf("%s\n", file.c_str());
      else
        failed_ = true;
      // Closing by reject lets `execute` return without pressing OK.
      dialog->reject();
    });
    poll.start(5);
    execute();
    // Reached with `done` unset when `execute` came back without a visible dialog that `shown`
    // could find.
    if (!done) {
      std::fprintf(stderr, "%s: the dialog was not shown\n", name.c_str());
      failed_ = true;
    }
  }

  bool failed() const { return failed_; }

 private:
  std::filesystem::path out_;
  // Once set it is not cleared, so a later success cannot hide an earlier failure.
  bool failed_ = false;
};

// Makes the global recorder the given model. The settings image comes last, because its size is
// asked from the recorder that has just been set up.
void Recorder(TLoggerType type, uint8_t firmware) {
  CurrentLogger().SetTypeNr(type);
  CurrentLogger().SetRecVersion(firmware);
  CurrentLogger().SetSerialNumber(1234);
  CurrentLogger().SetRecorderName();
  gRidImage = RegisterImage(CurrentLogger().GetMaxIndSize());
}

// All setup forms derive from this base, so one function serves them all. It is a plain function
// because Take expects a function pointer from which it also checks the dialog type.
TNmsBaseForm* ShownSetup() { return TNmsBaseForm::Shown(); }

}  // namespace
}  // namespace velmora

// Ends with 2 when the folder is missing from the command line, 1 when a picture failed and 0
// otherwise. All dialogs work on the same global definition and recorder, so a value set for one
// picture stays in force for the later ones until it is changed; moving a block can alter other
// pictures.
int main(int argc, char** argv) {
  using namespace velmora;
  if (argc < 2) {
    std::fprintf(stderr, "usage: setup_dialogs_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  // Qt needs the application object before the first widget is created.
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmora");
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "NMS");
  // The heart-rate, activity and GPS recorders besides this edition's models, for their dialogs' pictures.
  RArrayOfLoggerType models = VelmoraValidLoggerTypes();
  models.insert(models.end(), {QbxWiskHRTNr, QBXUlvoActivityNr, QbxUlvoAtHrtNr, QBXGPSNr});
  StartApplication(models, atVelmora, ProgramSettings());
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>(true));
  SetProgramDefinitionFiles({out / "NMS", out / "Templets.INI"});
  // Templates left by an earlier run into the same folder would otherwise turn up in the template
  // list. Removing a file that does not exist is no error.
  std::filesystem::remove(out / "Templets.INI");
  // A fixed clock keeps the dates and times in the pictures the same from run to run.
  TNmsBaseForm::Clock() = [] { return EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 15, 0); };
  TMeasurementDefinition& def = gMeasurementDefinition;
  // The first pair of brackets fetches the clock function, the second calls it.
  def.ResetToStartup(TNmsBaseForm::Clock()());

  Pictures pictures(out);
  const auto single = [] { TDefNMSForm::Execute(true, false, 0); };
  const auto multiple = [] { TDefDMNForm::Execute(true, false, 0); };

  Recorder(QBXCTDNr, 20);
  pictures.Take<TNmsBaseForm>("single-interval", ShownSetup, nullptr, single);
  Recorder(TarvikTiltNr, 30);
  def.gBurstIndex = 2;
  pictures.Take<TNmsBaseForm>("single-interval-tilt", ShownSetup, nullptr, single);
  Recorder(TarvikCompassNr, 20);
  // The option for a fully charged battery is shown only for a connected, rechargeable recorder.
  // Both flags are taken back after the picture so that the next dialogs are drawn for an
  // unconnected one.
  gConnected = true;
  gRechargeable = true;
  pictures.Take<TNmsBaseForm>("single-interval-compass", ShownSetup, nullptr, single);
  gConnected = false;
  gRechargeable = false;

  Recorder(QBXCTDNr, 20);
  // Every third step is 3, the others are 1 when odd and 2 when even: 1, 2, 3, 2, 1, 3, 1, 2, 3,
  // 2, 1, 3, 1, 2.
  for (std::size_t k = 1; k <= 14; ++k) def.NmsIntSeq[k] = uint8_t(k % 3 == 0 ? 3 : k % 2 ? 1 : 2);
  // 30 seconds times 120 is 3600, a multiple of 60, so the row keeps the rule for counts.
  def.NmsMeasITs[1] = {0, 0, 30, 120, 0, {}};
  def.NmsMeasITs[2] = {1, 0, 0, 6, 0, {}};
  pictures.Take<TNmsBaseForm>("multiple-interval", ShownSetup, nullptr, multiple);
  Recorder(TarvikTiltNr, 30);
  def.NmsMeasITs[1].Settings.BurstIndex = 1;
  pictures.Take<TNmsBaseForm>("multiple-interval-tilt", ShownSetup, nullptr, multiple);

  Recorder(TarvikZellNr, 20);
  def.NmsMiH1 = 0, def.NmsMiM1 = 10, def.NmsMiN1 = 30, def.NmsMiH2 = 1, def.NmsMiM2 = 0, def.NmsMiN2 = 4;
  pictures.Take<TNmsBaseForm>("two-interval", ShownSetup, nullptr, [] { TDefNMS2Form::Execute(true, false, 0); });

  // The sensor recorders' dialogs: pressure, heart-rate, activity and acoustic heart-rate models.
  const auto sensorSingle = [] { TDefNMSTDPSForm::Execute(true, false, 0, ProgramSettings()); };
  const auto sensorMultiple = [] { TDefDNMSTdPsForm::Execute(true, false, 0, ProgramSettings()); };
  // std::pair turns the names into plain character pointers, so the four pairs have one type
  // although the texts differ in length; the braced list needs that.
  for (const auto& [type, name] :
       {std::pair{QBXVessaNr, "sensor-single-interval"}, std::pair{QbxWiskHRTNr, "sensor-single-interval-heart"},
        std::pair{QBXUlvoActivityNr, "sensor-single-interval-activity"},
        std::pair{QbxUlvoAtHrtNr, "sensor-single-interval-acoustic"}}) {
    Recorder(type, 20);
    pictures.Take<TNmsBaseForm>(name, ShownSetup, nullptr, sensorSingle);
  }
  Recorder(QbxWiskHRTNr, 20);
  def.NmsMeasPrim[1] = 1;
  def.NmsMeasITs[1].G = 5;
  pictures.Take<TNmsBaseForm>("sensor-multiple-interval-heart", ShownSetup, nullptr, sensorMultiple);
  // Clears the mark set for type 2, which would otherwise carry over into the later dialogs.
  def.NmsMeasPrim = {};

  // Two templates saved from the single-interval dialog's definition.
  Recorder(QBXCTDNr, 20);
  // The first letter of the description picks "A" or "B", which gives the two templates different
  // names. They go into the file named to the program at the start, where the selection dialog
  // below looks for them.
  for (const char* description : {"Shallow survey, 2 min", "Deep mooring, 20 min"}) {
    def.NmsTemplateName = std::string("MST141226E1030") + (description[0] == 'S' ? "A" : "B") + "SI";
    def.NmsDescription = description;
    def.NmsTemplateType = "CTD";
    SaveDefinitionAsTemplate(def, CurrentLogger(), def.StartDateTime(), ProgramDefinitionFileContext(),
                             out / "Templets.INI", gTemplateListState);
  }
  pictures.Take<TTemplateForm>("template-select", &TTemplateForm::Shown, nullptr,
                               [] { ExecuteSelectTemplate(nullptr); });
  def.NmsTemplateName = "MST141226E1031SI";
  // The description is typed in by `prepare`, after the dialog is up and before it is drawn.
  pictures.Take<TTplaForm>(
      "template-description", &TTplaForm::Shown, [](TTplaForm& form) { form.PL()->setText("Lab test, 30 s"); },
      [] { ExecuteSaveNmsTemplateDialog(nullptr); });

  Recorder(PTHessalNr, 20);
  // Times are fractions of a day and a day has 1440 minutes, so this is 6 minutes after the fixed
  // clock, 10:36:15.
  TDateTime start = TNmsBaseForm::Clock()() + 6.0 / 1440;
  pictures.Take<TNMSDateTime>("recorder-start-date-time", &TNMSDateTime::Shown, nullptr,
                              [&] { TNMSDateTime::Execute(start); });
  pictures.Take<TMForm>("measurement-intervals", &TMForm::Shown, nullptr, [&] { ExecuteMeasIntervalChoice(def); });

  Recorder(QBXGPSNr, 20);
  def.NmsSiH = 1, def.NmsSiM = 0, def.NmsSiS = 0, def.NmsSiG = 0;
  def.NmsGpsPrim = true;
  def.NmsGpsDoSI = kStdiAlways;
  def.gGpsSi = {0, 10, 0, 3};
  def.gGpsSettings = {1, 0, 60, 20, 0};
  pictures.Take<TNmsBaseForm>("gps-single-interval", ShownSetup, nullptr, [] { TDefGPSForm::Execute(true, false, 0); });
  // The reset goes before the two assignments, so that it cannot undo them.
  ResetMultiIntervalDefaults(def);
  def.gMgpsPrim[0] = true;
  def.gMgpsSiDef[0] = kStdiAlways;
  pictures.Take<TNmsBaseForm>("gps-multiple-interval", ShownSetup, nullptr,
                              [] { TDefMGPSForm::Execute(true, false, 0); });

  // Both logic dialogs are drawn from these same values.
  Recorder(QBXLogicCTDNr, 20);
  def.gLogicType = ltDlCl;
  def.gLogicSource = lsUser;
  def.gLogicMValue = 120;
  pictures.Take<TNmsBaseForm>("logic-single-interval", ShownSetup, nullptr,
                              [] { TDefNMSLForm::Execute(true, false, 0); });
  pictures.Take<TNmsBaseForm>("logic-multiple-interval", ShownSetup, nullptr,
                              [] { TDefDNMSLForm::Execute(true, false, 0); });

  Recorder(PTHessalNr, 20);
  def.NmsSatTagSettings.Latitude = -0.5f;
  def.NmsSatTagSettings.Longitude = 10.26f;
  def.NmsSatTagSettings.GoodPass = 15;
  const auto tag = [] { TDefNMSHessalForm::Execute(true, false, 0); };
  pictures.Take<TNmsBaseForm>("satellite-tag", ShownSetup, nullptr, tag);
  // The tag's dialog is drawn a second time with only this flag changed, so the two pictures
  // differ by what production mode adds. It also holds for the transmitter's dialog and is then
  // switched off.
  gProductionMode = true;
  pictures.Take<TNmsBaseForm>("satellite-tag-production", ShownSetup, nullptr, tag);
  pictures.Take<TNmsBaseForm>("telemetry-transmitter-production", ShownSetup, nullptr,
                              [] { TDefNMSKrestForm::Execute(true, false, 0); });
  gProductionMode = false;
  return pictures.failed() ? 1 : 0;
}
