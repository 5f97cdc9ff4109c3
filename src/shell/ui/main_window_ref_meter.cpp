// Production > OnLineRefMeter: the live chart of a reference value at the frame's interval; it
// needs no recorder, writes no file and leaves the Recorder menu as it is.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/dat_format.h"
#include "devices/ui/online_ref_meter.h"
#include "shell/ui/main_window.h"

namespace velmora {

void MainWindow::RegisterRefMeterItems(MenuCommands& commands) {
  commands.Bind(MenuId::ProductionRefMeter, [this] {
    OnlineFrameContext context;
    context.dataFormats = settings_.datFormat.gDatFormatSettings;
    context.showChart = [this](QWidget* chart) {
      QMdiSubWindow* sub = mdiArea()->addSubWindow(chart);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      chart->show();
    };
    context.showError = [this](const std::string& text) { ShowError(text); };
    try {
      TOnlRefMeters::Open(std::move(context));
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
}

}  // namespace velmora
