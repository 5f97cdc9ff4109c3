/*
 * Lets the user describe a template being saved, and pick, delete or redescribe templates in the
 * list. The selection dialog works on its own copy of the entries, held in a TemplateSelection,
 * and its four combo boxes mirror that copy row by row. Only after OK does the caller write the
 * copy to the list file and put the chosen name in the global definition. The shared
 * gTemplateListState carries the count and the selected index between these functions.
 */
#include "setup/ui/template_dialogs.h"
#include "core/ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/message_box.h"
#include "setup/definition_ini.h"
#include "setup/measurement_definition.h"
#include "core/ui/open_window.h"

namespace velmora {

// ---- description ---------------------------------------------------------

TTplaForm::TTplaForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Template description"));
  label1_ = new QLabel(QStringLiteral("Template Name: "), this);
  fileName_ = new QLabel(this);
  fileName_->setObjectName(QStringLiteral("LabelFName"));
  pl_ = new QLineEdit(this);
  pl_->setObjectName(QStringLiteral("PL"));
  pl_->setMinimumWidth(320);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(label1_, 0, 0);
  grid->addWidget(fileName_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Template Description: "), this), 1, 0);
  grid->addWidget(pl_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TTplaForm* TTplaForm::Shown() { return OpenWindowOf<TTplaForm>(); }

// The caller's string is touched only on OK, so Cancel keeps whatever it held. An empty line is
// accepted like other text, and a caller that cares has to deal with it.
bool TTplaForm::Run(std::string& typed) {
  const bool ok = exec() == QDialog::Accepted;
  if (ok) typed = pl_->text().toStdString();
  return ok;
}

bool ExecuteSaveNmsTemplateDialog(QWidget* parent) {
  TMeasurementDefinition& def = gMeasurementDefinition;
  // The description offered is the index the new entry gets, so the count
  // comes from the list file when this run has not read it yet.
  PrepareTemplateAppend(GetProgramDefinitionFiles().templateListFile, gTemplateListState);
  TTplaForm dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Save NMS as Template"));
  dialog.LabelFName()->setText(Q(def.NmsTemplateName));
  std::string typed;
  if (!dialog.Run(typed)) return false;
  // The typed text and the current count together decide the description. Only the definition
  // changes here; the list entry itself is not added by this function.
  def.NmsDescription = NewTemplateDescription(typed, gTemplateListState.NmsTemplateCount);
  return true;
}

// ---- selection -----------------------------------------------------------

TTemplateForm::TTemplateForm(std::vector<TemplateListEntry> entries, uint16_t selected, QWidget* parent)
    : QDialog(parent), selection_(std::move(entries), selected) {
  setWindowTitle(QStringLiteral("Select Template"));
  auto* box = new QGroupBox(QStringLiteral("Template list"), this);
  name_ = new QComboBox(box);
  name_->setObjectName(QStringLiteral("TemplateName"));
  desc_ = new QComboBox(box);
  desc_->setObjectName(QStringLiteral("TemplateLys"));
  desc_->setMinimumWidth(320);
  it_ = new QComboBox(box);
  it_->setObjectName(QStringLiteral("IT"));
  // The interval and recorder type boxes are disabled because they only follow the selection; the
  // user picks by name or by description.
  it_->setEnabled(false);
  prt_ = new QComboBox(box);
  prt_->setObjectName(QStringLiteral("PRT"));
  prt_->setEnabled(false);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QStringLiteral("Template name"), box), 0, 0);
  grid->addWidget(name_, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Description"), box), 0, 1);
  grid->addWidget(desc_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Interval Type"), box), 2, 0);
  grid->addWidget(it_, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("Primary Recorder Type"), box), 2, 1);
  grid->addWidget(prt_, 3, 1);
  edit_ = new QPushButton(QStringLiteral("Edit description"), this);
  delete_ = new QPushButton(QStringLiteral("Delete template"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit_);
  buttons->addWidget(delete_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  Fill();
  // The four boxes hold the same entries in the same order, so an index from one is valid for the
  // others and a single handler serves them all.
  for (QComboBox* list : {name_, desc_, it_, prt_})
    connect(list, &QComboBox::currentIndexChanged, this, [this](int index) { Select(index); });
  // Deletes from the dialog's copy only. Fill() then rebuilds the boxes, since the rows after the
  // deleted one have moved up.
  connect(delete_, &QPushButton::clicked, this, [this] {
    selection_.DeleteSelected();
    Fill();
  });
  connect(edit_, &QPushButton::clicked, this, [this] { EditDescBtnClick(); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TTemplateForm* TTemplateForm::Shown() { return OpenWindowOf<TTemplateForm>(); }

// Rebuilds the boxes from the selection. Clearing a box and adding its first item both emit
// currentIndexChanged, so filling_ has to be set throughout. With entry 3 selected, the first
// addItem would otherwise call Select(0), and entry 3 would be lost before its index is read back
// below.
void TTemplateForm::Fill() {
  filling_ = true;
  for (QComboBox* list : {name_, desc_, it_, prt_}) list->clear();
  for (const TemplateListEntry& e : selection_.Entries()) {
    name_->addItem(Q(e.Name));
    desc_->addItem(Q(e.Desc));
    it_->addItem(Q(e.IT));
    prt_->addItem(Q(e.PRT));
  }
  // A negative index, meaning nothing is selected, leaves the boxes without a current row.
  for (QComboBox* list : {name_, desc_, it_, prt_}) list->setCurrentIndex(selection_.Selected());
  filling_ = false;
}

void TTemplateForm::Select(int index) {
  // Drops the signals caused by the dialog's own updates, and the index -1 that a combo box
  // reports when it has no current row.
  if (filling_ || index < 0) return;
  selection_.Select(index);
  // Moving the other boxes emits their signals too; the flag keeps those from coming back into
  // this method.
  filling_ = true;
  for (QComboBox* list : {name_, desc_, it_, prt_}) list->setCurrentIndex(index);
  filling_ = false;
}

void TTemplateForm::EditDescBtnClick() {
  const int index = selection_.Selected();
  if (index < 0) return;
  TTplaForm dialog(this);
  dialog.setWindowTitle(QStringLiteral("Edit Template Description"));
  // The description dialog is reused here with its name row hidden, as only the description can be
  // changed.
  dialog.Label1()->hide();
  dialog.LabelFName()->hide();
  dialog.PL()->setText(Q(selection_.Entries()[std::size_t(index)].Desc));
  std::string typed;
  if (!dialog.Run(typed)) return;
  selection_.EditSelectedDescription(typed);
  // The description box holds copies of the texts, so it must be refilled to show the new one;
  // Fill() also restores the selected row.
  Fill();
}

bool ExecuteSelectTemplate(QWidget* parent) {
  const std::filesystem::path listFile = GetProgramDefinitionFiles().templateListFile;
  std::vector<TemplateListEntry> entries;
  try {
    entries = ReadTemplateList(listFile, gTemplateListState);
  } catch (const std::exception& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
    return false;
  }
  if (gTemplateListState.NmsTemplateCount == 0 || entries.empty()) {
    ShowMessageBox("", "There are no templates listed", MB_OK | MB_ICONWARNING);
    return false;
  }
  // The entries are moved into the dialog, so from here on the list has to be read through
  // dialog.Selection().
  TTemplateForm dialog(std::move(entries), gTemplateListState.NmsTemplateIndex, parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok) return false;  // deletions and edits are dropped
  const TemplateSelection& chosen = dialog.Selection();
  // A negative index is raised to 0 before the cast, as -1 would become 65535 in the unsigned
  // field. The index is stored ahead of the rewrite because the rewrite is handed the same state.
  gTemplateListState.NmsTemplateIndex = uint16_t(std::max(0, chosen.Selected()));
  RewriteTemplateList(listFile, chosen.Entries(), gTemplateListState);
  gMeasurementDefinition.NmsTemplateName = chosen.Entries()[gTemplateListState.NmsTemplateIndex].Name;
  return true;
}

}  // namespace velmora
