/*
 * Asks whether a measurement sequence has one recording interval or several, and skips the
 * question for models that allow only one. Execute is the whole path: it consults Asks, runs the
 * dialog modally and turns the closing button and the checked radio into a TNMSInterval.
 */
#include "setup/ui/interval_choice_dialog.h"
#include "core/ui/open_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Models whose definition has a single interval only.
constexpr std::array<int, 5> kSingleOnly = {20, 22, 23, 28, 44};

}  // namespace

TSingleOrMultipleInterval::TSingleOrMultipleInterval(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Interval Definition"));
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("RadioGroup1"));
  single_ = new QRadioButton(QStringLiteral("Single recording interval (default)"), group);
  multiple_ = new QRadioButton(QStringLiteral("Multiple recording intervals"), group);
  single_->setChecked(true);
  auto* items = new QVBoxLayout(group);
  items->addWidget(single_);
  items->addWidget(multiple_);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TSingleOrMultipleInterval::Asks(TLoggerType type) {
  // A type missing from the table is asked, so a new single-interval model has to be added there:
  // type 22 is found and gives false, type 21 is not found and gives true.
  return std::find(kSingleOnly.begin(), kSingleOnly.end(), int(type)) == kSingleOnly.end();
}

TSingleOrMultipleInterval* TSingleOrMultipleInterval::Existing() { return OpenWindowOf<TSingleOrMultipleInterval>(); }

TNMSInterval TSingleOrMultipleInterval::Execute(TLoggerType type, QWidget* parent) {
  if (!Asks(type)) return nmsSingle;
  TSingleOrMultipleInterval dialog(parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Escape and closing the window also end as Rejected, so they count as nmsAbort and the radios
  // are read only after OK.
  if (!ok) return nmsAbort;
  return dialog.multiple_->isChecked() ? nmsMultiple : nmsSingle;
}

}  // namespace velmora
