/*
 * Shows boot loader progress in one tool window with a caption and three text values. Execute
 * creates the window or brings back the existing one, SetCaption and SetValue update it, and Close
 * goes through Free to delete it. A later Execute then builds a fresh window.
 */
#include "shell/ui/boot_loader_form.h"
#include "core/ui/qt_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace velmora {

namespace {

// QPointer turns null when the widget is deleted, so Free needs no reset and Existing does not
// return a dangling pointer.
QPointer<TBLForm>& Instance() {
  static QPointer<TBLForm> form;
  return form;
}

}  // namespace

TBLForm::TBLForm() : QWidget(nullptr, Qt::Tool) {
  setObjectName(QStringLiteral("BLForm"));
  setWindowTitle(QStringLiteral("BLForm"));
  auto* grid = new QGridLayout(this);
  const auto row = [&](int r, const char* caption, const char* name) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
    auto* value = new QLabel(QStringLiteral("--"), this);
    value->setObjectName(QString::fromLatin1(name));
    value->setMinimumWidth(240);
    grid->addWidget(value, r, 1);
    return value;
  };
  eraseValue_ = row(0, "Flash erase: ", "EraseValue");
  hexValue_ = row(1, "Hex ->Flash", "HexValue");
  hxiValue_ = row(2, "HXI -> PC", "HxiValue");
}

TBLForm& TBLForm::Execute() {
  if (!Instance()) Instance() = new TBLForm;
  Instance()->show();
  return *Instance();
}

TBLForm* TBLForm::Existing() { return Instance(); }

void TBLForm::Free() {
  if (!Instance()) return;
  Instance()->close();
  delete Instance().data();
}

void TBLForm::Close() { Free(); }

void TBLForm::SetCaption(std::string_view caption) {
  setWindowTitle(Q(caption));
  repaint();
}

QLabel* TBLForm::valueLabel(Value value) const {
  switch (value) {
    case Value::FlashErase: return eraseValue_;
    case Value::HexToFlash: return hexValue_;
    case Value::HxiToPc: return hxiValue_;
  }
  return eraseValue_;
}

void TBLForm::SetValue(Value value, std::string_view text) {
  QLabel* label = valueLabel(value);
  label->setText(Q(text));
  // setText only schedules painting; repaint draws at once, so progress shows even while the
  // caller keeps the event loop waiting.
  label->repaint();
}

QString TBLForm::ValueText(Value value) const { return valueLabel(value)->text(); }

}  // namespace velmora
