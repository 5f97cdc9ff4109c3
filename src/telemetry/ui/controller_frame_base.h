#pragma once
// What the two telemetry controller frames share: the "Active" group with the
// current command, Stop and the log, the worker's queued reports and the live
// chart, and the single docked instance per kind.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "telemetry/telemetry_context.h"
#include "telemetry/ui/live_chart.h"

class QDockWidget;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

// What the main window gives a controller frame.
struct TelemetryFrameHost {
  QMainWindow* owner = nullptr;
  TelemetryContext context;
  std::function<void(QWidget*)> showWindow;  // places the chart window
  std::function<void()> closed;              // the frame has gone (the Recorder menu comes back)
  std::function<void(const std::string&)> failed;  // an error of the closing, which the frame's log cannot show
};

class TelemetryControllerFrame : public QWidget, public TelemetryView, public TelemetrySink {
  Q_OBJECT
 public:
  ~TelemetryControllerFrame() override;

  QPushButton* Button(const QString& objectName) const;
  QStringList LogLines() const;
  QString CurrentCaption() const;
  bool StopEnabledOnScreen() const;

  // TelemetryView (GUI thread)
  void AddLine(const std::string& line) override;
  void ClearLog() override;
  void ShowCommand(const std::string& caption, bool stopEnabled) override;
  // TelemetrySink (worker thread): queued, never blocking the worker
  void WorkerLine(std::string line) override;
  void PacketShown(std::string line, std::string statistics) override;
  void LiveRowAdded(LiveRow row, bool refresh) override;

 protected:
  TelemetryControllerFrame(TelemetryFrameHost host, const QString& objectName);
  // Builds the "Active" group; the subclass adds its own groups to `Commands()`.
  void BuildCommon();
  QVBoxLayout* Commands() const { return commands_; }
  QPushButton* AddButton(QVBoxLayout* layout, const QString& name, const QString& caption, std::function<void()> run);
  // Runs a button's work; an error of the link or a file is shown in the log.
  void Guard(const std::function<void()>& work);
  virtual void ShowStatistics(const std::string&) {}
  // "Close": the controller stops what runs; the frame goes after the click.
  void CloseFrame(const std::function<void()>& stop);
  // Runs the controller's closing; what went wrong goes to the host, as the log goes with the frame.
  void CloseNow(const std::function<void()>& close) const;
  void StartChart();

  TelemetryFrameHost host_;
  QLabel* currentLbl_ = nullptr;
  QPushButton* stopBtn_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
  QVBoxLayout* commands_ = nullptr;
  std::unique_ptr<LiveChart> chart_;
};

// Puts `frame` in a dock at the left edge of `owner`.
QDockWidget* DockAtLeft(QMainWindow* owner, QWidget* frame, const QString& title);

}  // namespace velmora
