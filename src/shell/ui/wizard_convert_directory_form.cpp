/*
 * Asks for a folder, typed or browsed, and closes as accepted only when the path names an existing
 * directory. The path and the three view options stay in the widgets, where the caller reads them
 * through the accessors.
 */
#include "shell/ui/wizard_convert_directory_form.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/message_box.h"

namespace velmora {

TWizardConvertDirectoryForm::TWizardConvertDirectoryForm(QWidget* parent)
    : QDialog(parent),
      pathTxt_(new QLineEdit),
      button2_(new QPushButton(QStringLiteral("..."))),
      viewDab_(new QCheckBox(QStringLiteral("View DAB after conversion"))),
      viewDat_(new QCheckBox(QStringLiteral("View DAT after conversion"))),
      viewOld_(new QCheckBox(QStringLiteral("View previously converted"))),
      button1_(new QPushButton(QStringLiteral("OK"))) {
  setWindowTitle(QStringLiteral("Source path"));
  setObjectName(QStringLiteral("WizardConvertDirectoryForm"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Directory")), 0, 0);
  grid->addWidget(pathTxt_, 0, 1);
  grid->addWidget(button2_, 0, 2);
  grid->addWidget(viewDab_, 1, 1);
  grid->addWidget(viewDat_, 2, 1);
  grid->addWidget(viewOld_, 3, 1);
  grid->addWidget(button1_, 4, 2);
  pathTxt_->setMinimumWidth(280);
  button1_->setDefault(true);
  connect(button2_, &QPushButton::clicked, this, [this] { Browse(); });
  // OK goes through Confirm instead of straight to accept, so pressing Enter on the default button
  // is checked too.
  connect(button1_, &QPushButton::clicked, this, [this] { Confirm(); });
}

void TWizardConvertDirectoryForm::Browse() {
  const QString title = QStringLiteral("Select a directory");
  // The text typed so far is passed on as the starting folder, without being checked first.
  const QString chosen = chooseFolder ? chooseFolder(title, pathTxt_->text())
                                      : QFileDialog::getExistingDirectory(this, title, pathTxt_->text());
  // An empty result means the choice was cancelled, and the earlier text stays.
  if (!chosen.isEmpty()) pathTxt_->setText(chosen);
}

// A text that names no folder keeps the dialog open.
void TWizardConvertDirectoryForm::Confirm() {
  // isDir is false for an empty text, a missing path and a plain file alike.
  if (!QFileInfo(pathTxt_->text()).isDir()) {
    ShowMessageBox("Source path", "Selected path is not a valid directory", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return;
  }
  accept();
}

}  // namespace velmora
