#pragma once
// "Source path" of the folder-conversion wizard: the folder whose recorders are
// converted, and what is shown after each conversion.
#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class TWizardConvertDirectoryForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardConvertDirectoryForm(QWidget* parent = nullptr);

  QLineEdit* PathTxt() const { return pathTxt_; }
  QPushButton* BrowseButton() const { return button2_; }
  QPushButton* OkButton() const { return button1_; }
  QCheckBox* ViewDAB() const { return viewDab_; }
  QCheckBox* ViewDAT() const { return viewDat_; }
  QCheckBox* ViewOld() const { return viewOld_; }

  // The system's folder choice behind "..."; tests give their own. Empty: nothing chosen.
  std::function<QString(const QString& title, const QString& start)> chooseFolder;

 private:
  void Browse();
  void Confirm();

  QLineEdit* pathTxt_;
  QPushButton* button2_;
  QCheckBox* viewDab_;
  QCheckBox* viewDat_;
  QCheckBox* viewOld_;
  QPushButton* button1_;
};

}  // namespace velmora
