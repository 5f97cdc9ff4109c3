#include "telemetry/ui/tx_controller_frame.h"

#include "link/ui/display_frame_form.h"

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

namespace velmora {

namespace {

QPointer<TTxControlerFrame> gTxFrame;

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

// A modal dialog with OK and Cancel below `body`'s rows.
bool RunDialog(QDialog& dialog, QFormLayout* rows) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  rows->addRow(buttons);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

std::optional<TKrestTxPulseConfig> AskTxPulseConfig(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("KrestTxConfigDialog"));
  dialog.setWindowTitle(QStringLiteral("Krest-Tx Config"));
  auto* rows = new QFormLayout(&dialog);
  QSpinBox* pulse = Spin(&dialog, "Pulse", 0, 65535, 700);
  QSpinBox* interval = Spin(&dialog, "PulseInterval", 0, 65535, 1700);
  QSpinBox* package = Spin(&dialog, "PackageInterval", 0, 255, 50);
  rows->addRow(QStringLiteral("Pulse"), pulse);
  rows->addRow(QStringLiteral("Pulse Interval"), interval);
  rows->addRow(QStringLiteral("Package Interval"), package);
  if (!RunDialog(dialog, rows)) return std::nullopt;
  return TKrestTxPulseConfig{uint16_t(pulse->value()), uint16_t(interval->value()), uint8_t(package->value())};
}

std::optional<uint16_t> AskMesCount(QWidget* parent, int defaultCount) {
  TTransmitMESInputFrame& frame = TTransmitMESInputFrame::GetFrame();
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
  static constexpr const char* kNames[] = {"ModePullPulseBtn", "ModeTrainPulseBtn", "ModePullStBtn", "ModeTrainStBtn",
                                           "ModePullByteBtn",  "ModeTrainByteBtn",  "ModePull01Btn", "ModeTrain01Btn",
                                           "Mode85PullBtn",    "Mode85TrainBtn"};
  for (std::size_t i = 0; i < kTxModes.size(); ++i) {
    const TTxMode& mode = kTxModes[i];
    AddButton(c, QString::fromLatin1(kNames[i]), QString::fromUtf8(mode.caption.data(), qsizetype(mode.caption.size())),
              [this, &mode] { controller_->RunMode(mode); });
  }
  AddButton(c, QStringLiteral("Train41Btn"), QStringLiteral("Transmit MES"), [this] { TransmitMesClick(); });
  AddButton(c, QStringLiteral("ModeINCPullBtn"), QStringLiteral("Measure and Transmit"),
            [this] { controller_->MeasureAndTransmit(interval_->value()); });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Interval"), this));
  interval_ = Spin(this, "SpinEdit1", -1000000, 1000000, 100);
  interval_->setToolTip(QStringLiteral("Pull Timer"));
  row->addWidget(interval_);
  c->addLayout(row);
  AddButton(c, QStringLiteral("DieBtn"), QStringLiteral("Close"),
            [this] { CloseFrame([this] { controller_->Close(); }); });
  connect(stopBtn_, &QPushButton::clicked, this, [this] { Guard([this] { controller_->Stop(); }); });
  StartChart();
  controller_ = std::make_unique<TTxController>(host_.context, *this, *this);
}

TTxControlerFrame::~TTxControlerFrame() { controller_.reset(); }

void TTxControlerFrame::ConfigClick() {
  if (const auto config = AskTxPulseConfig(this)) controller_->Config(*config);
}

void TTxControlerFrame::TransmitMesClick() {
  if (const auto count = AskMesCount(this, storedMes_)) controller_->TransmitMes(*count);
}

TTxControlerFrame* TTxControlerFrame::Execute(TelemetryFrameHost host) {
  if (!gTxFrame) {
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
  gTxFrame->Guard([] { gTxFrame->controller_->Close(); });
  QWidget* dock = gTxFrame->parentWidget();
  delete (dock ? dock : static_cast<QWidget*>(gTxFrame.data()));
}

TTxControlerFrame* TTxControlerFrame::Instance() { return gTxFrame; }

}  // namespace velmora
