/*
 * Asks for a name and a description in a modal dialog and lets it close with OK only once the name
 * has passed its checks. Ask makes a form, Execute fills and runs it, and the OK button goes
 * through NameAccepted before accept(), so a refused name leaves the dialog open with the text
 * still in it. The forbidden characters and the purpose that Execute stores are what NameAccepted
 * tests against.
 */
#include "shell/ui/new_group_input_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/message_box.h"
#include "shell/recorder_group.h"

namespace velmora {

std::string InvalidCharactersText(const std::string& label, std::string_view invalidChars) {
  // Sorting by unsigned byte value puts bytes above 127 after the ASCII characters, whatever the
  // sign of char. The characters ":/" are listed as "/ : ", each followed by a space.
  std::string sorted(invalidChars);
  std::sort(sorted.begin(), sorted.end(), [](char a, char b) { return uint8_t(a) < uint8_t(b); });
  std::string text = "The " + label + " field cannot contain the following characters: ";
  for (char c : sorted) text += std::string(1, c) + " ";
  return text;
}

std::string DescriptionWithoutLineBreaks(std::string_view text) {
  std::string out;
  bool inBreak = false;
  for (char c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    // The mark is written at the first character of a run and the rest of the run is dropped, so
    // "a\r\n\r\nb" becomes "a¬b". A run at the start or end of the text leaves a mark too.
    if (lineBreak && !inBreak) out += "¬";
    if (!lineBreak) out += c;
    inBreak = lineBreak;
  }
  return out;
}

TNewGroupInputForm::TNewGroupInputForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewGroupInputForm"));
  setWindowTitle(QStringLiteral("New Group"));
  setMinimumSize(260, 190);
  nameLbl_ = new QLabel(QStringLiteral("Name"), this);
  nameTxt_ = new QLineEdit(this);
  nameTxt_->setObjectName(QStringLiteral("GroupNameTxt"));
  auto* descriptionLbl = new QLabel(QStringLiteral("Description"), this);
  descriptionTxt_ = new QPlainTextEdit(this);
  descriptionTxt_->setObjectName(QStringLiteral("GroupDescriptionTxt"));
  okBtn_ = new QPushButton(QStringLiteral("OK"), this);
  okBtn_->setDefault(true);
  okBtn_->setEnabled(false);
  cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLbl_);
  layout->addWidget(nameTxt_);
  layout->addWidget(descriptionLbl);
  layout->addWidget(descriptionTxt_, 1);
  layout->addLayout(buttons);
  connect(nameTxt_, &QLineEdit::textChanged, this,
          [this](const QString& text) { okBtn_->setEnabled(!text.isEmpty()); });
  connect(okBtn_, &QPushButton::clicked, this, &TNewGroupInputForm::OkBtnClick);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TNewGroupInputForm::Execute(const QString& caption, const QString& label, std::string_view invalidChars,
                                 const QString& initial, Purpose purpose) {
  nameTxt_->setText(initial);
  // Set here as well because textChanged is not emitted when the new text equals the old one, as
  // with an empty initial name on a fresh form.
  okBtn_->setEnabled(!initial.isEmpty());
  descriptionTxt_->clear();
  setWindowTitle(caption);
  nameLbl_->setText(label);
  invalidChars_ = std::string(invalidChars);
  purpose_ = purpose;
  // Centres the form on the parent's window. With that window's centre at (500, 400) and a form of
  // 260 by 190, whose own centre is (129, 94), the form moves to (371, 306).
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

bool TNewGroupInputForm::Ask(QWidget* parent, const QString& caption, const QString& label,
                             std::string_view invalidChars, const QString& initial, Purpose purpose, std::string& name,
                             std::string& description) {
  TNewGroupInputForm form(parent);
  // On Cancel both outputs keep the values they came in with.
  if (!form.Execute(caption, label, invalidChars, initial, purpose)) return false;
  name = form.Name();
  description = form.GetDescription();
  return true;
}

std::string TNewGroupInputForm::Name() const { return nameTxt_->text().toStdString(); }

std::string TNewGroupInputForm::GetDescription() const {
  return DescriptionWithoutLineBreaks(descriptionTxt_->toPlainText().toStdString());
}

void TNewGroupInputForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  nameTxt_->setFocus();
}

void TNewGroupInputForm::OkBtnClick() {
  if (NameAccepted()) accept();
}

// Tests the forbidden characters first, then the file name rule and the overwrite question, which
// apply to group names only. The name is compared byte by byte in UTF-8.
bool TNewGroupInputForm::NameAccepted() {
  const std::string name = Name();
  const bool forbidden =
      std::any_of(name.begin(), name.end(), [this](char c) { return invalidChars_.find(c) != std::string::npos; });
  // A group name must also name a file inside the Groups folder.
  if (forbidden || (purpose_ == Purpose::GroupName && !IsValidGroupName(name))) {
    ShowMessageBox("", InvalidCharactersText(nameLbl_->text().toStdString(), invalidChars_), MB_OK);
    return false;
  }
  // Only a group name can replace a group; an alias names no file.
  if (purpose_ != Purpose::GroupName) return true;
  std::error_code ec;
  // The error_code overload returns false instead of throwing when the path cannot be examined.
  if (!std::filesystem::exists(GroupFilePath(name), ec)) return true;
  return ShowMessageBox("Group exists", "Overwrite existing group?", MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND) ==
         IDYES;
}

}  // namespace velmora
