#pragma once
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <string>

#include "data/wait_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

// "Please Wait !": a small always-on-top box with a caption, a line counter and a progress bar,
// and a "Finished" state that closes itself after a second. Callable from any thread: off the
// GUI thread a call stores its argument and queues its step, so a later count replaces an
// earlier one not yet shown.
class TMF : public QWidget, public WaitProgress {
  Q_OBJECT
 public:
  explicit TMF(QWidget* parent = nullptr);

  void SetNumberOfMeasurements(int count) override { FNumberOfMeasurements = count; }
  int NumberOfMeasurements() const { return FNumberOfMeasurements; }
  void ExecuteShowConMes(const std::string& caption) override;
  void ExecuteCloseMes() override;
  void ExecuteShowLoadMes() override;
  void ExecuteUpdLine(int line) override;
  void ExecuteShowInitDBinMF() override;
  void ExecuteClose() override;
  // The window it stands over the centre of (the main window); without one, the screen.
  void SetOwnerWindow(QWidget* owner) { owner_ = owner; }

  QLabel* ConMes = nullptr;
  QLabel* InitDB = nullptr;
  QLabel* Line = nullptr;
  QLabel* LoadMes = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Fine = nullptr;
  QPushButton* btnOK = nullptr;
  QTimer* Timer1 = nullptr;

 private:
  // Runs the step now on the GUI thread, else queues it there.
  template <typename Step>
  void OnGuiThread(Step step);
  void ShowConMes();
  void CloseMes();
  void ShowLoadMes();
  void UpdLine();
  void Finish();
  // Wide enough for the whole caption, over the owner's centre.
  void Place();

  QPointer<QWidget> owner_;
  std::string FCaption;
  std::atomic<int> FLine{0};
  std::atomic<int> FNumberOfMeasurements{0};
};

// The one wait window of the program.
TMF& MF();

}  // namespace velmora
