/*
 * Receiver bench-test frame and its settings dialog. Button clicks and the type, ID and interval
 * fields drive the controller, which gets the frame both as its view and as its sink and reports
 * back through the base class. Frame and dialog exist at most once each, held by guarded pointers
 * that turn null on deletion, so the next Execute builds a new one.
 */
#include "telemetry/ui/rx_controller_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The program's one frame of this kind: opening it again shows this one.
QPointer<TRxControlerFrame> gRxFrame;
// The one receiver settings dialog, kept between showings for Instance().
QPointer<TKrestConfigRxForm> gConfigForm;

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

}  // namespace

// --- configuration dialog

TKrestConfigRxForm::TKrestConfigRxForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("KrestConfigRxForm"));
  setWindowTitle(QStringLiteral("Config"));
  auto* rows = new QFormLayout(this);
  // A default-constructed configuration supplies the starting values. The ranges below keep each
  // entry within the 16-bit or 8-bit field that Execute casts it to.
  const TConfigRx defaults;
  pulse_ = Spin(this, "SpinEdit1", 0, 32767, defaults.FPulse);
  pulseInterval_ = Spin(this, "SpinEdit2", 0, 32767, defaults.FPulseInterval);
  packageInterval_ = Spin(this, "SpinEdit3", 0, 255, defaults.FPackageInterval);
  sPulseFactor_ = Spin(this, "SpinEdit4", 1, 200, defaults.FSPulseFactor);
  rows->addRow(QStringLiteral("Pulse"), pulse_);
  rows->addRow(QStringLiteral("Pulse Interval"), pulseInterval_);
  rows->addRow(QStringLiteral("Package Interval"), packageInterval_);
  rows->addRow(QStringLiteral("S-Pulse factor"), sPulseFactor_);
  useClocking_ = new QCheckBox(QStringLiteral("Use clocking"), this);
  useClocking_->setObjectName(QStringLiteral("CheckBox1"));
  useClocking_->setChecked(true);
  // Ticked and locked, so Execute hands out 1 for the clocking field.
  useClocking_->setEnabled(false);
  rows->addRow(useClocking_);
  useGroup_ = new QCheckBox(QStringLiteral("Use Group"), this);
  useGroup_->setObjectName(QStringLiteral("UseGroupChk"));
  rows->addRow(useGroup_);
  // The clicked signal comes from the user only, so the unticking in CheckGroup does not call it
  // again.
  connect(useGroup_, &QCheckBox::clicked, this, [this] { CheckGroup(); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  rows->addRow(buttons);
}

// Unticks "Use Group" with a message when no group is open; a missing groupOpen_ callback counts
// as no group.
void TKrestConfigRxForm::CheckGroup() {
  if (!useGroup_->isChecked() || (groupOpen_ && groupOpen_())) return;
  QMessageBox::information(this, windowTitle(), QStringLiteral("No group selected"));
  useGroup_->setChecked(false);
}

bool TKrestConfigRxForm::Execute(TConfigRx& config, std::function<bool()> groupOpen, QWidget* parent) {
  // The parent matters only on the call that creates the dialog; later calls reuse the existing
  // one under its first parent.
  if (!gConfigForm) gConfigForm = new TKrestConfigRxForm(parent);
  TKrestConfigRxForm& form = *gConfigForm;
  form.groupOpen_ = std::move(groupOpen);
  // The tick survives from the previous showing, while the group may have been closed since, so it
  // is checked again before the dialog appears.
  form.CheckGroup();
  // Cancel leaves the caller's config untouched, but the edited entries stay in the dialog for the
  // next showing.
  if (form.exec() != QDialog::Accepted) return false;
  config.FPulse = uint16_t(form.pulse_->value());
  config.FPulseInterval = uint16_t(form.pulseInterval_->value());
  config.FPackageInterval = uint8_t(form.packageInterval_->value());
  config.FSPulseFactor = uint8_t(form.sPulseFactor_->value());
  config.FUseClocking = form.useClocking_->isChecked() ? 1 : 0;
  return true;
}

TKrestConfigRxForm* TKrestConfigRxForm::Instance() { return gConfigForm; }

// --- frame

TRxControlerFrame::TRxControlerFrame(TelemetryFrameHost host)
    : TelemetryControllerFrame(std::move(host), QStringLiteral("RxControlerFrame")) {
  BuildCommon();
  QVBoxLayout* c = Commands();
  AddButton(c, QStringLiteral("ConfigBtn"), QStringLiteral("Config"), [this] { ConfigClick(); });
  // The controller is created further down; this is fine because the lambda looks up controller_
  // only when the button is clicked.
  AddButton(c, QStringLiteral("ReadSingleByteBtn"), QStringLiteral("Retrieve single byte"),
            [this] { controller_->RetrieveSingleByte(); });
  AddButton(c, QStringLiteral("ReadMESBtn"), QStringLiteral("Retrieve MES packages"),
            [this] { controller_->RetrieveMes(); });
  auto* statistics = new QGroupBox(QStringLiteral("Statistics"), this);
  statistics->setObjectName(QStringLiteral("Statistics"));
  auto* rows = new QFormLayout(statistics);
  type_ = new QComboBox(statistics);
  type_->setObjectName(QStringLiteral("ComboBox1"));
  // Rows follow the order of kMesPatterns, so a row's index, passed to ChooseMethod below, is also
  // the index of its pattern.
  for (const TMesPattern& p : kMesPatterns) type_->addItem(QString::fromUtf8(p.name.data(), qsizetype(p.name.size())));
  rows->addRow(QStringLiteral("Type"), type_);
  id_ = Spin(statistics, "IDSpn", 1, 15, 1);
  rows->addRow(QStringLiteral("ID"), id_);
  interval_ = Spin(statistics, "IntervalSpn", 1, 9000, 100);
  rows->addRow(QStringLiteral("Interval"), interval_);
  memo2_ = new QPlainTextEdit(statistics);
  memo2_->setObjectName(QStringLiteral("Memo2"));
  memo2_->setReadOnly(true);
  rows->addRow(memo2_);
  c->addWidget(statistics);
  AddButton(c, QStringLiteral("DieBtn"), QStringLiteral("Close"),
            [this] { CloseFrame([this] { controller_->Close(); }); });
  // BuildCommon made this button without a handler, so it needs its own Guard, which AddButton
  // gives the others.
  connect(stopBtn_, &QPushButton::clicked, this, [this] { Guard([this] { controller_->Stop(); }); });
  StartChart();
  // Created after the chart and the widgets it reports to, so that they exist before its first
  // report. The frame is passed twice, as view and as sink.
  controller_ = std::make_unique<TRxController>(host_.context, *this, *this);
  // Only a choice by the user emits this signal; setting the row from code does not reach the
  // controller. The statistics are redrawn at once, without waiting for the next packet.
  connect(type_, &QComboBox::activated, this, [this](int index) {
    controller_->ChooseMethod(index);
    ShowStatistics(controller_->Statistics().ToString());
  });
  connect(id_, &QSpinBox::valueChanged, this, [this](int id) { controller_->ChooseRecorderId(id); });
  connect(interval_, &QSpinBox::valueChanged, this, [this](int ms) { controller_->ChooseInterval(ms); });
  // The spin box got its value before the signal was connected, so the starting ID of 1 has to be
  // handed over explicitly.
  controller_->ChooseRecorderId(id_->value());
}

// The controller refers to this frame as view and sink, so it goes first, while the widgets and
// the base class are still whole.
TRxControlerFrame::~TRxControlerFrame() { controller_.reset(); }

QString TRxControlerFrame::StatisticsText() const { return memo2_->toPlainText(); }

void TRxControlerFrame::ShowStatistics(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // The text is brought to single line feeds before it is shown. It arrives here from queued
  // packet reports as well as from a change of type.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo2_->setPlainText(shown);
}

void TRxControlerFrame::ConfigClick() {
  TConfigRx config;
  // The dialog belongs to the main window, not to this frame: its values outlive a closed frame.
  if (TKrestConfigRxForm::Execute(config, groupOpen, host_.owner))
    controller_->Config(config, interval_->value(), id_->value());
}

// If the frame already exists, it is only shown again and the given host is ignored.
TRxControlerFrame* TRxControlerFrame::Execute(TelemetryFrameHost host) {
  if (!gRxFrame) {
    // Read before the host is moved into the frame, as it is needed afterwards for docking.
    QMainWindow* owner = host.owner;
    gRxFrame = new TRxControlerFrame(std::move(host));
    DockAtLeft(owner, gRxFrame, QStringLiteral("Krest-Rx"));
  }
  gRxFrame->show();
  if (QWidget* dock = gRxFrame->parentWidget()) dock->show();
  return gRxFrame;
}

// Closes the controller and deletes the frame immediately, unlike the Close button, and does not
// call the host's closed callback.
void TRxControlerFrame::Kill() {
  if (!gRxFrame) return;
  gRxFrame->CloseNow([] { gRxFrame->controller_->Close(); });
  QWidget* dock = gRxFrame->parentWidget();
  // Deleting the dock deletes the frame inside it, which also clears gRxFrame; a frame without a
  // parent is deleted directly.
  delete (dock ? dock : static_cast<QWidget*>(gRxFrame.data()));
}

TRxControlerFrame* TRxControlerFrame::Instance() { return gRxFrame; }

}  // namespace velmora
