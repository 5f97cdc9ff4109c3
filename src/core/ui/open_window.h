#pragma once
// Finds an open window by its kind. A modal dialog is a top-level window while it
// runs, so nothing needs to keep a pointer to it for others to find it.
#include <QApplication>
#include <QWidget>

namespace velmora {

// The visible top-level window of type T, or nullptr when none is shown.
template <class T>
T* OpenWindowOf() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = dynamic_cast<T*>(widget); window && window->isVisible()) return window;
  }
  return nullptr;
}

}  // namespace velmora
