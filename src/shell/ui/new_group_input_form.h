#pragma once
// "New Group": asks a group's name and description; also asks the alias and
// description of a sequence added to a group.
#include <QDialog>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class TNewGroupInputForm : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { GroupName, Alias };

  explicit TNewGroupInputForm(QWidget* parent = nullptr);

  // Shows the form with `caption`, the name field labelled `label` and holding `initial`;
  // true on OK. A group name is refused when it holds one of `invalidChars` or would leave
  // the Groups folder, and an existing group is overwritten only after the user agreed.
  bool Execute(const QString& caption, const QString& label, std::string_view invalidChars, const QString& initial,
               Purpose purpose);
  // The same for a form of its own, parented to `parent`; the entered texts in the outputs.
  static bool Ask(QWidget* parent, const QString& caption, const QString& label, std::string_view invalidChars,
                  const QString& initial, Purpose purpose, std::string& name, std::string& description);

  std::string Name() const;
  // The description with every run of line breaks as one "¬".
  std::string GetDescription() const;

  QLabel* NameLbl() const { return nameLbl_; }
  QLineEdit* GroupNameTxt() const { return nameTxt_; }
  QPlainTextEdit* GroupDescriptionTxt() const { return descriptionTxt_; }
  QPushButton* OkBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OkBtnClick();
  bool NameAccepted();

  QLabel* nameLbl_;
  QLineEdit* nameTxt_;
  QPlainTextEdit* descriptionTxt_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  std::string invalidChars_;
  Purpose purpose_ = Purpose::GroupName;
};

// The text of the refusal of a name holding forbidden characters.
std::string InvalidCharactersText(const std::string& label, std::string_view invalidChars);
// Line breaks as "¬", a run of them as one.
std::string DescriptionWithoutLineBreaks(std::string_view text);

}  // namespace velmora
