/*
 * Two modal dialogs: one asks for a single line of text, the other edits a list of folders with
 * their descriptions. The second keeps its working list in two combo boxes, where the same index
 * means the same entry, so additions, deletions and selections go to both. Execute() fills the
 * widgets from the caller's PathDefinition, the button handlers change only the widgets, and the
 * result is copied back on OK alone.
 */
#include "shell/ui/path_definition_form.h"
#include "core/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ui/ok_cancel_row.h"

namespace velmora {

TPLys::TPLys(QWidget* parent)
    : TMasterForm(parent),
      PL(new QLineEdit),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("PLys"));
  setWindowTitle(QStringLiteral("Path description"));
  // CustomizeWindowHint drops the default title bar controls; with only the title hint added, the
  // window has a caption but no close button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PL->setMinimumWidth(280);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(PL);
  layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn));
}

// On Cancel the caller's text stays untouched. An empty line confirmed with OK still returns true,
// so callers must test the result and not the text.
bool TPLys::GetPathDescription(QString& text, QWidget* parent) {
  TPLys dialog(parent);
  dialog.PL->setText(text);
  dialog.PL->setFocus();
  if (dialog.ShowModal() != QDialog::Accepted) return false;
  text = dialog.PL->text();
  return true;
}

// Static, so a replacement applies to every TSetDirDlg until it is set back.
// getExistingDirectory() returns an empty string when the user cancels.
std::function<QString(QWidget*, const QString&)> TSetDirDlg::chooseFolder = [](QWidget* owner, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, QStringLiteral("Select"), start, QFileDialog::ShowDirsOnly);
};

TSetDirDlg::TSetDirDlg(QWidget* parent)
    : TMasterForm(parent),
      DRbtn(new QRadioButton(QStringLiteral("Default path structure"))),
      URbtn(new QRadioButton(QStringLiteral("User defined paths"))),
      lblDPName(new QLabel),
      lblDTPName(new QLabel),
      Pedit(new QComboBox),
      PathLys(new QComboBox),
      CBUserDir(new QCheckBox(QStringLiteral("Create recorder directories"))),
      BrowseDbtn(new QPushButton(QStringLiteral("Add data path"))),
      EditDescBtn(new QPushButton(QStringLiteral("Edit description"))),
      DeletePathbtn(new QPushButton(QStringLiteral("Delete datapath"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CanselBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("SetDirDlg"));
  setWindowTitle(QStringLiteral("Path Definition"));
  // Set before the signals are connected, so this does not reach ApplyEnabling(); the constructor
  // calls it once at its end instead.
  DRbtn->setChecked(true);

  auto* use = new QGroupBox(QStringLiteral("Set path definition as:"));
  // Both radio buttons end up in this one group box, which makes them exclude each other.
  auto* useLayout = new QHBoxLayout(use);
  useLayout->addWidget(DRbtn);
  useLayout->addWidget(URbtn);

  auto* dbox = new QGroupBox(QStringLiteral("Default path structure"));
  auto* dgrid = new QGridLayout(dbox);
  dgrid->addWidget(new QLabel(QStringLiteral("Data directory:")), 0, 0);
  dgrid->addWidget(lblDPName, 0, 1);
  dgrid->addWidget(new QLabel(QStringLiteral("Type directory:")), 1, 0);
  dgrid->addWidget(lblDTPName, 1, 1);

  auto* ubox = new QGroupBox(QStringLiteral("User path definition"));
  auto* ugrid = new QGridLayout(ubox);
  Pedit->setMinimumWidth(320);
  ugrid->addWidget(new QLabel(QStringLiteral("Data directory")), 0, 0);
  ugrid->addWidget(Pedit, 0, 1);
  ugrid->addWidget(new QLabel(QStringLiteral("Description")), 1, 0);
  ugrid->addWidget(PathLys, 1, 1);
  ugrid->addWidget(CBUserDir, 2, 1);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(BrowseDbtn);
  listButtons->addWidget(EditDescBtn);
  listButtons->addWidget(DeletePathbtn);
  ugrid->addLayout(listButtons, 3, 0, 1, 2);

  auto* layout = new QVBoxLayout(content());
  layout->addWidget(use);
  layout->addWidget(dbox);
  layout->addWidget(ubox);
  layout->addLayout(OkCancelRow(this, OKBtn, CanselBtn));

  // Changing the mode toggles both buttons and so runs ApplyEnabling() twice. That is harmless, as
  // it only derives the enabled states from URbtn.
  connect(DRbtn, &QRadioButton::toggled, this, [this] { ApplyEnabling(); });
  connect(URbtn, &QRadioButton::toggled, this, [this] { ApplyEnabling(); });
  // activated comes only from the user's choice, not from setCurrentIndex(), so Select() can set
  // both boxes without calling itself again.
  connect(Pedit, &QComboBox::activated, this, [this](int i) { Select(i); });
  connect(PathLys, &QComboBox::activated, this, [this](int i) { Select(i); });
  connect(BrowseDbtn, &QPushButton::clicked, this, [this] { AddDataPath(); });
  connect(EditDescBtn, &QPushButton::clicked, this, [this] { EditDescription(); });
  connect(DeletePathbtn, &QPushButton::clicked, this, [this] { DeleteDataPath(); });
  ApplyEnabling();
}

void TSetDirDlg::ApplyEnabling() {
  const bool user = URbtn->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{BrowseDbtn, DeletePathbtn, EditDescBtn, PathLys, Pedit, CBUserDir})
    w->setEnabled(user);
  lblDTPName->setEnabled(!user);
  lblDPName->setEnabled(!user);
}

// Keeps the two boxes on the same entry; an index of -1 leaves both without a selection.
void TSetDirDlg::Select(int index) {
  Pedit->setCurrentIndex(index);
  PathLys->setCurrentIndex(index);
}

// Both questions come before either box is changed, so a cancel at any point leaves the lists
// equally long. With two entries present, the new one gets index 2 in both boxes and becomes the
// selection.
void TSetDirDlg::AddDataPath() {
  const QString selected = Pedit->currentText();
  // A selected folder that no longer exists cannot serve as the starting point, so the chooser
  // then opens in the home folder.
  const QString start = !selected.isEmpty() && QFileInfo(selected).isDir() ? selected : QDir::homePath();
  const QString folder = chooseFolder(this, start);
  if (folder.isEmpty()) return;
  QString description;
  if (!TPLys::GetPathDescription(description, this)) return;
  PathLys->addItem(description);
  Pedit->addItem(QDir::toNativeSeparators(folder));
  Select(Pedit->count() - 1);
}

void TSetDirDlg::EditDescription() {
  QString description;
  if (!TPLys::GetPathDescription(description, this)) return;
  const int index = Pedit->currentIndex();
  // With an empty list currentIndex() is -1, and there is no description to replace.
  if (index >= 0 && index < PathLys->count()) PathLys->setItemText(index, description);
}

// DeleteUserPath() works on a copy of the lists and decides whether an entry may go and which
// index is selected next. An unchanged size means it refused, and the widgets are left alone.
void TSetDirDlg::DeleteDataPath() {
  UserPathList list = Lists();
  DeleteUserPath(list);
  if (int(list.paths.size()) == Pedit->count()) return;  // the last entry stays
  // Each box removes its own current row. Pedit may pick a new current entry after its removal,
  // but PathLys still points at the old row, so the same entry leaves both.
  Pedit->removeItem(Pedit->currentIndex());
  PathLys->removeItem(PathLys->currentIndex());
  Select(list.index);
}

// Takes a snapshot of the boxes in display order, including edits not yet confirmed with OK; index
// is -1 when there are no entries.
UserPathList TSetDirDlg::Lists() const {
  UserPathList list;
  for (int i = 0; i < Pedit->count(); ++i) list.paths.push_back(Pedit->itemText(i).toStdString());
  for (int i = 0; i < PathLys->count(); ++i) list.descriptions.push_back(PathLys->itemText(i).toStdString());
  list.index = Pedit->currentIndex();
  return list;
}

bool TSetDirDlg::Execute(PathDefinition& d, const QString& typeDir, const QString& recorderDir) {
  // Clearing first lets the same dialog be executed again without doubling its entries.
  Pedit->clear();
  PathLys->clear();
  for (const std::string& path : d.list.paths) Pedit->addItem(Q(path));
  for (const std::string& description : d.list.descriptions) PathLys->addItem(Q(description));
  // The selection can only be set once the items are there.
  Select(d.list.index);
  (d.userDefined ? URbtn : DRbtn)->setChecked(true);
  // toggled fires only on a change, so a dialog already in the requested mode needs this direct
  // call.
  ApplyEnabling();
  CBUserDir->setChecked(d.recorderSubDirs);
  lblDTPName->setText(typeDir);
  lblDPName->setText(recorderDir);
  if (ShowModal() != QDialog::Accepted) return false;
  // From here on the user has pressed OK; before this point d is only read, so a cancel keeps the
  // caller's values.
  d.userDefined = URbtn->isChecked();
  d.recorderSubDirs = CBUserDir->isChecked();
  d.list = Lists();
  return true;
}

}  // namespace velmora
