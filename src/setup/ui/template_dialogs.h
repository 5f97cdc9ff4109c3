#pragma once
// The template dialogs: "Save NMS as Template" / "Edit Template Description"
// (the description of a template) and "Select Template" (the template list
// with selection, deletion and description editing).
#include <QDialog>

#include "setup/template_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class TTplaForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTplaForm(QWidget* parent = nullptr);
  static TTplaForm* Shown();

  QLabel* Label1() const { return label1_; }
  QLabel* LabelFName() const { return fileName_; }
  QLineEdit* PL() const { return pl_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancel_; }

  // Shows the dialog; the text typed on OK.
  bool Run(std::string& typed);

 private:
  QLabel* label1_;
  QLabel* fileName_;
  QLineEdit* pl_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Asks the description of the template the definition is about to be saved
// as (its name already made); true on OK, with the description stored.
bool ExecuteSaveNmsTemplateDialog(QWidget* parent);

class TTemplateForm : public QDialog {
  Q_OBJECT
 public:
  TTemplateForm(std::vector<TemplateListEntry> entries, uint16_t selected, QWidget* parent = nullptr);
  static TTemplateForm* Shown();

  const TemplateSelection& Selection() const { return selection_; }
  QComboBox* TemplateName() const { return name_; }
  QComboBox* TemplateLys() const { return desc_; }
  QComboBox* IT() const { return it_; }
  QComboBox* PRT() const { return prt_; }
  QPushButton* EditDescBtn() const { return edit_; }
  QPushButton* DeleteTemplatebtn() const { return delete_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CanselBtn() const { return cancel_; }

 private:
  void Fill();
  void Select(int index);
  void EditDescBtnClick();

  TemplateSelection selection_;
  QComboBox* name_;
  QComboBox* desc_;
  QComboBox* it_;
  QComboBox* prt_;
  QPushButton* edit_;
  QPushButton* delete_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool filling_ = false;
};

// "Use Template": reads the template list and lets the user choose; on OK
// the list file is rewritten from the dialog (deletions, descriptions) and
// the definition's template name is the chosen one.
bool ExecuteSelectTemplate(QWidget* parent);

}  // namespace velmora
