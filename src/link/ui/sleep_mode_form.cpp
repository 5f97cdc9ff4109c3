#include "link/ui/sleep_mode_form.h"
#include "core/ui/qt_text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QVBoxLayout>

#include <exception>
#include <thread>
#include <utility>

#include "core/message_box.h"
#include "link/link_session.h"
#include "link/ui/gui_thread_call.h"
#include "link/ui/progress_lines.h"

namespace velmora {

namespace {

// The main window as the sequence sees it from its worker thread: each call runs
// on the GUI thread, the estimate with the worker waiting for it.
class GuiSleepShell : public SleepShell {
 public:
  GuiSleepShell(QObject* gui, SleepShell& shell) : gui_(gui), shell_(shell) {}

  void SetStatusBar(std::string_view text, int index) override {
    QueueOnGuiThread(gui_, [&shell = shell_, text = std::string(text), index] { shell.SetStatusBar(text, index); });
  }
  TMBC_RES EstimateBatteryAndMemory(TDateTime now) override {
    return CallOnGuiThread(gui_, [this, now] { return shell_.EstimateBatteryAndMemory(now); });
  }

 private:
  QObject* gui_;
  SleepShell& shell_;
};

void ShowUnhandledError(std::string_view text) {
  ShowMessageBox("Unhandled error occured", text, MB_ICONERROR | MB_SETFOREGROUND);
}

// The worker's whole pass: an error the sequence did not expect ends it as a
// failure that the user is told of, and the window closes as on every exit.
bool RunSequence(SleepContext& context, const std::optional<SleepRequest>& request) {
  try {
    return request ? UpdateSettingsAndSleep(context, *request) : RunSleepModeSequence(context);
  } catch (const std::exception& e) {
    ShowUnhandledError(e.what());
  } catch (...) {
    ShowUnhandledError("Unknown error");
  }
  context.window.Close();
  return false;
}

}  // namespace

TESMForm::TESMForm(QWidget* parent) : TMasterForm(parent), SMW(new ProgressLines) {
  setObjectName(QStringLiteral("ESMForm"));
  setWindowTitle(QStringLiteral("Sleep Mode"));
  SMW->setObjectName(QStringLiteral("SMW"));
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(SMW);
  resize(420, 300);
}

void TESMForm::Show() {
  QueueOnGuiThread(this, [this] {
    SMW->Clear();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
  });
}

void TESMForm::Close() {
  QueueOnGuiThread(this, [this] { hide(); });
}

void TESMForm::addLine(std::string text) {
  QueueOnGuiThread(this, [this, line = Q(text)] { SMW->AddLine(line); });
}

void TESMForm::replaceLastLine(std::string text) {
  QueueOnGuiThread(this, [this, line = Q(text)] { SMW->ReplaceLastLine(line); });
}

void TESMForm::setLine(int index, std::string text) {
  QueueOnGuiThread(this, [this, index, line = Q(text)] { SMW->SetLine(index, line); });
}

QStringList TESMForm::Lines() const { return SMW->Lines(); }

bool TESMForm::Run(LinkSession& link, RecorderSession& session, SleepShell& shell,
                   const std::optional<SleepRequest>& request, std::function<TDateTime()> now) {
  GuiSleepShell guiShell(this, shell);
  SleepContext context{link, session, *this, guiShell, std::move(now)};
  bool slept = false;
  QEventLoop loop;
  std::thread worker([&] {
    slept = RunSequence(context, request);
    QueueOnGuiThread(&loop, [&loop] { loop.quit(); });
  });
  loop.exec();
  worker.join();
  QCoreApplication::sendPostedEvents(this);  // the last lines and the close still on their way
  return slept;
}

bool RunSleepSequence(LinkSession& link, RecorderSession& session, SleepShell& shell,
                      const std::optional<SleepRequest>& request, QWidget* parent, std::function<TDateTime()> now) {
  TESMForm form(parent);
  return form.Run(link, session, shell, request, std::move(now));
}

}  // namespace velmora
