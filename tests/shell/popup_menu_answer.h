// Answering the pop-up menus a test opens: the user reads each menu that pops up and picks an item.
#pragma once
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace velmora::test {

// While it lives, reads every pop-up menu that opens: keeps its item texts (separators left out)
// in `menus`, closes it and then triggers the item named `choose`, when it has one.
class PopupMenuUser {
 public:
  PopupMenuUser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(10);
  }

  std::vector<QStringList> menus;
  QString choose;

 private:
  void Answer() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    QStringList texts;
    QAction* pick = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      texts << a->text();
      if (a->text() == choose) pick = a;
    }
    menus.push_back(texts);
    menu->close();
    if (pick) pick->trigger();
  }

  QTimer timer_;
};

}  // namespace velmora::test
