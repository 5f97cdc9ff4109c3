#pragma once
// The Argos controller: an engineering frame docked at the main window's left edge that
// drives the satellite tag's radio one command at a time, shows the chip's interrupt lines
// and registers, the step log of every command and the buffer messages of the tag.
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/format_settings.h"
#include "devices/argos_controller.h"
#include "link/packet_layout.h"

class QFrame;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QVBoxLayout;

namespace velmora {

class LinkSession;

// What the main window gives the frame.
struct ArgosFrameHost {
  QMainWindow* owner = nullptr;
  LinkSession* link = nullptr;
  TLayoutRecorder layout;
  std::filesystem::path programFolder;  // holds the radio firmware files
  FormatSettings formats;               // the date and time of the buffer messages
  // Where "Test buffer.txt" is kept, asked at each write: an after-test may move it meanwhile.
  std::function<std::filesystem::path()> folder;
  std::function<void(const std::string&)> inform;
  std::function<void()> closed;  // the frame has gone (the Recorder menu comes back)
  int engagePauseMs = 2000;      // between powering the chip off and on again
};

class TArgosControllerFrame : public QWidget, public IPtHessalStatus, public ArgosWorkerEvents {
  Q_OBJECT
 public:
  // Creates and docks the frame once; later calls show the one there is.
  static TArgosControllerFrame* Execute(ArgosFrameHost host);
  static TArgosControllerFrame* Instance();
  // Stops the worker and removes the frame (the main window is closing).
  static void Kill();

  ~TArgosControllerFrame() override;

  QPushButton* Button(const QString& objectName) const;
  QStringList StepLines() const;
  QStringList BufferLines() const;
  QString IndicatorColour(const QString& objectName) const;
  QString FilterModeText(int index) const;
  TArgosWorker& Worker() { return *worker_; }
  std::filesystem::path TestBufferFile() const;

  // IPtHessalStatus (worker thread): the values are read there and shown on the GUI thread.
  void InterruptLinesChanged() override;
  void Register1Changed(int index, bool isZero) override;
  void RegisterINTChanged(int index, std::uint8_t value) override;
  void RxFilterModeChanged(int index, std::uint8_t value) override;
  // ArgosWorkerEvents (worker thread)
  void CommandStarting(TPtHessalCommand command) override;
  void WentIdle() override;

 private:
  explicit TArgosControllerFrame(ArgosFrameHost host);
  void BuildStatusPanel(QVBoxLayout* into);
  QWidget* BuildCentre();
  QTabWidget* BuildTabs();
  QPushButton* AddCommandButton(QVBoxLayout* layout, const char* name, const char* caption, TPtHessalCommand command);
  QPushButton* AddButton(QVBoxLayout* layout, const char* name, const char* caption, std::function<void()> click);
  QFrame* AddIndicator(QVBoxLayout* layout, const QString& name, const QString& caption);
  void SetIndicator(const QString& name, bool on);

  void Give(TPtHessalCommand command);
  // Gives `command`; `then` runs on the GUI thread once the worker is idle again.
  void RunThen(TPtHessalCommand command, std::function<void()> then);
  void EngageClick(TPtHessalCommand start);
  void DisengageClick();
  void ChainEnded();
  // Drops an Engage that still waits to start the chip: a later Disengage, Stop or Close wins.
  void CancelEngage();
  void StopClick();
  void CloseClick();
  void ArgosTxClick(QSpinBox* interval, TPtHessalCommand command);

  void ShowNewLines();
  void Idle();
  void QueueRefresh();

  ArgosFrameHost host_;
  QPlainTextEdit* memo1_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  QPushButton* engageBtn_ = nullptr;
  QTimer* engagePause_ = nullptr;  // Engage's pause between powering the chip off and starting it
  TPtHessalCommand engageStart_ = TPtHessalCommand::phcDone;
  std::function<void()> onIdle_;
  std::atomic<bool> refreshQueued_{false};
  bool bufferFileFailed_ = false;
  ArgosControllerLog log_;
  std::unique_ptr<TPtHessalReport> hessal_;
  std::unique_ptr<TArgosWorker> worker_;
};

}  // namespace velmora
