/*
 * Lets the user pick one recorder model in a modal dialog. GetRecorderType gets the shared dialog
 * from Instance, refills its combo box, preselects the caller's type and, on OK, writes the choice
 * back through the same reference. The combo box holds only texts, so an item's position is what
 * links it to its type.
 */
#include "core/ui/new_rec_form.h"
#include "core/core_model_rows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/current_logger.h"
#include "core/global_variables.h"

namespace velmora {

TNewRecForm::TNewRecForm(QWidget* parent)
    : TMasterForm(parent),
      Label1(new QLabel(QStringLiteral("Available Recorders:"))),
      RecorderCombo(new QComboBox),
      Button1(new QPushButton(QStringLiteral("OK"))),
      Button2(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("NewRecForm"));
  setWindowTitle(
      QString::fromUtf8(ApplicationName(gApplicationType).data(), qsizetype(ApplicationName(gApplicationType).size())) +
      QStringLiteral(" - Select Recorder Type"));
  RecorderCombo->setObjectName(QStringLiteral("RecorderCombo"));
  RecorderCombo->setMinimumWidth(220);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(Label1);
  layout->addWidget(RecorderCombo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TNewRecForm::ItemText(TLoggerType type) {
  QString text = QString::fromStdString(TCurrentLogger::ApplicationTypeName(type, true));
  const std::string_view suffix = NewRecorderItemSuffix(type);
  // The length is passed along because a string_view need not end in a zero byte.
  text += QString::fromUtf8(suffix.data(), qsizetype(suffix.size()));
  return text;
}

namespace {
// The one new-recorder dialog, kept between showings, for Instance() and Existing().
QPointer<TNewRecForm> gNewRecForm;
}

// Null before the first use and again once the dialog is destroyed; unlike Instance, it creates
// nothing.
TNewRecForm* TNewRecForm::Existing() { return gNewRecForm.data(); }

// The owner counts only when a dialog is created; while one exists, a call with another owner gets
// that same dialog. The QPointer turns null when the dialog is destroyed, and the next call builds
// a new one.
TNewRecForm& TNewRecForm::Instance(QWidget* owner) {
  if (!gNewRecForm) {
    gNewRecForm = new TNewRecForm(owner);
    // Without an owner the dialog goes when it closes, so none outlives the application.
    if (!owner) gNewRecForm->setAttribute(Qt::WA_DeleteOnClose);
  }
  return *gNewRecForm;
}

bool TNewRecForm::GetRecorderType(TLoggerType& type, QWidget* owner) {
  return GetRecorderType(CurrentLogger().ValidLoggerTypes(), type, owner);
}

bool TNewRecForm::GetRecorderType(const RArrayOfLoggerType& validTypes, TLoggerType& type, QWidget* owner) {
  TNewRecForm& form = Instance(owner);
  form.RecorderCombo->clear();
  for (TLoggerType t : validTypes) form.RecorderCombo->addItem(ItemText(t));
  const auto at = std::find(validTypes.begin(), validTypes.end(), type);
  // With three valid types and the second one passed in, the index is 1; a type that is not in the
  // list selects the first item.
  form.RecorderCombo->setCurrentIndex(at == validTypes.end() ? 0 : int(at - validTypes.begin()));
  const bool ok = form.ShowModal() == QDialog::Accepted;
  const int index = form.RecorderCombo->currentIndex();
  if (!ok) return false;
  // An empty list leaves the combo box at index -1, so even OK then counts as no choice.
  if (index < 0 || std::size_t(index) >= validTypes.size()) return false;
  type = validTypes[std::size_t(index)];
  return true;
}

}  // namespace velmora
