// Pictures of the preference dialogs, each opened from its menu item of a main
// window drawn offscreen, for a person to look at: path definition, communication
// parameters (plain and cable-reset), connection options, data-file format, units
// of a conductivity recorder and the baud tuning dialog.
//   prefs_screenshot OUTPUT_FOLDER
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/current_logger.h"
#include "core/per_model_tables.h"
#include "dialog_picture.h"
#include "main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace {

using namespace velmora;

TLoggerType FirstCableResetType() {
  for (int t = 0; t < int(kLoggerTypeCount); ++t)
    if (gCableResetTypes[TLoggerType(t)] && CurrentLogger().IsValidType(TLoggerType(t))) return TLoggerType(t);
  return QBXVessaNr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: prefs_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[1];
  test::StartScreenshots(out);
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Nothing);
  MainWindow& window = *home.window;
  window.show();
  bool ok = true;
  window.mainForm()->SelectRecorderType(QBXVessaNr, false);
  ok &= test::TakeDialogPicture(window, MenuId::SettingsDirectories, out / "path-definition.png");
  ok &= test::TakeDialogPicture(window, MenuId::SettingsParameters, out / "communication-parameters.png");
  ok &= test::TakeDialogPicture(window, MenuId::SettingsConnection, out / "connection-options.png");
  ok &= test::TakeDialogPicture(window, MenuId::SettingsDataFileFormat, out / "data-file-format.png");
  ok &= test::TakeDialogPicture(window, MenuId::SettingsBaudTrim, out / "tune-baud.png");
  window.mainForm()->SelectRecorderType(TLoggerType(5), false);
  ok &= test::TakeDialogPicture(window, MenuId::SettingsUnits, out / "units-conductivity.png");
  ok &= test::TakeDialogPicture(window, MenuId::SettingsConnection, out / "connection-options-port-powered.png");
  window.mainForm()->SelectRecorderType(FirstCableResetType(), false);
  ok &= test::TakeDialogPicture(window, MenuId::SettingsParameters, out / "communication-parameters-cable.png");
  return ok ? 0 : 1;
}
