// Pictures of the reconversion definitions and the small conversion settings dialogs, each
// opened from its menu item of a main window drawn offscreen, for a person to look at.
//   recon_screenshot OUTPUT_FOLDER
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/current_logger.h"
#include "dialog_picture.h"
#include "main_window_fixture.h"
#include "shell/ui/main_window.h"

namespace {

using namespace velmora;

// The recorder type chosen as a user picks it, with a recorder selected.
void Select(MainWindow& window, TLoggerType type) {
  window.mainForm()->SelectRecorderType(type, false);
  CurrentLogger().RecorderNotSelected = false;
  window.RefreshMenus();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: recon_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const std::filesystem::path out = argv[1];
  test::StartScreenshots(out);
  RArrayOfLoggerType all;
  for (std::size_t t = 0; t < kLoggerTypeCount; ++t) all.push_back(TLoggerType(t));
  StartApplication(all, atVelmora, ProgramSession(), ProgramSettings());  // every model, so that each definition has its recorder
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Nothing);
  MainWindow& window = *home.window;
  window.show();
  bool ok = true;
  const struct {
    TLoggerType type;
    MenuId item;
    const char* file;
  } shots[] = {
      {QBXVessaNr, MenuId::EditDataDefinition, "data-definition.png"},
      {QBXVessaNr, MenuId::EditTemperatureDefinition, "temperature-definition.png"},
      {QBXVessaNr, MenuId::EditPressureDefinition, "pressure-definition.png"},
      {TarvikESnr, MenuId::EditInnerTemperatureDefinition, "inner-temperature-definition.png"},
      {QBXCTDNr, MenuId::EditConductivityDefinition, "conductivity-definition.png"},
      {QbxWiskHRTNr, MenuId::EditHeartDefinition, "heart-rate-definition.png"},
      {QbxBirdNr, MenuId::EditLightDefinition, "light-definition.png"},
      {TarvikLCnr, MenuId::EditLoadCellDefinition, "load-cell-definition.png"},
      {TLoggerType(6), MenuId::EditGpsDefinition, "gps-code-formats.png"},
      {QBXVessaNr, MenuId::SettingsViewData, "view-data-definition.png"},
      {QBXVessaNr, MenuId::SettingsOorCorrection, "oor-correction.png"},
  };
  for (const auto& shot : shots) {
    Select(window, shot.type);
    ok &= test::TakeDialogPicture(window, shot.item, out / shot.file);
  }
  return ok ? 0 : 1;
}
