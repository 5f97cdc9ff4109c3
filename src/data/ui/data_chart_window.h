#pragma once
#include <QWidget>

#include <memory>

#include "core/format_settings.h"
#include "data/chart_data.h"

namespace velmora {

class TDataChartFrame;

// A data set's chart and table in a window of its own (the online windows' view): created
// visible, freed when closed, and owner of its data set.
class TDataChart : public QWidget {
  Q_OBJECT
 public:
  TDataChart(std::unique_ptr<ChartData> data, bool isHatFile, FormatSettings settings, QWidget* parent = nullptr);

  TDataChartFrame* Frame() const { return frame_; }
  // An online chart keeps both zoom buttons disabled.
  void SetOnLineGraph(bool online);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  TDataChartFrame* frame_;
};

}  // namespace velmora
