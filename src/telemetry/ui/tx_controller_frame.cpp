/*
 * Transmitter bench-test frame, with two helpers that ask for a pulse configuration or a MES count
 * in a dialog. Each button hands its mode or the entered values to the controller, which reports
 * back through the base class. The frame exists at most once: Execute creates or reshows it, and
 * Kill closes and deletes it at once.
 */
#include "telemetry/ui/tx_controller_frame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "link/ui/display_frame_form.h"
#include "setup/ui/krest_pulse_frame.h"

namespace velmora {

namespace {

// The program's one frame of this kind: opening it again shows this one.
QPointer<TTxControlerFrame> gTxFrame;

QSpinBox* TxSpin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

}  // namespace

// Returns no value unless the dialog is accepted, so a caller can tell a cancel from any entered
// data.
std::optional<TKrestTxPulseConfig> AskTxPulseConfig(QWidget* parent) {
  TKrestTxPulseConfigFrame& frame = TKrestTxPulseConfigFrame::GetFrame();
  if (!TDisplayFrameForm::Execute(frame, QStringLiteral("Krest-Tx Config"), parent,
                                  QStringLiteral("KrestTxConfigDialog")))
    return std::nullopt;
  return frame.GetData();
}

std::optional<uint16_t> AskMesCount(QWidget* parent, int defaultCount) {
  TTransmitMESInputFrame& frame = TTransmitMESInputFrame::GetFrame();
  // The entry frame is obtained from GetFrame, so the default is set before each showing.
  frame.Default(defaultCount);
  if (!TDisplayFrameForm::Execute(frame, QStringLiteral("MES"), parent, QStringLiteral("MesCountDialog")))
    return std::nullopt;
  return frame.GetData();
}

TTxControlerFrame::TTxControlerFrame(TelemetryFrameHost host)
    : TelemetryControllerFrame(std::move(host), QStringLiteral("TxControlerFrame")) {
  BuildCommon();
  QVBoxLayout* c = Commands();
  AddButton(c, QStringLiteral("ConfigBtn"), QStringLiteral("Config"), [this] { ConfigClick(); });
  // Object names matched to kTxModes by position: entry 0, ModePullPulseBtn, names the button of
  // mode 0. The loop runs over kTxModes, so a mode added there needs a name here at the same
  // place, or the loop reads past this array.
  static constexpr const char* kNames[] = {"ModePullPulseBtn", "ModeTrainPulseBtn", "ModePullStBtn", "ModeTrainStBtn",
                                           "ModePullByteBtn",  "ModeTrainByteBtn",  "ModePull01Btn", "ModeTrain01Btn",
                                           "Mode85PullBtn",    "Mode85TrainBtn"};
  for (std::size_t i = 0; i < kTxModes.size(); ++i) {
    const TTxMode& mode = kTxModes[i];
    // The lambda refers to the table entry itself, not to a copy, so the entry must outlive the
    // button.
    AddButton(c, QString::fromLatin1(kNames[i]), QString::fromUtf8(mode.caption.data(), qsizetype(mode.caption.size())),
              [this, &mode] { controller_->RunMode(mode); });
  }
  AddButton(c, QStringLiteral("Train41Btn"), QStringLiteral("Transmit MES"), [this] { TransmitMesClick(); });
  AddButton(c, QStringLiteral("ModeINCPullBtn"), QStringLiteral("Measure and Transmit"),
            [this] { controller_->MeasureAndTransmit(interval_->value()); });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Interval"), this));
  // Read when "Measure and Transmit" is clicked and passed on unchanged, negative values included;
  // editing it alone sends nothing.
  interval_ = TxSpin(this, "SpinEdit1", -1000000, 1000000, 100);
  interval_->setToolTip(QStringLiteral("Pull Timer"));
  row->addWidget(interval_);
  c->addLayout(row);
  AddButton(c, QStringLiteral("DieBtn"), QStringLiteral("Close"),
            [this] { CloseFrame([this] { controller_->Close(); }); });
  connect(stopBtn_, &QPushButton::clicked, this, [this] { Guard([this] { controller_->Stop(); }); });
  StartChart();
  // Comes last, so the chart and widgets exist before the controller can report to them.
  controller_ = std::make_unique<TTxController>(host_.context, *this, *this);
}

// Destroys the controller while the frame it reports to is still whole.
TTxControlerFrame::~TTxControlerFrame() { controller_.reset(); }

void TTxControlerFrame::ConfigClick() {
  // After a cancel the optional is empty and the controller is not called.
  if (const auto config = AskTxPulseConfig(this)) controller_->Config(*config);
}

void TTxControlerFrame::TransmitMesClick() {
  // storedMes_ is only the count offered in the dialog; the accepted entry is what gets
  // transmitted.
  if (const auto count = AskMesCount(this, storedMes_)) controller_->TransmitMes(*count);
}

TTxControlerFrame* TTxControlerFrame::Execute(TelemetryFrameHost host) {
  if (!gTxFrame) {
    // Taken out first, because the host is moved into the frame on the next line.
    QMainWindow* owner = host.owner;
    gTxFrame = new TTxControlerFrame(std::move(host));
    DockAtLeft(owner, gTxFrame, QStringLiteral("Krest-Tx"));
  }
  gTxFrame->show();
  if (QWidget* dock = gTxFrame->parentWidget()) dock->show();
  return gTxFrame;
}

void TTxControlerFrame::Kill() {
  if (!gTxFrame) return;
  // Must come before the deletion below, as it uses the frame's controller; a failure goes to the
  // host and does not stop the deletion.
  gTxFrame->CloseNow([] { gTxFrame->controller_->Close(); });
  QWidget* dock = gTxFrame->parentWidget();
  delete (dock ? dock : static_cast<QWidget*>(gTxFrame.data()));
}

TTxControlerFrame* TTxControlerFrame::Instance() { return gTxFrame; }

}  // namespace velmora
