// Every window the menus open, as a user with a 1366x768 screen sees it: each fits the
// screen, its OK, Cancel or Close buttons can be seen without scrolling and no label or
// choice is cut. Each window is looked at when it shows and then closed, so the menu
// item's own code runs as it does for a user.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kTitleBar = 40;  // the window manager's title bar above a window

std::string Plain(const QString& text) { return text.toStdString(); }

bool IsClosingButton(const QAbstractButton& b) {
  static const std::set<QString> kTexts = {"OK", "Ok", "Cancel", "Close", "Exit", "Yes", "No", "Done", "Finish"};
  return kTexts.count(b.text().remove(QLatin1Char('&')).trimmed()) > 0;
}

// What is wrong with `window` as shown, a line each.
std::vector<std::string> FitFaults(QWidget& window) {
  std::vector<std::string> faults;
  const QSize size = window.size();
  if (size.width() > kScreenWidth || size.height() > kScreenHeight - kTitleBar)
    faults.push_back("is " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                     ", larger than the screen");
  const QRect inside = window.rect();
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&window) || b->text().isEmpty()) continue;
    const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
    if (IsClosingButton(*b) && (!inside.contains(at) || b->visibleRegion().boundingRect() != b->rect()))
      faults.push_back("button \"" + Plain(b->text()) + "\" cannot be seen whole");
    else if (b->width() < b->sizeHint().width() && !qobject_cast<QScrollArea*>(b->parentWidget()))
      faults.push_back("\"" + Plain(b->text()) + "\" is cut");
  }
  // A window that scrolls its controls although the screen has room for them.
  for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
    if (!area->isVisibleTo(&window) || !area->widget()) continue;
    const QSize need = area->widget()->minimumSizeHint().expandedTo(area->widget()->sizeHint());
    const QSize room = area->viewport()->size();
    const bool roomLeft = size.width() + need.width() - room.width() <= kScreenWidth &&
                          size.height() + need.height() - room.height() <= kScreenHeight - kTitleBar;
    if ((need.width() > room.width() || need.height() > room.height()) && roomLeft)
      faults.push_back("scrolls its controls (" + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                       " in " + std::to_string(room.width()) + "x" + std::to_string(room.height()) + ")");
  }
  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&window) || l->text().isEmpty() || l->wordWrap()) continue;
    if (l->width() < l->sizeHint().width()) faults.push_back("label \"" + Plain(l->text()) + "\" is cut");
  }
  return faults;
}

// Looks at each window that shows, then closes it.
class WindowInspector : public QObject {
 public:
  explicit WindowInspector(QWidget& program) : program_(program) { qApp->installEventFilter(this); }
  ~WindowInspector() override { qApp->removeEventFilter(this); }

  std::string item;                 // the menu item being tried
  std::vector<std::string> faults;  // "item: window: fault"

  void InspectOpenWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &program_ && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) InspectAndClose(*w);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow() || w == &program_ || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
      return false;
    // Looked at once its show has ended: inside the loop of a modal window, or by
    // InspectOpenWindows for a window that stays open after its menu item.
    QPointer<QWidget> shown(w);
    QTimer::singleShot(0, this, [this, shown] {
      if (shown) InspectAndClose(*shown);
    });
    return false;
  }

 private:
  void InspectAndClose(QWidget& shown) {
    if (!shown.isVisible()) return;
    for (const std::string& fault : FitFaults(shown))
      faults.push_back(item + ": " + Plain(shown.windowTitle()) + ": " + fault);
    if (auto* dialog = qobject_cast<QDialog*>(&shown))
      dialog->reject();  // as Escape does: a window of a running task cancels it
    else
      shown.close();
  }

  QWidget& program_;
};

// The main window fits whole, maximized or not.
bool FitsTheScreen(const QWidget& program) {
  const QSize size = program.frameGeometry().size();
  return size.width() <= kScreenWidth && size.height() <= kScreenHeight;
}

// Items that end the program or need nothing shown.
bool Skipped(MenuId id) { return id == MenuId::FileExit; }

class ScreenFitTest : public ::testing::TestWithParam<TApplicationType>, protected test::LinkedMainWindow {
 protected:
  void SetUp() override {
    test::App();
    ResetProgramSession();
    StartApplication(VelmoraValidLoggerTypes(), GetParam());
    gProductionMode = true;
    gConnected = false;
    SetMessageBoxService(boxes);
    CreateLinkedWindow(Asked::Nothing);
    window->show();
    window->mainForm()->SelectRecorderType(TLoggerType(2), false);
    // A port that does not exist: the items that talk to a recorder fail at once.
    window->mainForm()->typeIni.communication.gComPortNr = (dir / "no-port").string();
    window->mainForm()->WriteTypeIniFile();
  }
  void TearDown() override {
    window->mdiArea()->closeAllSubWindows();
    window.reset();
    link.CloseComPort();
    SetMessageBoxService(nullptr);
    ResetProgramSession();
  }
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
};

TEST_P(ScreenFitTest, EveryWindowOfTheMenusFitsTheScreen) {
  WindowInspector inspector(*window);
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.submenu || Skipped(entry.id)) continue;
    window->RefreshMenus();
    QAction* a = window->action(entry.id);
    if (!a->isVisible() || !a->isEnabled()) continue;
    inspector.item = std::string(entry.name);
    a->trigger();
    inspector.InspectOpenWindows();
    if (!FitsTheScreen(*window))
      inspector.faults.push_back(inspector.item + ": the main window grows to " + std::to_string(window->width()) +
                                 "x" + std::to_string(window->height()));
    window->mdiArea()->closeAllSubWindows();
  }
  std::string all;
  for (const std::string& f : inspector.faults) all += f + "\n";
  EXPECT_TRUE(inspector.faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreenFitTest, ::testing::Values(atVelmora, atQuorra, atVelmoraCP));

}  // namespace
}  // namespace velmora
