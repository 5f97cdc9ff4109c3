// Recorder > Online Secondary Measurements and Online Burn Wire: the satellite tag's live
// measurements of its secondary sensors and of its burn wire, started as the online action
// starts the primary one; the Recorder items come back when the measurement ends.
#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "devices/ui/online_sat_tag_frames.h"
#include "shell/ui/main_window.h"

namespace velmora {

void MainWindow::RegisterSatTagOnlineItems(MenuCommands& commands) {
  for (MenuId id : {MenuId::RecorderOnlineSecondary, MenuId::RecorderOnlineBurnWire})
    commands.Bind(id, [this, id] {
      if (!form_ || !linkSession_ || !session_.gConnected || !IsSatelliteTagModel(int(CurrentLogger().TypeNr())))
        return;
      const SatTagOnline kind =
          id == MenuId::RecorderOnlineSecondary ? SatTagOnline::Secondary : SatTagOnline::BurnWire;
      OpenOnline([kind](OnlineFrameContext context,
                        bool binary) { return OpenSatTagOnline(kind, std::move(context), binary); },
                 OnlineContextFor(false, false), settings_.sensorOptions.gOnlBin);
    });
}

}  // namespace velmora
