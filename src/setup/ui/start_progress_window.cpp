#include "setup/ui/start_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/event_log.h"
#include "link/ui/gui_thread_call.h"
#include "link/ui/progress_lines.h"

namespace velmora {

TNMSForm::TNMSForm(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle("Start New Measurement Sequence");
  nmsw_ = new ProgressLines(content());
  nmsw_->setMinimumSize(480, 320);
  stopBtn_ = new QPushButton("Close", content());
  stopBtn_->setDefault(true);
  cancelBtn_ = new QPushButton("Cancel", content());
  cancelBtn_->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelBtn_);
  buttons->addWidget(stopBtn_);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(nmsw_);
  layout->addLayout(buttons);
  connect(stopBtn_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

// The worker's calls: queued onto the GUI thread, in order; only the last enabling of
// Close waits for the window.
void TNMSForm::addLine(std::string text) {
  RegisterEvent("NMS AddLine\t" + text);
  QueueOnGuiThread(this, [this, t = QString::fromStdString(text)] { nmsw_->AddLine(t); });
}

void TNMSForm::replaceLastLine(std::string text) {
  RegisterEvent("NMS LastLine\t" + text);
  QueueOnGuiThread(this, [this, t = QString::fromStdString(text)] { nmsw_->ReplaceLastLine(t); });
}

void TNMSForm::stopEnabled(bool enabled, bool wait) {
  if (wait)
    CallOnGuiThread(this, [this, enabled] { stopBtn_->setEnabled(enabled); });
  else
    QueueOnGuiThread(this, [this, enabled] { stopBtn_->setEnabled(enabled); });
}

void TNMSForm::cancelVisible(bool visible) {
  QueueOnGuiThread(this, [this, visible] { cancelBtn_->setVisible(visible); });
}

void TNMSForm::closeOk() {
  QueueOnGuiThread(this, [this] { done(QDialog::Accepted); });
}

void TNMSForm::ClearLog() {
  nmsw_->Clear();
  userCancelled_ = false;
}

QString TNMSForm::LogText() const { return nmsw_->Lines().join('\n'); }

void TNMSForm::CancelBtnClick() {
  if (cancelHandler_) cancelHandler_();
  userCancelled_ = true;
  stopBtn_->setEnabled(true);
}

// The window closes only while Close is enabled.
void TNMSForm::closeEvent(QCloseEvent* event) {
  if (stopBtn_->isEnabled())
    event->accept();
  else
    event->ignore();
}

void TNMSForm::reject() {
  if (stopBtn_->isEnabled()) QDialog::reject();
}

bool RunStartMeasurementSequence(TNMSForm& window, StartWorker& worker) {
  window.ClearLog();
  window.setCancelHandler([&worker] { worker.Cancel(); });
  StartThread thread(worker);
  window.exec();
  // After a Cancel the window may close before the worker ends; the worker's last calls
  // to the window still need the GUI thread.
  while (!thread.Done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const bool result = thread.Join();
  // What the worker queued in its last moments (its last lines, the link's end of the session)
  // is handled before the caller reads the window and the session.
  QCoreApplication::sendPostedEvents();
  window.setCancelHandler(nullptr);
  return result;
}

}  // namespace velmora
