// Each window a menu item opens, looked at as it shows on a 1366x768 screen: the fit test
// checks it, the menu-window pictures save it. A window is looked at once its show has
// ended and then closed, so the menu item's own code runs on as it does for a user.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/menu_model.h"
#include "shell/ui/main_window.h"

namespace velmora::test {

inline constexpr int kScreenWidth = 1366;
inline constexpr int kScreenHeight = 768;
inline constexpr int kTitleBar = 40;  // the window manager's title bar above a window

inline std::string Plain(const QString& text) { return text.toStdString(); }

inline bool IsClosingButton(const QAbstractButton& b) {
  static const std::set<QString> kTexts = {"OK", "Ok", "Cancel", "Close", "Exit", "Yes", "No", "Done", "Finish"};
  return kTexts.count(b.text().remove(QLatin1Char('&')).trimmed()) > 0;
}

// What is wrong with `window` as shown, a line each.
inline std::vector<std::string> FitFaults(QWidget& window) {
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

// What is wrong with each window looked at, as "item: window: fault".
struct FaultList {
  std::vector<std::string> lines;
  void operator()(QWidget& window, const std::string& item) {
    for (const std::string& fault : FitFaults(window))
      if (std::string line = item + ": " + Plain(window.windowTitle()) + ": " + fault;
          std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(std::move(line));
  }
  // The main window fits whole, maximized or not.
  void MainWindow(const QWidget& program, const std::string& item) {
    const QSize size = program.frameGeometry().size();
    if (size.width() > kScreenWidth || size.height() > kScreenHeight)
      lines.push_back(item + ": the main window grows to " + std::to_string(size.width()) + "x" +
                      std::to_string(size.height()));
  }
  std::string All() const {
    std::string all;
    for (const std::string& f : lines) all += f + "\n";
    return all;
  }
};

// The windows of a running task (the connection, the retrieval, the wait window of a
// conversion): they close themselves when the task ends, so they are looked at and left open.
inline bool ClosesItself(const QWidget& w) {
  static const std::set<QString> kTitles = {"Connecting and Retrieving ID", "Retrieve Data from Recorder",
                                            "Please Wait !", "Please Wait!"};
  return kTitles.count(w.windowTitle()) > 0;
}

// Hands each window that shows to `look`, then closes it.
class WindowInspector : public QObject {
 public:
  using Look = std::function<void(QWidget& window, const std::string& item)>;
  WindowInspector(QWidget& program, Look look) : program_(program), look_(std::move(look)) {
    qApp->installEventFilter(this);
  }
  ~WindowInspector() override { qApp->removeEventFilter(this); }

  std::string item;  // the menu item being tried

  // The windows still open after the menu item: top-level ones and those inside `area`.
  void InspectOpenWindows(QMdiArea& area) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (Inspected(*w)) InspectAndClose(*w);
    for (QMdiSubWindow* sub : area.subWindowList())
      if (sub->isVisible()) look_(*sub, item);
    area.closeAllSubWindows();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    // A window that refused to close while busy is closed once one of its buttons, its
    // Close or OK, becomes enabled.
    if (e->type() == QEvent::EnabledChange && w->isEnabled() && busy_.count(w->window()))
      QTimer::singleShot(0, this, [this, busy = QPointer<QWidget>(w->window())] {
        if (busy) Close(*busy);
      });
    if (e->type() == QEvent::Hide && w->isWindow()) {
      seen_.erase(w);  // shown again, it is looked at again
      busy_.erase(w);
    }
    if (e->type() != QEvent::Show || !w->isWindow() || !Inspected(*w)) return false;
    // Looked at once its show has ended: inside the loop of a modal window, or by
    // InspectOpenWindows for a window that stays open after its menu item.
    QPointer<QWidget> shown(w);
    QTimer::singleShot(0, this, [this, shown] {
      if (shown) InspectAndClose(*shown);
    });
    return false;
  }

 private:
  bool Inspected(const QWidget& w) const {
    return &w != &program_ && w.windowType() != Qt::Popup && w.windowType() != Qt::ToolTip && w.isVisible() &&
           !seen_.count(&w);
  }

  void InspectAndClose(QWidget& shown) {
    if (!shown.isVisible() || seen_.count(&shown)) return;
    look_(shown, item);
    seen_.insert(&shown);  // looked at once
    QObject::connect(&shown, &QObject::destroyed, this, [this, at = &shown] {
      seen_.erase(at);
      busy_.erase(at);
    });
    if (!ClosesItself(shown)) Close(shown);
  }

  void Close(QWidget& shown) {
    if (auto* dialog = qobject_cast<QDialog*>(&shown))
      dialog->reject();  // as Escape does: a window of a running task cancels it
    else
      shown.close();
    if (shown.isVisible())
      busy_.insert(&shown);
    else
      busy_.erase(&shown);
  }

  QWidget& program_;
  Look look_;
  std::set<const QWidget*> seen_;  // looked at while shown
  std::set<const QWidget*> busy_;  // refused to close
};

// Triggers each item the menus offer, in menu order, the windows it opens looked at by
// `inspector`; `ready` runs ahead of each item (false ends the round) and `after` once it has
// returned. The names of the items tried.
inline std::vector<std::string> TryEveryItem(MainWindow& window, WindowInspector& inspector,
                                             const std::set<MenuId>& skipped, const std::function<bool()>& ready,
                                             const std::function<void()>& after) {
  std::vector<std::string> tried;
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.submenu || skipped.count(entry.id)) continue;
    if (!ready()) break;
    window.RefreshMenus();
    QAction* a = window.action(entry.id);
    if (!a->isVisible() || !a->isEnabled()) continue;
    inspector.item = std::string(entry.name);
    tried.push_back(inspector.item);
    a->trigger();
    after();
    inspector.InspectOpenWindows(*window.mdiArea());
  }
  return tried;
}

}  // namespace velmora::test
