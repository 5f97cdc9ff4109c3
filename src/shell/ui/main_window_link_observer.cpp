// What the program's recorder link tells the main window: its connection panels, status
// panel 2 and the recorder marked off-line, which gives the menus back.
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <string>

#include "core/global_variables.h"
#include "core/logger_utils.h"
#include "link/link_session.h"
#include "shell/main_window_texts.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// The port routines run on the workers' threads as well: the window hears of them on its own.
class MainWindowLinkObserver : public LinkObserver {
 public:
  explicit MainWindowLinkObserver(MainWindow& window) : window_(window) {}

  void ConnectionInfoChanged() override {
    OnGuiThread([w = &window_] { w->UpdateStatusBarConnectionInfo(w->session().gConnected); });
  }
  void StatusPanel2(std::string_view text) override {
    OnGuiThread([w = &window_, t = QString::fromUtf8(text.data(), qsizetype(text.size()))] {
      w->SetPanelText(kPanelPort, t);
    });
  }
  void Disconnected() override {
    OnGuiThread([w = &window_] { TLogger::Disconnect(w->session()); });
  }

 private:
  void OnGuiThread(std::function<void()> work) {
    if (QThread::currentThread() == window_.thread())
      work();
    else
      QMetaObject::invokeMethod(&window_, std::move(work), Qt::QueuedConnection);
  }

  MainWindow& window_;
};

}  // namespace

void MainWindow::setLinkSession(LinkSession* link) {
  if (linkSession_) linkSession_->SetObserver(nullptr);
  linkSession_ = link;
  if (!link) {
    linkObserver_.reset();
    TLogger::OnDisconnect = nullptr;
    return;
  }
  linkObserver_ = std::make_unique<MainWindowLinkObserver>(*this);
  link->SetObserver(linkObserver_.get());
  // Off-line again: Connect, New recorder type and Open are offered again.
  TLogger::OnDisconnect = [this] { RefreshMenus(); };
}

}  // namespace velmora
