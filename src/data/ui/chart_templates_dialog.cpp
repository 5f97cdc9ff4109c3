/*
 * Lists the stored chart templates that fit a chart and lets the user save, load and delete them.
 * A template is a pair of files with the same base name: .sct holds the chart's look, .desc the
 * description and the prefix of the time axis title. Setup must be called before the dialog is
 * shown, as the chart, the recorder type, the channel count and the folder that the buttons work
 * with are set there. Selecting an entry reads its .desc file and can replace FBottomPrefix, which
 * the caller collects after the dialog closes.
 */
#include "data/ui/chart_templates_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_box.h"
#include "data/chart_template.h"
#include "data/data_errors.h"
#include "data/ui/data_chart_frame.h"

namespace velmora {
namespace fs = std::filesystem;

// --- the description of a template being saved --------------------------------------------------

TChartTemplateSaveDialog1::TChartTemplateSaveDialog1(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle(QStringLiteral("Save Template Dialog"));
  auto* layout = new QVBoxLayout(content());
  auto* box = new QGroupBox(QStringLiteral("Template Description"), content());
  auto* inner = new QVBoxLayout(box);
  TemplateNameLabel = new QLabel(QStringLiteral("Template:"), box);
  TemplateNameLabel->setObjectName(QStringLiteral("TemplateNameLabel"));
  inner->addWidget(TemplateNameLabel);
  inner->addWidget(new QLabel(QStringLiteral("Description:"), box));
  DescriptionInputEdit = new QLineEdit(box);
  DescriptionInputEdit->setObjectName(QStringLiteral("DescriptionInputEdit"));
  DescriptionInputEdit->setMinimumWidth(300);
  inner->addWidget(DescriptionInputEdit);
  layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), content());
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), content());
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs the dialog and returns true on OK. `description` is written only then, so after Cancel the
// caller's text is unchanged; an empty description is accepted.
bool TChartTemplateSaveDialog1::Execute(const QString& templateName, QString& description, QWidget* parent) {
  TChartTemplateSaveDialog1 dialog(parent);
  dialog.DescriptionInputEdit->clear();
  dialog.TemplateNameLabel->setText(QStringLiteral("Template: ") + templateName);
  if (dialog.ShowModal() != QDialog::Accepted) return false;
  description = dialog.DescriptionInputEdit->text();
  return true;
}

// --- the template dialog --------------------------------------------------------------------------

TGMTChartTemplates::TGMTChartTemplates(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle(QStringLiteral("Chart Graphical Templates"));
  auto* layout = new QVBoxLayout(content());
  auto* box = new QGroupBox(QStringLiteral("Available Templates"), content());
  auto* inner = new QHBoxLayout(box);
  auto* left = new QVBoxLayout;
  TemplateListBox = new QListWidget(box);
  TemplateListBox->setObjectName(QStringLiteral("TemplateListBox"));
  TemplateListBox->setMinimumSize(220, 160);
  left->addWidget(TemplateListBox, 1);
  DescriptionLabel = new QLabel(QStringLiteral("Description:"), box);
  DescriptionLabel->setObjectName(QStringLiteral("DescriptionLabel"));
  DescriptionLabel->setWordWrap(true);
  left->addWidget(DescriptionLabel);
  inner->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto button = [&](const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, box);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could trigger
    // Save, Load or Delete.
    b->setAutoDefault(false);
    right->addWidget(b);
    return b;
  };
  SaveButton = button("SaveButton", QStringLiteral("Save"), QString());
  LoadButton = button("LoadButton", QStringLiteral("Load"), QStringLiteral("Loads the selected template"));
  DeleteButton = button("DeleteButton", QStringLiteral("Delete"), QStringLiteral("Deletes the selected template"));
  right->addStretch(1);
  inner->addLayout(right);
  layout->addWidget(box, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("Close"), content());
  Button1->setObjectName(QStringLiteral("Button1"));
  bottom->addWidget(Button1);
  layout->addLayout(bottom);

  connect(SaveButton, &QPushButton::clicked, this, &TGMTChartTemplates::SaveButtonClick);
  connect(LoadButton, &QPushButton::clicked, this, &TGMTChartTemplates::LoadButtonClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TGMTChartTemplates::DeleteButtonClick);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  // A template chosen with the mouse or the keys: follow the current, selected item.
  const auto chosen = [this] {
    UpdateButtons();
    UpdateDescription();
  };
  // Selected() needs an item that is both current and selected, and either state can change
  // without the other, so both signals are followed. One click may run the update twice, with the
  // same result.
  connect(TemplateListBox, &QListWidget::currentItemChanged, this, chosen);
  connect(TemplateListBox, &QListWidget::itemSelectionChanged, this, chosen);
  // The question is asked through a member function object, so the way of asking can be replaced
  // without touching SaveButtonClick.
  askDescription = [this](const QString& name, QString& description) {
    return TChartTemplateSaveDialog1::Execute(name, description, this);
  };
}

// Stores the values first, because the list is filtered by recorder type and channel count. The
// list then starts with nothing selected, so the chart's own prefix stays until the user picks a
// template.
void TGMTChartTemplates::Setup(TDataChartFrame* chart, int recorderType, int nrOfChannels,
                               const std::string& bottomPrefix) {
  FBottomPrefix = bottomPrefix;
  Chart1 = chart;
  GrRecTypeNr = recorderType;
  FNrOfChannels = nrOfChannels;
  UpdateTemplateList();
  TemplateListBox->setCurrentRow(-1);
  UpdateButtons();
  UpdateDescription();
}

// Returns an empty string when nothing is chosen, which the callers take as "no template".
QString TGMTChartTemplates::Selected() const {
  const QListWidgetItem* item = TemplateListBox->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// Swaps the extension of a listed name, so one entry leads to both files: "a.sct" with ".desc"
// gives "a.desc". A name without an extension gets one added.
fs::path TGMTChartTemplates::FileOf(const QString& name, const char* extension) const {
  return TemplatePath / fs::path(name.toStdString()).replace_extension(extension);
}

// The updates are called directly as well, since setting the row that is already current sends no
// signal.
void TGMTChartTemplates::SelectTemplate(int row) {
  TemplateListBox->setCurrentRow(row);
  UpdateButtons();
  UpdateDescription();
}

void TGMTChartTemplates::UpdateTemplateList() {
  TemplatePath = TemplateFolder();
  std::error_code ec;
  // The error_code form does not throw if the folder cannot be created, and does nothing if it
  // exists.
  fs::create_directories(TemplatePath, ec);
  TemplateListBox->clear();
  for (const std::string& name : TemplatesFitting(TemplatePath, GrRecTypeNr, FNrOfChannels))
    TemplateListBox->addItem(QString::fromStdString(name));
}

void TGMTChartTemplates::UpdateButtons() {
  const bool selected = !Selected().isEmpty();
  LoadButton->setEnabled(selected);
  DeleteButton->setEnabled(selected);
}

void TGMTChartTemplates::UpdateDescription() {
  const QString name = Selected();
  if (name.isEmpty()) {
    DescriptionLabel->setText(QStringLiteral("Description: "));
    return;
  }
  const TemplateDescription d = ReadTemplateDescription(FileOf(name, ".desc"));
  // Selecting a template already sets the prefix handed back to the chart.
  if (d.bottomPrefix) FBottomPrefix = *d.bottomPrefix;
  DescriptionLabel->setText(QStringLiteral("Description: ") + QString::fromStdString(d.description));
}

// Saves the chart under the next free name for its recorder type and channel count. The number is
// fixed before the question so that the user sees the final file name, and cancelling the question
// writes nothing.
void TGMTChartTemplates::SaveButtonClick() {
  const int number = NextTemplateNumber(TemplatePath, GrRecTypeNr, FNrOfChannels);
  const std::string base = TemplateBaseName(GrRecTypeNr, FNrOfChannels, number);
  QString description;
  if (!askDescription(QString::fromStdString(base + ".sct"), description)) return;
  try {
    // The look is written first; if that fails, the exception skips the description, so no .desc
    // is left without its look. The prefix saved is the dialog's present one, which may come from
    // a template selected earlier.
    WriteChartTemplate(TemplatePath / (base + ".sct"), Chart1->TemplateLook());
    WriteTemplateDescription(TemplatePath / (base + ".desc"), description.toStdString(), FBottomPrefix);
  } catch (const DataFileError& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONWARNING);
  }
  // Read again from the folder after a failure too, so the list shows what is really there.
  UpdateTemplateList();
  UpdateButtons();
}

void TGMTChartTemplates::LoadButtonClick() {
  const QString name = Selected();
  if (name.isEmpty()) return;
  // ApplyLook keeps the visible time window, so the zoom has to be undone before it.
  Chart1->UndoZoom();
  try {
    // The file is read completely before ApplyLook starts, so when reading fails the chart keeps
    // its look and only the zoom has been undone.
    Chart1->ApplyLook(ReadChartTemplate(FileOf(name, ".sct")));
  } catch (const DataFileError& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONWARNING);
  }
  UpdateButtons();
}

void TGMTChartTemplates::DeleteButtonClick() {
  // Held as a copy, because the name is still needed while files are removed and the list entry
  // goes away afterwards.
  const QString name = Selected();
  if (name.isEmpty()) return;
  if (ShowMessageBox("", "Are you sure you want to delete " + name.toStdString() + " ?", MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  // The two files are removed independently, so a failure with the first does not keep the second.
  for (const char* extension : {".sct", ".desc"}) {
    const fs::path file = FileOf(name, extension);
    std::error_code ec;
    // remove returns false on an error and also when the file does not exist, so a template that
    // has no .desc file brings up the message too.
    if (!fs::remove(file, ec))
      ShowMessageBox("", "Unable to delete " + file.filename().string(), MB_OK | MB_ICONWARNING);
  }
  UpdateTemplateList();
  // Clears the selection so that no neighbouring template becomes the chosen one and replaces the
  // prefix.
  TemplateListBox->setCurrentRow(-1);
  UpdateDescription();
  UpdateButtons();
}

}  // namespace velmora
