#pragma once
#include <QString>
#include <functional>

#include "core/ui/master_form.h"
#include "shell/user_paths.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

// "Path description": asks for the description of a data folder.
class TPLys : public TMasterForm {
  Q_OBJECT
 public:
  explicit TPLys(QWidget* parent = nullptr);
  // Shows `text`; on OK `text` holds the description typed. True exactly on OK.
  static bool GetPathDescription(QString& text, QWidget* parent = nullptr);

  QLineEdit* PL;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// What "Path Definition" edits.
struct PathDefinition {
  bool userDefined = false;     // user-defined data folders instead of the default structure
  bool recorderSubDirs = true;  // a folder per recorder below the user folder
  UserPathList list;
};

// "Path Definition": the default folder structure (a folder per recorder below the
// type folder) or one of the user's data folders, each with a description.
class TSetDirDlg : public TMasterForm {
  Q_OBJECT
 public:
  explicit TSetDirDlg(QWidget* parent = nullptr);

  // Shows `definition` with the type folder and an example recorder folder; true on
  // OK, `definition` then holds the choice and the edited list.
  bool Execute(PathDefinition& definition, const QString& typeDir, const QString& recorderDir);

  // The folder chooser, started in `start`; an empty answer is a cancel. Tests give their own.
  static std::function<QString(QWidget* owner, const QString& start)> chooseFolder;

  QRadioButton* DRbtn;
  QRadioButton* URbtn;
  QLabel* lblDPName;
  QLabel* lblDTPName;
  QComboBox* Pedit;
  QComboBox* PathLys;
  QCheckBox* CBUserDir;
  QPushButton* BrowseDbtn;
  QPushButton* EditDescBtn;
  QPushButton* DeletePathbtn;
  QPushButton* OKBtn;
  QPushButton* CanselBtn;

 private:
  void ApplyEnabling();
  void Select(int index);
  void AddDataPath();
  void EditDescription();
  void DeleteDataPath();
  UserPathList Lists() const;
};

}  // namespace velmora
