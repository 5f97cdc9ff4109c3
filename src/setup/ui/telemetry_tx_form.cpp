/*
 * Adds pulse settings, a transmission time and a test flag to the single-interval dialog. The
 * pulse frame and the kept test flag live in function statics, so they outlast each form: the
 * constructor borrows the frame and the destructor hands it back. The load, store and show
 * overrides call the base first and then handle the added widgets.
 */
#include "setup/ui/telemetry_tx_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "setup/telemetry_tx_rules.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/krest_pulse_frame.h"

namespace velmora {

bool& TDefNMSKrestForm::KeptTestPulse() {
  static bool kept = false;
  return kept;
}

TDefNMSKrestForm::TDefNMSKrestForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                                   TMeasurementDefinition& def)
    : TDefNMSForm(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("DefNMSKrestForm"));
  pulseGrp_ = new QGroupBox(QStringLiteral("Pulse config"), this);
  pulseGrp_->setObjectName(QStringLiteral("GroupBox1"));
  // Adding the frame to the group's layout makes the group its parent, so only one form can hold
  // it at a time.
  pulse_ = &OwnPulseFrame();
  (new QVBoxLayout(pulseGrp_))->addWidget(pulse_);
  // The destructor hides the frame explicitly, and such a widget stays hidden when its new parent
  // is shown.
  pulse_->show();
  transmissionGrp_ = new QGroupBox(QStringLiteral("Transmission time"), this);
  transmissionGrp_->setObjectName(QStringLiteral("TransmissionTimeGrp"));
  transmission_ = new TDateTimeConfigFrame(transmissionGrp_);
  transmission_->setObjectName(QStringLiteral("TransmissionTimeConfig"));
  (new QVBoxLayout(transmissionGrp_))->addWidget(transmission_);
  testTp_ = new QCheckBox(QStringLiteral("Test TP"), this);
  testTp_->setObjectName(QStringLiteral("TestTPChk"));
  // Written at each toggle and not on OK, so a changed tick is kept even when the dialog is
  // cancelled.
  connect(testTp_, &QCheckBox::toggled, this, [](bool on) { KeptTestPulse() = on; });
  auto* row = new QHBoxLayout;
  row->addWidget(pulseGrp_);
  row->addWidget(transmissionGrp_);
  Body()->addLayout(row);
  Body()->addWidget(testTp_);
}

TKrestTxPulseConfigFrame& TDefNMSKrestForm::OwnPulseFrame() {
  // QPointer turns null if the frame is ever deleted, so the next call builds a new one instead of
  // returning a dangling reference.
  static QPointer<TKrestTxPulseConfigFrame> frame;
  if (!frame) {
    frame = new TKrestTxPulseConfigFrame;
    frame->setObjectName(QStringLiteral("KrestTxPulseConfigFrame"));
  }
  return *frame;
}

TDefNMSKrestForm::~TDefNMSKrestForm() {
  // Lent only: the definition's pulse frame outlives this dialog.
  pulse_->hide();
  // Without this the group box would delete the frame along with its other children.
  pulse_->setParent(nullptr);
}

bool TDefNMSKrestForm::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime,
                               RecorderSession& session, UserSettings& settings, QWidget* parent) {
  TDefNMSKrestForm form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

void TDefNMSKrestForm::LoadSettings() {
  TDefNMSForm::LoadSettings();
  transmission_->SetDateTime(TransmissionTimeToShow(def().gTransmissionDateTime, StartTimeConfigFrame()->DateTime()));
  testTp_->setChecked(KeptTestPulse());
  const bool production = session().gProductionMode;
  // Hiding affects only the display: StoreSettings still reads the pulse, time and test widgets
  // outside production mode.
  for (QWidget* w : std::initializer_list<QWidget*>{SaveAsTemplateChk(), testTp_, transmissionGrp_, pulseGrp_,
                                                    TemplateBtn(), DefaultBtn(), PreviousBtn()})
    w->setVisible(production);
}

void TDefNMSKrestForm::showEvent(QShowEvent* event) {
  TDefNMSForm::showEvent(event);
  if (!session().gProductionMode) OtherSettingsGrp()->hide();
}

void TDefNMSKrestForm::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TDefNMSForm::StoreSettings(showUserDialog, start, intervals);
  // The transmitter measures at one interval whichever answer led here: the definition is the
  // single interval just stored, not seven interval types left from before.
  def().NmsMultiInterval = false;
  def().NmsKrestTxPulse = pulse_->GetData();
  def().NmsKrestTestTP = testTp_->isChecked();
  def().gTransmissionDateTime = transmission_->DateTime();
}

}  // namespace velmora
