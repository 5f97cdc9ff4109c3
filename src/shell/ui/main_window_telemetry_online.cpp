// Recorder > Online Measurement Transmit and Echo, Command 1 and Command 2: the telemetry
// units' live measurements. The echo polls the unit and logs each packet beside the data
// file; the two commands collect the receiver's streams. Each runs by itself and gives the
// Recorder menu back when it ends.
#include <QAction>

#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "devices/ui/online_telemetry_frame.h"
#include "devices/ui/online_telemetry_stream_frame.h"
#include "link/link_session.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

void MainWindow::RegisterTelemetryOnlineItems(MenuCommands& commands) {
  for (MenuId id : {MenuId::RecorderTransmitEcho, MenuId::RecorderCommand1, MenuId::RecorderCommand2})
    commands.Bind(id, [this, id] { StartTelemetryOnlineOf(id); });
}

void MainWindow::StartTelemetryOnlineOf(MenuId id) {
  const int type = int(CurrentLogger().TypeNr());
  if (!form_ || !linkSession_ || !session_.gConnected || !IsTelemetryModel(type)) return;
  const bool binary = settings_.sensorOptions.gOnlBin;
  if (id == MenuId::RecorderTransmitEcho) {
    // The log lies beside the current data file; before any measurement, beside the recorder's files.
    const std::string dataFile = form_->DataFileName.empty() ? form_->RecorderFileName : form_->DataFileName;
    StartTelemetryOnline(
        [binary, dataFile](OnlineFrameContext c) { return OpenTelemetryEcho(std::move(c), binary, dataFile); });
    return;
  }
  if (!IsTelemetryReceiverModel(type)) return;
  const ReceiverStream stream = id == MenuId::RecorderCommand1 ? ReceiverStream::Packets : ReceiverStream::BytePairs;
  StartTelemetryOnline(
      [binary, stream](OnlineFrameContext c) { return OpenReceiverStream(stream, std::move(c), binary); });
}

void MainWindow::StartTelemetryOnline(const std::function<QWidget*(OnlineFrameContext)>& open) {
  linkSession_->Form2.gShowComErrors = true;
  busy_ = true;
  liveWindow_ = true;
  RefreshMenus();
  try {
    onlineWindow_ = open(OnlineContextFor(false, false));
  } catch (const std::exception& e) {
    // The frame gave the menu back when the unit could not be prepared.
    ShowError(e.what());
  }
}

}  // namespace velmora
