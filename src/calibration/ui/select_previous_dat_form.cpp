/*
 * Lists the matching files of a folder in a combo box and lets the user pick one modally. Execute
 * returns only how the dialog ended, so the caller reads the chosen name from the combo box
 * afterwards.
 */
#include "calibration/ui/select_previous_dat_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/file_listing.h"
#include "core/ui/open_window.h"

namespace velmora {

namespace {
}  // namespace

TSelectPreviousDatForm::TSelectPreviousDatForm(QWidget* parent)
    : TMasterForm(parent),
      datFiles_(new QComboBox),
      okBtn_(new QPushButton(QStringLiteral("OK"))),
      cancelBtn_(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("SelectPreviousDatForm"));
  setWindowTitle(QStringLiteral("Select previous conversion"));
  datFiles_->setEditable(false);  // the names come from the folder only
  datFiles_->setMinimumWidth(260);
  okBtn_->setEnabled(false);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(datFiles_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  layout->addLayout(buttons);
  connect(datFiles_, &QComboBox::currentIndexChanged, this, [this](int index) { okBtn_->setEnabled(index >= 0); });
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

int TSelectPreviousDatForm::Execute(const std::string& folder, const std::string& mask) {
  datFiles_->clear();
  for (const std::string& name : ListFilesSortedByNumber(folder, mask, true))
    datFiles_->addItem(QString::fromStdString(name));
  if (datFiles_->count() > 0) datFiles_->setCurrentIndex(0);
  // Set directly, because currentIndexChanged comes only when the index changes. With no matching
  // file the index is -1 and OK stays disabled, leaving Cancel as the way out.
  okBtn_->setEnabled(datFiles_->currentIndex() >= 0);
  const int result = ShowModal();
  // Closing the window without OK counts as Cancel and also gives 2.
  return result == QDialog::Accepted ? 1 : 2;
}

TSelectPreviousDatForm* TSelectPreviousDatForm::Existing() { return OpenWindowOf<TSelectPreviousDatForm>(); }

}  // namespace velmora
