#pragma once
#include <QMainWindow>

class QMdiArea;

namespace velmora {

// The program's home window: an MDI area that holds the chart, table and text windows.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdi_; }

private:
  QMdiArea* mdi_;
};

}  // namespace velmora
