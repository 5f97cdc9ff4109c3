/*
 * Runs a borrowed frame inside a modal OK/Cancel dialog, and supplies one such frame that asks for
 * a packet count. Execute builds the dialog around the frame, waits for the answer and hands the
 * frame back without a parent. The count stays in the frame's spin box, so a caller sets it with
 * Default before the dialog and reads it with GetData afterwards.
 */
#include "link/ui/display_frame_form.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

// The buttons need a minimum width: a 200 by 40 frame gives max(206, 230) = 230 by 103.
QSize TDisplayFrameForm::SizeFor(QSize frame) {
  return {std::max(frame.width() + kExtraWidth, kMinWidth), frame.height() + kExtraHeight};
}

TDisplayFrameForm::TDisplayFrameForm(QWidget& frame, QWidget* owner) : QDialog(owner) {
  // Read before the layout adopts the frame, because the layout may resize it.
  const QSize frameSize = frame.size();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 0, 3, 3);
  layout->addWidget(&frame, 0, Qt::AlignTop);
  layout->addStretch();
  layout->addWidget(buttons);
  frame.show();
  setFixedSize(SizeFor(frameSize));
}

bool TDisplayFrameForm::Execute(QWidget& frame, const QString& caption, QWidget* owner, const QString& objectName) {
  bool ok = false;
  {
    TDisplayFrameForm dialog(frame, owner);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    ok = dialog.exec() == QDialog::Accepted;
    frame.hide();
    frame.setParent(nullptr);  // lent only: the dialog must not free it
  }
  return ok;
}

TTransmitMESInputFrame::TTransmitMESInputFrame() {
  setObjectName(QStringLiteral("TransmitMESInputFrame"));
  Label1 = new QLabel(QStringLiteral("Number of MES packages to send"), this);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("MesCount"));
  SpinEdit1->setRange(0, 65535);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(SpinEdit1);
  resize(sizeHint());
}

// The QPointer turns null if the frame is ever deleted, and the next call then makes a new one.
TTransmitMESInputFrame& TTransmitMESInputFrame::GetFrame() {
  static QPointer<TTransmitMESInputFrame> frame;
  if (!frame) frame = new TTransmitMESInputFrame;
  return *frame;
}

// Counts outside the range go to the nearest end, so 70000 shows as 65535.
void TTransmitMESInputFrame::Default(int mesRecordCount) { SpinEdit1->setValue(std::clamp(mesRecordCount, 0, 65535)); }

uint16_t TTransmitMESInputFrame::GetData() const { return uint16_t(SpinEdit1->value()); }

}  // namespace velmora
