// Pictures of the battery dialogs for a person to look at: the calculator parameters,
// the battery life (typed in and computed), the recharge question and the sequence-number
// dialog of the backup restore.
//   battery_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <iostream>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/register_image.h"
#include "core/calculator_inputs.h"
#include "setup/backup_restore.h"
#include "setup/ui/battery_life_form.h"
#include "setup/ui/calc_parameters_form.h"
#include "setup/ui/sequence_number_dialog.h"
#include "shell/main_window_fixture.h"
#include "shell/ui/recharge_form.h"

namespace velmora {
namespace {

// Events are handled between resizing and grabbing so that pending layout work is done before the
// picture is taken. A failed save is printed and returned, and does not stop the run.
bool Save(QWidget& w, const std::filesystem::path& file) {
  w.adjustSize();
  QCoreApplication::processEvents();
  const bool ok = w.grab().save(QString::fromStdString(file.string()));
  std::cout << (ok ? "Saved " : "Could not save ") << file.string() << "\n";
  return ok;
}

// Saves the dialog `Dialog::Instance()` once it shows, then runs `close`.
template <typename Dialog>
void SaveWhenShown(const std::filesystem::path& file, std::function<void(Dialog&)> prepare,
                   std::function<void(Dialog&)> close) {
  // Must be called before the dialog is opened, since opening it blocks the caller. The timer then
  // looks for the dialog every 10 ms and deletes itself after use.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Captured by copy, because this function has returned long before the first tick.
  QObject::connect(timer, &QTimer::timeout, [=] {
    Dialog* d = Dialog::Instance();
    if (!d || !d->isVisible()) return;
    // Stopped before the picture is taken: Save handles events, and a further tick there would
    // save and close the dialog a second time.
    timer->stop();
    timer->deleteLater();
    if (prepare) prepare(*d);
    Save(*d, file);
    // Comes last, since it presses the button that ends the dialog and lets the blocked caller go
    // on to the next picture.
    close(*d);
  });
  timer->start();
}

int Run(const std::filesystem::path& out) {
  test::StartScreenshots(out);
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Nothing);
  MainWindow& window = *home.window;

  window.mainForm()->SelectRecorderType(TarvikZellNr, false);
  SaveWhenShown<TDefCalcForm>(out / "calc-parameters-model0.png", nullptr, [](TDefCalcForm& f) { f.OKBtn()->click(); });
  window.action(MenuId::SettingsNmsCalc)->trigger();
  window.mainForm()->SelectRecorderType(TLoggerType(35), false);
  SaveWhenShown<TDefCalcForm>(out / "calc-parameters-model35.png", nullptr,
                              [](TDefCalcForm& f) { f.CancelBtn()->click(); });
  window.action(MenuId::SettingsNmsCalc)->trigger();
  window.mainForm()->SelectRecorderType(TLoggerType(7), false);
  SaveWhenShown<TDefCalcForm>(out / "calc-parameters-model7.png", nullptr,
                              [](TDefCalcForm& f) { f.CancelBtn()->click(); });
  window.action(MenuId::SettingsNmsCalc)->trigger();

  // The battery life as the Change Battery Life item shows it, on a recorder made in January.
  window.mainForm()->SelectRecorderType(QBXVessaNr, false);
  // Day, month and year since 2000 of the production date, here 15 January 2026. Set before the
  // dialog opens, which works out the sleep from it.
  ProgramSession().gRidImage.at(12) = 15, ProgramSession().gRidImage.at(13) = 1, ProgramSession().gRidImage.at(14) = 26;
  // A fixed clock keeps the computed figures the same on every run: 14 December at noon is 333.5
  // days after the production date.
  TBatteryLifeForm::clock = [] { return EncodeDate(2026, 12, 14) + 0.5; };
  uint16_t battery = 0;
  SaveWhenShown<TBatteryLifeForm>(out / "battery-life.png", nullptr,
                                  [](TBatteryLifeForm& f) { f.CancelBtn()->click(); });
  window.AskBatteryLife(battery);
  SaveWhenShown<TBatteryLifeForm>(
      out / "battery-life-computed.png",
      [](TBatteryLifeForm& f) {
        // Switches from the typed percentage to the computed one before the weeks are entered, so
        // that the picture shows the computed state.
        f.CalcFromNMSRb()->click();
        f.Weeks()->setValue(12);
      },
      [](TBatteryLifeForm& f) { f.CancelBtn()->click(); });
  window.AskBatteryLife(battery);

  for (const auto& [percent, charged, name] :
       {std::tuple{37, false, "recharge-37.png"}, std::tuple{90, false, "recharge-90.png"},
        std::tuple{15, true, "recharge-charged.png"}}) {
    // Shown without blocking, so it can be saved directly and needs no timer. Each pass has its
    // own form, destroyed before the next is made.
    TRechargeForm recharge(&window);
    recharge.Load(percent, charged);
    recharge.show();
    Save(recharge, out / name);
  }

  // The current type, the size of the image and the type passed to SequenceNumberDialogValues must
  // agree, so all three use 7.
  CurrentLogger().SetTypeNr(TLoggerType(7));
  RegisterImage backup(gTypeTable[7].MaxInd);
  backup.at(43) = 44, backup.at(44) = 1;
  TDefSeqNrForm sequence(&window);
  sequence.Load(SequenceNumberDialogValues(backup, 7));
  sequence.show();
  Save(sequence, out / "sequence-number.png");
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  // Checked before the application object is made, so a call without a folder ends with code 2 and
  // needs no display.
  if (argc < 2) {
    std::cerr << "usage: battery_screenshot OUTPUT_FOLDER\n";
    return 2;
  }
  // Has to exist before the first widget. Run destroys its own windows on return, while this
  // object is still alive.
  QApplication app(argc, argv);
  return velmora::Run(argv[1]);
}
