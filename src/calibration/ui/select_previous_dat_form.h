#pragma once
// "Select previous conversion": one file of an earlier conversion chosen from a
// folder, the files listed in the order of the number that starts their names.
#include <QComboBox>
#include <QPushButton>

#include <string>

#include "core/ui/master_form.h"

namespace velmora {

class TSelectPreviousDatForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TSelectPreviousDatForm(QWidget* parent = nullptr);

  // Lists the files of `folder` matching the wildcard `mask` and shows the form modally;
  // 1 on OK. The chosen name (without folder) is then the text of DatFiles.
  int Execute(const std::string& folder, const std::string& mask);
  // The form while Execute shows it, else null.
  static TSelectPreviousDatForm* Existing();

  QComboBox* DatFiles() const { return datFiles_; }
  QPushButton* OKbtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }

 private:
  QComboBox* datFiles_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
};

}  // namespace velmora
