/*
 * Shared base of the two controller frames: it builds the log and command widgets, runs button
 * work so that exceptions become log lines, and carries worker reports to the GUI thread as queued
 * calls. A subclass must call BuildCommon first, since the label, Stop button and log are null
 * until then, and StartChart before rows can be drawn. Closing has two paths: CloseFrame stops the
 * work at once but deletes the frame later, while CloseNow only stops it and leaves the deletion
 * to its caller.
 */
#include "telemetry/ui/controller_frame_base.h"
#include "core/ui/qt_text.h"

#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace velmora {

namespace {

// The log holds at most ten packet lines.
constexpr int kMaxLogLines = 9;

}  // namespace

TelemetryControllerFrame::TelemetryControllerFrame(TelemetryFrameHost host, const QString& objectName)
    : host_(std::move(host)) {
  setObjectName(objectName);
}

TelemetryControllerFrame::~TelemetryControllerFrame() = default;

void TelemetryControllerFrame::BuildCommon() {
  auto* layout = new QVBoxLayout(this);
  auto* active = new QGroupBox(QStringLiteral("Active"), this);
  active->setObjectName(QStringLiteral("ActiveGrp"));
  auto* activeLayout = new QVBoxLayout(active);
  currentLbl_ = new QLabel(active);
  currentLbl_->setObjectName(QStringLiteral("CurrentLbl"));
  activeLayout->addWidget(currentLbl_);
  stopBtn_ = new QPushButton(QStringLiteral("Stop"), active);
  stopBtn_->setObjectName(QStringLiteral("StopBtn"));
  // Nothing runs yet; from here on ShowCommand decides whether Stop can be pressed.
  stopBtn_->setEnabled(false);
  activeLayout->addWidget(stopBtn_);
  memo1_ = new QPlainTextEdit(active);
  memo1_->setObjectName(QStringLiteral("Memo1"));
  memo1_->setReadOnly(true);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  activeLayout->addWidget(memo1_);
  layout->addWidget(active);
  auto* commands = new QGroupBox(QStringLiteral("Commands"), this);
  commands->setObjectName(QStringLiteral("CommandGrp"));
  commands_ = new QVBoxLayout(commands);
  layout->addWidget(commands);
}

QPushButton* TelemetryControllerFrame::AddButton(QVBoxLayout* layout, const QString& name, const QString& caption,
                                                 std::function<void()> run) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  layout->addWidget(button);
  // The work goes through Guard, so an exception from it ends up in the log and does not escape
  // into Qt's event handling.
  connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] { Guard(run); });
  return button;
}

void TelemetryControllerFrame::Guard(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    AddLine(e.what());
  }
}

QPushButton* TelemetryControllerFrame::Button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

QStringList TelemetryControllerFrame::LogLines() const {
  const QString text = memo1_->toPlainText();
  // Splitting an empty text would give one empty line, so an empty log is answered with an empty
  // list.
  return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

QString TelemetryControllerFrame::CurrentCaption() const { return currentLbl_->text(); }

bool TelemetryControllerFrame::StopEnabledOnScreen() const { return stopBtn_->isEnabled(); }

void TelemetryControllerFrame::AddLine(const std::string& line) { memo1_->appendPlainText(Q(line)); }

void TelemetryControllerFrame::ClearLog() { memo1_->clear(); }

void TelemetryControllerFrame::ShowCommand(const std::string& caption, bool stopEnabled) {
  currentLbl_->setText(Q(caption));
  stopBtn_->setEnabled(stopEnabled);
}

void TelemetryControllerFrame::WorkerLine(std::string line) {
  // The frame is the context object: the call runs in its thread, and Qt drops it if the frame is
  // deleted first.
  QMetaObject::invokeMethod(
      this, [this, line = std::move(line)] { AddLine(line); }, Qt::QueuedConnection);
}

void TelemetryControllerFrame::PacketShown(std::string line, std::string statistics) {
  QMetaObject::invokeMethod(
      this,
      [this, line = std::move(line), statistics = std::move(statistics)] {
        // Counted before appending: with 9 lines the tenth is still added, and the next packet
        // finds 10, clears the log and becomes its first line. Lines added by other routes count
        // too, but do not trigger the clearing.
        if (memo1_->document()->blockCount() > kMaxLogLines) memo1_->clear();
        AddLine(line);
        ShowStatistics(statistics);
      },
      Qt::QueuedConnection);
}

void TelemetryControllerFrame::LiveRowAdded(LiveRow row, bool refresh) {
  QMetaObject::invokeMethod(
      this,
      [this, row, refresh] {
        // Without StartChart there is no chart and the row is dropped.
        if (chart_) chart_->Add(row, refresh);
      },
      Qt::QueuedConnection);
}

void TelemetryControllerFrame::StartChart() { chart_ = std::make_unique<LiveChart>(host_.context, host_.showWindow); }

void TelemetryControllerFrame::CloseFrame(const std::function<void()>& stop) {
  std::string error;
  try {
    stop();
  } catch (const std::exception& e) {
    // Kept as text, because the frame closes even when stopping failed and its log goes with it.
    error = e.what();
  }
  // The frame goes once the click that closes it has been handled.
  QWidget* dock = parentWidget();
  // Copied out of host_, which is destroyed with the frame before either callback is called.
  auto closed = host_.closed;
  auto failed = host_.failed;
  QMetaObject::invokeMethod(
      this,
      [dock, closed, failed, error, self = this] {
        // The click has been handled; the frame (in its dock) can go now.
        if (dock && qobject_cast<QDockWidget*>(dock))
          delete dock;
        else
          delete self;
        if (closed) closed();
        if (!error.empty() && failed) failed(error);
      },
      Qt::QueuedConnection);
}

// Deletes nothing and reports a failure at once, for a caller that destroys the frame itself right
// afterwards.
void TelemetryControllerFrame::CloseNow(const std::function<void()>& close) const {
  try {
    close();
  } catch (const std::exception& e) {
    if (host_.failed) host_.failed(e.what());
  }
}

QDockWidget* DockAtLeft(QMainWindow* owner, QWidget* frame, const QString& title) {
  auto* dock = new QDockWidget(title, owner);
  dock->setObjectName(frame->objectName() + QStringLiteral("Dock"));
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // This makes the dock the frame's parent, which CloseFrame relies on to find the dock and delete
  // both together.
  dock->setWidget(frame);
  owner->addDockWidget(Qt::LeftDockWidgetArea, dock);
  return dock;
}

}  // namespace velmora
