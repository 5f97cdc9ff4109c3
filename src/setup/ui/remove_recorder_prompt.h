#pragma once
// "Remove Recorder": after a successful start the user must detach the
// recorder; OK stays disabled during a short count-down.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class QCloseEvent;

namespace velmora {

class TRemoveLogger : public QDialog {
  Q_OBJECT
 public:
  explicit TRemoveLogger(QWidget* parent = nullptr);

  // Shows the prompt modally; from another thread the call waits on the
  // prompt's thread until the user has closed it.
  void Execute(bool boxType, int timeoutSeconds);
  // Shows it without waiting (DoExecute without the modal loop), for callers that run their own.
  void Open(bool boxType, int timeoutSeconds);

  QPushButton* CloseBtn() const { return closeBtn_; }
  QTimer* Timer() const { return timer_; }
  bool BoxPanelShown() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Prepare(bool boxType, int timeoutSeconds);
  void TimerTimer();

  QWidget* cablePnl_;
  QWidget* boxPnl_;
  QPushButton* closeBtn_;
  QTimer* timer_;
  int countDown_ = 0;
};

}  // namespace velmora
