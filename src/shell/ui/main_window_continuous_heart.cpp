// Recorder > Online Continuous Heart Measurements: the recorder collects ECG for a while, tells
// how many bytes it holds, and the retrieval reads them from the first packet and converts them.
#include <QAction>

#include "core/global_variables.h"
#include "core/recorder_rules.h"
#include "link/continuous_heart.h"
#include "link/link_session.h"
#include "data/ui/wait_window.h"
#include "link/ui/retrieval_form.h"
#include "shell/program_retrieval_shell.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/off_gui_thread.h"

namespace velmora {

void MainWindow::RegisterContinuousHeartItems(MenuCommands& commands) {
  const auto linked = [this] { return form_ && linkSession_; };
  // The menu offers the item to the recorders that measure continuously, while on line.
  commands.BindWhen(MenuId::RecorderOnlineHeart, linked, [this] {
    if (session_.gConnected) ContinuousHeartMeasurementsClick();
  });
}

void MainWindow::ContinuousHeartMeasurementsClick() {
  LinkSession& link = *linkSession_;
  const int64_t retrieved = [&]() -> int64_t {
    const BusyScope busy(busy_);
    RefreshMenus();
    // The exchange and the collection's wait run off the window's thread, which stays live.
    const std::optional<int32_t> count =
        RunOffGuiThread([&] { return CollectContinuousHeart(link, continuousHeartWait); });
    if (!count) return 0;  // a failing step ends the action without a word, as the recorder left it
    session_.gLastUplNrByte = *count;
    ProgramRetrievalShell shell(*form_, session_);
    shell.now = retrievalOptions.now;
    shell.SetWaitWindow(&MF());
    if (prepareRetrieval) prepareRetrieval(shell);
    return RetrieveWithWindow(
        link, session_, shell, false, false, this, &MF(),
        [this](const std::string& text, int index) { WMStatusBar(index, QString::fromStdString(text)); },
        RetrievalOptionsOfSettings());
  }();
  if (retrieved > 0)
    ShowRetrievedData(true);
  else
    RefreshMenus();
}

}  // namespace velmora
