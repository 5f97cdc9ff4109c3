// Pictures of the modal dialogs a main window's menu items open, for the screenshot programs.
#pragma once
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/ui/window_picture.h"
#include "shell/ui/main_window.h"

namespace velmora::test {

// Triggers `item`; the modal dialog it shows is saved as `file` and closed.
inline bool TakeDialogPicture(MainWindow& window, MenuId item, const std::filesystem::path& file) {
  QTimer poll;
  bool done = false, saved = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (done || !dialog || !dialog->isVisible()) return;
    done = true;
    // adjustSize keeps to two thirds of the small offscreen screen; room for the scroll bars
    dialog->resize(dialog->sizeHint() + QSize(24, 24));
    saved = PictureWithCaption(*dialog).save(QString::fromStdString(file.string()), "PNG");
    if (saved) std::printf("%s\n", file.c_str());
    if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
  });
  poll.start(5);
  window.action(item)->trigger();
  if (!done) std::fprintf(stderr, "%s: the dialog was not shown\n", file.c_str());
  return saved;
}

}  // namespace velmora::test
