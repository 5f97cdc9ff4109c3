/*
 * Wraps one chart frame in a widget of its own: the constructor hands the data set to the frame
 * and runs FormShow once the frame is in the layout, and later window activations are passed on to
 * the frame.
 */
#include "data/ui/data_chart_window.h"

#include <QEvent>
#include <QVBoxLayout>

#include "data/tabular_window_key.h"
#include "data/ui/data_chart_frame.h"

namespace velmora {

TDataChart::TDataChart(std::unique_ptr<ChartData> data, bool isHatFile, FormatSettings settings, QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(150, 100);
  // Read before the move below, which leaves data null while the caption still needs the path.
  const std::string path = data->FilePath();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  frame_ = new TDataChartFrame(std::move(data), isHatFile, std::move(settings), this);
  frame_->SetInOwnWindow(true);
  layout->addWidget(frame_);
  setWindowTitle(QString::fromStdString(FileWindowCaption("Chart", path)));
  frame_->FormShow();
}

void TDataChart::SetOnLineGraph(bool online) {
  frame_->IsOnLineGraph = online;
  frame_->Redraw();
}

void TDataChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) frame_->FormActivate();
  QWidget::changeEvent(event);
}

}  // namespace velmora
