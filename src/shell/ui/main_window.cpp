#include "shell/ui/main_window.h"

#include <QMdiArea>

#include "core/startup.h"

namespace velmora {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setCentralWidget(mdi_);
  setWindowTitle(QString::fromStdString(applicationTitle()));
  resize(1024, 700);
}

}  // namespace velmora
