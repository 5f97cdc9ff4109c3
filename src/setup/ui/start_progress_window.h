#pragma once
// "Start New Measurement Sequence": the log of a running start. The worker
// reports through StartProgress; every call is queued onto the GUI thread.
#include <functional>

#include "core/ui/master_form.h"
#include "setup/start_sequence.h"

class QPushButton;
class QCloseEvent;

namespace velmora {

class ProgressLines;

class TNMSForm : public TMasterForm, public StartProgress {
  Q_OBJECT
 public:
  explicit TNMSForm(QWidget* parent = nullptr);

  // StartProgress, callable from any thread.
  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void stopEnabled(bool enabled, bool wait) override;
  void cancelVisible(bool visible) override;
  void closeOk() override;

  // What Cancel does besides enabling Close (the worker's Cancel).
  void setCancelHandler(std::function<void()> handler) { cancelHandler_ = std::move(handler); }
  void ClearLog();
  QString LogText() const;
  QPushButton* StopBtn() const { return stopBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  bool UserCancelled() const { return userCancelled_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void CancelBtnClick();

  ProgressLines* nmsw_;
  QPushButton* stopBtn_;
  QPushButton* cancelBtn_;
  bool userCancelled_ = false;
  std::function<void()> cancelHandler_;
};

// Runs `worker` on its own thread behind the modal window; returns its result
// after the window has closed.
bool RunStartMeasurementSequence(TNMSForm& window, StartWorker& worker);

}  // namespace velmora
