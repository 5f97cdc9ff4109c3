// File > Print: the active child window prints in its own way; a text window's printout asks
// this window for its title, the application's name and icon and the text.
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "data/data_environment.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/general_printing.h"
#include "data/ui/printable.h"
#include "data/ui/tabular_forms.h"
#include "shell/ui/main_window.h"

namespace velmora {

QWidget* MainWindow::ActiveChild() const {
  QMdiSubWindow* frame = mdi_->currentSubWindow();
  return frame ? frame->widget() : nullptr;
}

void MainWindow::FilePrint1Execute() {
  if (mdi_->subWindowList().isEmpty()) return;
  QWidget* child = ActiveChild();
  if (auto* chart = qobject_cast<TDataChart*>(child)) {
    PressChartPrintButton(chart);
  } else if (auto* tabbed = qobject_cast<TTabularForm*>(child)) {
    tabbed->Print();
  } else if (auto* printable = dynamic_cast<IPrintable*>(child)) {
    printable->PrintWindow();
  }
}

std::optional<GeneralPrintData> MainWindow::GeneralPrintRow() {
  auto* text = qobject_cast<TTabularTextForm*>(ActiveChild());
  if (!text) {
    ask_("", "Invalid window", kMbOk);
    return std::nullopt;
  }
  GeneralPrintData row;
  QString memo;
  text->GetInfo(row.printTitle, memo);
  row.appTitle = QString::fromStdString(gDataEnvironment().applicationName);
  // The icon drawn on a bitmap of its own size.
  const QIcon icon = QApplication::windowIcon();
  const QSize size = icon.availableSizes().isEmpty() ? QSize(32, 32) : icon.availableSizes().front();
  QImage bitmap(size, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::white);
  {
    QPainter painter(&bitmap);
    icon.paint(&painter, bitmap.rect());
  }
  row.appIcon = bitmap;
  row.memoText = GeneralPrintText(memo);
  return row;
}

}  // namespace velmora
