// Pictures of every window the menus open on a 1366x768 screen, for a person to look at:
// each edition's menu items without a recorder, then those of a connected simulated recorder
// (live frame, start, retrieval and its windows), a folder each.
//   menu_windows_screenshot OUTPUT_FOLDER
#include <gtest/gtest.h>  // the retrieving window's checks

#include <QApplication>
#include <QRegularExpression>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/measurement_definition.h"
#include "core/ui/window_picture.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "shell/main_window_fixture.h"
#include "shell/posted_events.h"
#include "shell/retrieving_main_window.h"
#include "shell/screen_fit/window_fit.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

// Saves each window looked at as NNN-item-title.png in `folder`.
struct Pictures {
  fs::path folder;
  // Numbers the files from 001 in each folder, in the order looked at, so two windows with the
  // same item and title do not overwrite each other.
  int count = 0;
  // Turns false at the first picture that cannot be saved and stays false, while the later
  // pictures are still tried.
  bool ok = true;
  // The title is cut at its first " (", and each run of characters other than letters and digits
  // becomes one hyphen. "Please Wait !" as the first window of RecorderRetrieve gives
  // 001-RecorderRetrieve-Please-Wait-.png.
  void operator()(QWidget& window, const std::string& item) {
    QString title = window.windowTitle().section(QStringLiteral(" ("), 0, 0).simplified();
    title.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    char number[8];
    std::snprintf(number, sizeof number, "%03d", ++count);
    const fs::path file = folder / (std::string(number) + "-" + item + "-" + title.toStdString() + ".png");
    ok &= PictureWithCaption(window).save(QString::fromStdString(file.string()), "PNG");
  }
};

// Runs one edition in a fresh session with its own window, and returns false only when a picture
// could not be saved.
bool EditionPictures(TApplicationType edition, const fs::path& folder) {
  ResetProgramSession();
  StartApplication(VelmoraValidLoggerTypes(), edition, ProgramSession(), ProgramSettings());
  ProgramSession().gProductionMode = true;
  test::LinkedMainWindow rig;
  rig.CreateLinkedWindow(test::MainWindowHome::Asked::Nothing);
  MainWindow& window = *rig.window;
  window.show();
  window.mainForm()->SelectRecorderType(QBXVessaNr, false);
  window.mainForm()->typeIni.communication.gComPortNr = (rig.dir / "no-port").string();
  window.mainForm()->WriteTypeIniFile();
  fs::create_directories(folder);
  Pictures pictures{folder};
  {
    // std::ref hands over this very object: a copy would keep its own count and ok, and the return
    // below would miss a failed save.
    test::WindowInspector inspector(window, std::ref(pictures));
    test::TryEveryItem(window, inspector, {MenuId::FileExit}, [] { return true; }, [] {});
  }
  window.mdiArea()->closeAllSubWindows();
  rig.link.CloseComPort();
  return pictures.ok;
}

bool ConnectedPictures(TLoggerType type, const fs::path& folder) {
  ResetProgramSession();
  test::StartProgram();
  test::RetrievingMainWindow rig;
  rig.CreateLinkedWindow(test::MainWindowHome::Asked::Nothing);
  MainWindow& window = *rig.window;
  window.show();
  std::vector<uint8_t> memory(1200);
  // The bytes run 1, 6, 11 and so on, wrapping to 0 at index 51 (256 & 0xFF), and repeat every 256
  // bytes.
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t((i * 5 + 1) & 0xFF);
  rig.StartRecorder({.type = type, .firmware = gLatestFwVersion[type], .serial = 1234, .calibrated = true},
                    std::move(memory), [](RegisterImage&) {});
  window.mainForm()->typeIni.gAutoDataRetrieve = 1;
  window.mainForm()->typeIni.gAfterDRView = true;
  // A start ten minutes ahead, so that Recorder > Start goes on to its remove prompt.
  window.startOptions.now = window.connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
  window.startOptions.clockCommandDelay = 0;
  // Date-times count in days, so 10.0 / 1440 is ten minutes: the clock fixed at 10:30:15 gives a
  // start at 10:40:15, which stays ahead however long the run takes.
  gMeasurementDefinition.SetStartDateTime(window.startOptions.now() + 10.0 / 1440);
  fs::create_directories(folder);
  Pictures pictures{folder};
  {
    test::WindowInspector inspector(window, [&pictures](QWidget& shown, const std::string& item) {
      pictures(shown, item);
      // The remove-recorder prompt of a start counts down fast.
      if (auto* prompt = qobject_cast<TRemoveLogger*>(&shown)) prompt->Timer()->setInterval(1);
    });
    // Sets the item itself because it triggers the action directly, and the name goes into the
    // picture's file name. The menus are refreshed first because a disabled action ignores
    // trigger().
    const auto connect = [&] {
      inspector.item = "RecorderConnect";
      rig.PlugRecorder();  // again: a wizard tried before may have chosen another port
      window.RefreshMenus();
      window.action(MenuId::RecorderConnect)->trigger();
      inspector.InspectOpenWindows(*window.mdiArea());
      return ProgramSession().gConnected;
    };
    if (!connect()) std::fprintf(stderr, "%s: the simulated recorder did not connect\n", folder.c_str());
    // Connects again only when an earlier item has ended the connection. Posted events are
    // delivered only while connected.
    test::TryEveryItem(
        window, inspector, {MenuId::FileExit, MenuId::RecorderDisconnect},
        [&] { return (ProgramSession().gConnected || connect()) && test::DeliverPostedEvents(); }, [] {});
  }
  window.mdiArea()->closeAllSubWindows();
  test::DeliverPostedEvents();
  rig.window.reset();
  rig.link.CloseComPort();
  // The definition is global, so without this the start time set above would carry over to the
  // next recorder.
  gMeasurementDefinition = TMeasurementDefinition{};
  return pictures.ok;
}

}  // namespace

// Returns 2 without a folder argument, 1 when a picture could not be saved, and otherwise 0. A
// recorder that does not connect is only reported on stderr.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: menu_windows_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  const fs::path out = argv[1];
  test::StartScreenshots(out);
  bool ok = true;
  const struct {
    TApplicationType edition;
    const char* folder;
  } editions[] = {{atVelmora, "velmora"}, {atQuorra, "quorra"}, {atVelmoraCP, "velmora-cp"}};
  // The call on the right of &= runs even when ok is already false, so one failed save does not
  // skip the editions after it.
  for (const auto& e : editions) ok &= EditionPictures(e.edition, out / e.folder);
  const struct {
    TLoggerType type;
    const char* folder;
  } recorders[] = {{QBXVessaNr, "connected-qbx-vessa"}, {TarvikTDNr, "connected-tarvik-td"},
                   {TarvikCompassNr, "connected-tarvik-compass"}};
  for (const auto& r : recorders) ok &= ConnectedPictures(r.type, out / r.folder);
  std::printf("Pictures in %s\n", out.c_str());
  return ok ? 0 : 1;
}
