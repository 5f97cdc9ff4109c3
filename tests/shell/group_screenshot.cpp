// Pictures of the group viewer drawn offscreen for a person to look at: the main
// window with a group of three members docked at its left, the "New Group" form
// and the "Buy Tessaro" form.
//   group_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/ui/window_picture.h"
#include "core/global_variables.h"
#include "core/utc.h"
#include "main_window_fixture.h"
#include "shell/group_listeners.h"
#include "shell/recorder_group.h"
#include "shell/ui/group_viewer_form.h"
#include "shell/ui/new_group_input_form.h"
#include "shell/ui/open_tessaro_form.h"

namespace {

// A failed write is reported on stderr and returned as false, not thrown, so the caller can go on
// with the remaining pictures and decide the exit code at the end.
bool Save(QWidget& window, const std::filesystem::path& file) {
  const bool saved = velmora::PictureWithCaption(window).save(QString::fromStdString(file.string()), "PNG");
  if (!saved) std::fprintf(stderr, "Cannot write %s\n", file.c_str());
  return saved;
}

// One pass may not be enough, because handling an event can post new ones (a show leads to layout,
// then to paint). The fixed count of five keeps the wait bounded even if something keeps posting.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  // Checked before QApplication is built, so a missing argument ends with 2 without needing a
  // display platform. A picture that could not be written ends with 1.
  if (argc < 2) {
    std::fprintf(stderr, "usage: group_screenshot OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  QApplication app(argc, argv);
  test::StartScreenshots(out);
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Nothing);
  gTypeDir = (home.dir / "type").string();
  std::filesystem::create_directories(gTypeDir);
  auto viewer = CreateGroupViewer(*home.window, home.dir.path(), atVelmora, home.window->session());

  TLoggerGroup& group =
      TLoggerGroup::CreateActive("Fjord 2026", "Mooring line A¬spring survey",
                                 {viewer->Listener(), IniGroupListener(), FileGroupListener()}, atVelmora);
  rLogger* a = group.AddLogger("Buoy 1", "top, 5 m", 0, 6, 1234, QBXVessaNr);
  group.AddLogger("Buoy 2", "middle, 40 m", 0, 3, 1240, QBXVessaNr);
  group.AddLogger("Anchor", "bottom", 0, 12, 77, QBXTiskNr);
  // Plain field writes, which raise no event themselves. They come before the DoLoggerUpdate calls
  // below, which tell the listeners which field to look at.
  a->FStarted = Now() - 20;
  a->FRetrieved = Now();
  std::filesystem::create_directories(group.GetDirectory());
  // Each stream is a temporary that closes at the end of its statement, so the three files exist
  // on disk before the updates for DAB, DAT and MDD are raised.
  for (const char* extension : {".MDD", ".DAB", ".DAT"}) std::ofstream(a->MemberFile(extension)) << "x";
  group.DoLoggerUpdate(*a, LF_Started);
  group.DoLoggerUpdate(*a, LF_Retrieved);
  for (eLoggerField f : {LF_Dab, LF_Dat, LF_Mdd}) group.DoLoggerUpdate(*a, f);
  home.window->resize(1024, 700);
  home.window->show();
  Settle();
  // Root 3 is the members node and its child 0 is "Buoy 1", the first logger added. Both exist
  // only once the queued events have been handled, hence the Settle() before.
  viewer->TreeView1()->expandItem(viewer->TreeView1()->topLevelItem(3)->child(0));
  viewer->TreeView1()->setCurrentItem(viewer->TreeView1()->topLevelItem(3)->child(0));
  Settle();
  bool ok = Save(*home.window, out / "group-viewer.png");

  {
    TNewGroupInputForm form(home.window.get());
    form.setWindowTitle(QStringLiteral("New Group"));
    form.GroupNameTxt()->setText(QStringLiteral("Fjord 2027"));
    form.GroupDescriptionTxt()->setPlainText(QStringLiteral("Mooring line B\nautumn survey"));
    form.resize(300, 220);
    form.show();
    Settle();
    // Save() stands left of && so that it runs even after an earlier failure; the other way round,
    // one bad file would skip the later pictures.
    ok = Save(form, out / "new-group.png") && ok;
  }
  {
    TOpenTZForm tessaro(home.window.get());
    tessaro.show();
    Settle();
    ok = Save(tessaro, out / "buy-tessaro.png") && ok;
  }

  // The viewer was created on the window and its session, so it goes first, while both still
  // exist.
  viewer.reset();
  home.window.reset();
  return ok ? 0 : 1;
}
