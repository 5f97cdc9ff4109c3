/*
 * Edits the communication parameters in a modal dialog of track bars and spin edits, whose limits
 * come from ComParameterRangesOf for the plain or the cable-reset variant. Execute puts the
 * caller's values in the controls with Show, runs the dialog and, after OK, reads them back with
 * Positions. The Default button uses the same pair: it passes the present positions through
 * ComParameterDefaults and shows the result while the dialog stays open. The two cable-reset spin
 * edits are created just in that variant, so Show and Positions test their pointers first.
 */
#include "shell/ui/com_parameters_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The tick is also the page step, so Page Up and Page Down move by one tick mark, 100 positions
// for the prompt delay. With a tick of 0 Qt's own settings stay.
QSlider* TrackBar(ControlRange range, int tick) {
  auto* bar = new QSlider(Qt::Horizontal);
  bar->setRange(range.min, range.max);
  if (tick > 0) {
    bar->setTickInterval(tick);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setPageStep(tick);
  }
  bar->setMinimumWidth(220);
  return bar;
}

QSpinBox* SpinEdit(ControlRange range) {
  auto* spin = new QSpinBox;
  spin->setRange(range.min, range.max);  // a typed value is limited to the range
  spin->setSingleStep(50);
  return spin;
}

// A track bar with its position beside it, in the unit its label names: `perSecond`
// positions make a second (1000 for milliseconds, 10 for tenths), 0 shows the position.
QWidget* WithValue(QSlider* bar, const char* name, int perSecond = 0) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* value = new QLabel;
  value->setObjectName(QString::fromLatin1(name));
  value->setMinimumWidth(48);
  // Captures by value, because the connection below keeps this function long after WithValue has
  // returned.
  const auto show = [value, perSecond](int v) {
    if (perSecond == 0) return value->setText(QString::number(v));
    // With 1000 positions a second, 1500 shows as "1.50 s"; with 10 a second, 25 shows as "2.5 s".
    const int decimals = perSecond >= 1000 ? 2 : 1;
    value->setText(QString::number(double(v) / perSecond, 'f', decimals) + QStringLiteral(" s"));
  };
  // valueChanged comes on a change alone, so the starting position has to be written here.
  show(bar->value());
  QObject::connect(bar, &QSlider::valueChanged, value, show);
  layout->addWidget(bar);
  layout->addWidget(value);
  return row;
}

}  // namespace

TCPForm::TCPForm(QWidget* parent, bool cableReset)
    : TMasterForm(parent),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))),
      DefaultBtn(new QPushButton(QStringLiteral("Default"))),
      cableReset_(cableReset) {
  setObjectName(cableReset ? QStringLiteral("TVKCPForm") : QStringLiteral("CPForm"));
  setWindowTitle(QStringLiteral("Communication parameters"));
  const ComParameterRanges r = ComParameterRangesOf(cableReset);
  NCP = TrackBar(r.connectPrompts, 1);
  CPD = TrackBar(r.promptDelay, 100);
  CPTout = TrackBar(r.replyTimeout, 5);
  F0D = TrackBar(r.commandDelay, 50);
  POD = SpinEdit(r.powerOnDelay);

  auto* rows = new QGridLayout;
  auto addRow = [rows](const QString& label, QWidget* field) {
    const int row = rows->rowCount();
    rows->addWidget(new QLabel(label), row, 0);
    rows->addWidget(field, row, 1);
  };
  addRow(QStringLiteral("Number of connection prompts [1 - 5]"), WithValue(NCP, "NCPValue"));
  addRow(QStringLiteral("Delay between connection promts [0 - 4] (sec)"), WithValue(CPD, "CPDValue", 1000));
  addRow(QStringLiteral("Command reply timeout [1 - 4] (sec)"), WithValue(CPTout, "CPToutValue", 10));
  addRow(QStringLiteral("Delay between commands [0 -1] (sec)"), WithValue(F0D, "F0DValue", 1000));
  addRow(QStringLiteral("Power on delay [10 -2000] (ms]"), POD);
  if (cableReset) {
    IPL = SpinEdit(r.pulseLength);
    IWT = SpinEdit(r.wakeupDelay);
    addRow(QStringLiteral("Interrupt pulse length [10 - 2000] (ms)"), IPL);
    addRow(QStringLiteral("Interupt wakeup time delay [10 - 2000] (ms)"), IWT);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DefaultBtn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  // Push buttons in a dialog are auto-default and take Enter while they have the focus. Turning
  // this off for OK and Default leaves Enter with Cancel.
  OKBtn->setAutoDefault(false);
  DefaultBtn->setAutoDefault(false);
  CancelBtn->setDefault(true);

  auto* layout = new QVBoxLayout(content());
  layout->addLayout(rows);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] {
    confirmed_ = true;
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(DefaultBtn, &QPushButton::clicked, this, [this] { Show(ComParameterDefaults(Positions(), cableReset_)); });
}

// Qt moves a value outside a control's range to the nearest limit, so what Positions returns can
// differ from what was shown here.
void TCPForm::Show(const ComParametersView& v) {
  NCP->setValue(v.connectPrompts);
  CPD->setValue(v.promptDelay);
  CPTout->setValue(v.replyTimeout);
  F0D->setValue(v.commandDelay);
  POD->setValue(v.powerOnDelay);
  if (IPL) IPL->setValue(v.pulseLength);
  if (IWT) IWT->setValue(v.wakeupDelay);
}

ComParametersView TCPForm::Positions() const {
  ComParametersView v;
  v.connectPrompts = NCP->value();
  v.promptDelay = CPD->value();
  v.replyTimeout = CPTout->value();
  v.commandDelay = F0D->value();
  // A spin edit still being typed in holds its text; the range limits it.
  POD->interpretText();
  v.powerOnDelay = POD->value();
  if (IPL) {
    IPL->interpretText();
    v.pulseLength = IPL->value();
  }
  if (IWT) {
    IWT->interpretText();
    v.wakeupDelay = IWT->value();
  }
  return v;
}

bool TCPForm::Execute(ComParametersView& view) {
  // Cleared on each run, since an earlier OK on the same form would otherwise still count. On any
  // other way out `view` keeps its old values.
  confirmed_ = false;
  Show(view);
  ShowModal();
  if (!confirmed_) return false;
  view = Positions();
  return true;
}

}  // namespace velmora
