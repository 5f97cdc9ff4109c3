/*
 * Gathers a support ticket on three tabs: the sender's details and text, the images, and the other
 * files with the extra data to include. The constructor builds the widgets and fills name and
 * e-mail from the settings store. Accept checks the required fields, writes name and e-mail back
 * to that store and fills a TTicket from the widgets. The OK button runs Accept on a ticket of its
 * own just to decide whether the dialog may close, so a caller gets its ticket by calling Accept
 * itself.
 */
#include "shell/ui/compose_ticket_form.h"
#include "core/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/settings_store.h"

namespace velmora {

namespace {

// Every picture kind a ticket may carry, all together first and then one by one.
const QString kImageFilter = QStringLiteral(
    "All (*.tee *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;TeeChart (*.tee);;GIF Image (*.gif);;"
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
    "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;PNG (*.png)");

}  // namespace

ComposeTicketForm::ComposeTicketForm(platform::SettingsStore& registry, unsigned dataOptions,
                                     const QString& screenshotFolder, const QString& programFolder, QWidget* parent)
    : QDialog(parent), registry_(registry) {
  // The button handlers look this member up at each click, so a replacement set after construction
  // takes effect.
  chooseFiles = [this](const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileNames(this, QString(), folder, filter);
  };
  setObjectName(QStringLiteral("ComposeTicketForm"));
  setWindowTitle(QStringLiteral("Submit Ticket"));
  auto* tabs = new QTabWidget(this);
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  name = new QLineEdit(Q(registry.ReadString("Support", "Name", "")));
  email = new QLineEdit(Q(registry.ReadString("Support", "Email", "")));
  category = new QComboBox;
  for (std::string_view c : kTicketCategories) category->addItem(Q(c));
  subject = new QLineEdit;
  description = new QPlainTextEdit;
  form->addRow(QStringLiteral("Name"), name);
  form->addRow(QStringLiteral("Email"), email);
  form->addRow(QStringLiteral("Category"), category);
  form->addRow(QStringLiteral("Subject"), subject);
  form->addRow(QStringLiteral("Description"), description);
  auto* data = new QGroupBox(QStringLiteral("Recorder Data"));
  auto* dataLayout = new QVBoxLayout(data);
  const char* captions[] = {"None", "Current Recorder Sequence", "All Recorder Sequences"};
  // Bit i of `dataOptions` enables button i. The statement after the loop checks the current
  // sequence if it is offered, else all sequences, else "None". With 5 (bits 0 and 2) "None" and
  // "All Recorder Sequences" are enabled and the latter is checked.
  for (int i = 0; i < 3; ++i) {
    recorderData[i] = new QRadioButton(QString::fromLatin1(captions[i]));
    recorderData[i]->setEnabled(dataOptions & (1u << i));
    dataLayout->addWidget(recorderData[i]);
  }
  (dataOptions & 2u ? recorderData[1] : dataOptions & 4u ? recorderData[2] : recorderData[0])->setChecked(true);
  form->addRow(data);
  tabs->addTab(page, QStringLiteral("Ticket"));

  // Builds one list page and returns it. `list` is a reference to the member pointer, which is set
  // before the handlers are connected; the Remove handler copies the pointer, as the reference
  // itself ends with this call.
  auto listPage = [this](QListWidget*& list, bool images, const QString& folder, const QString& filter) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    list = new QListWidget;
    auto* add = new QPushButton(images ? QStringLiteral("Add Images") : QStringLiteral("Add Files"));
    auto* remove = new QPushButton(QStringLiteral("Remove"));
    connect(add, &QPushButton::clicked, this, [this, images, folder, filter] {
      AddFiles(images, chooseFiles(folder, filter));
    });
    // Deleting an item also takes it out of its list. With no current item the pointer is null and
    // the delete does nothing.
    connect(remove, &QPushButton::clicked, this, [list] { delete list->currentItem(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    layout->addWidget(list);
    return widget;
  };
  tabs->addTab(listPage(imageList, true, screenshotFolder, kImageFilter), QStringLiteral("Images (screenshots)"));
  QWidget* other = listPage(fileList, false, programFolder, QStringLiteral("All Files (*)"));
  auto* include = new QGroupBox(QStringLiteral("Other Data"));
  auto* includeLayout = new QVBoxLayout(include);
  for (auto [box, caption] :
       {std::pair{&logs, "Application Log Files"}, std::pair{&screenshot, "Application Screenshot"},
        std::pair{&systemInfo, "System Information"}, std::pair{&ini, "INI Files"}}) {
    *box = new QCheckBox(QString::fromLatin1(caption));
    (*box)->setChecked(true);
    includeLayout->addWidget(*box);
  }
  other->layout()->addWidget(include);
  tabs->addTab(other, QStringLiteral("Other Files"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The probe's contents are dropped; a false result leaves the dialog open with the empty
    // fields marked.
    TTicket probe;
    if (Accept(probe)) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  name->setFocus();
}

void ComposeTicketForm::AddFiles(bool images, const QStringList& files) {
  QListWidget* list = images ? imageList : fileList;
  for (const QString& file : files) {
    const QFileInfo info(file);
    // "/data/a.txt" is listed as "a.txt (/data)". As the folder is part of the text, files of the
    // same name from two folders both get in, while the same file added again is found and
    // skipped.
    const QString text = info.fileName() + QStringLiteral(" (") + info.absolutePath() + QStringLiteral(")");
    if (!list->findItems(text, Qt::MatchExactly).isEmpty()) continue;
    // Giving the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    // The full path is kept beside the display text, and Accept reads it from this role.
    item->setData(Qt::UserRole, info.absoluteFilePath());
  }
}

bool ComposeTicketForm::Accept(TTicket& ticket) {
  bool ok = true;
  // The loop goes on after the first empty field, so each empty one turns red in one pass and a
  // field filled since the last try loses its colour. Blanks alone count as empty, but the text is
  // stored as typed.
  for (QLineEdit* edit : {name, email, subject}) {
    const bool empty = edit->text().trimmed().isEmpty();
    edit->setStyleSheet(empty ? QStringLiteral("background-color: red") : QString());
    ok = ok && !empty;
  }
  if (!ok) {
    lastWarning = QStringLiteral("Fields marked in red cannot be empty!");
    // The message box needs a visible dialog; when Accept is called on a hidden form, the warning
    // is left in `lastWarning` alone.
    if (isVisible()) QMessageBox::warning(this, windowTitle(), lastWarning);
    return false;
  }
  // Reached after the check has passed, so a refused ticket leaves the stored name and e-mail as
  // they were.
  registry_.WriteString("Support", "Name", name->text().toStdString());
  registry_.WriteString("Support", "Email", email->text().toStdString());
  auto paths = [](QListWidget* list) {
    std::vector<std::filesystem::path> out;
    for (int i = 0; i < list->count(); ++i)
      out.emplace_back(list->item(i)->data(Qt::UserRole).toString().toStdString());
    return out;
  };
  ticket.FName = name->text().toStdString();
  ticket.FEmail = email->text().toStdString();
  ticket.FTopic = TopicCode(category->currentIndex());
  ticket.FSubject = subject->text().toStdString();
  ticket.FImageFiles = paths(imageList);
  ticket.FOtherFiles = paths(fileList);
  // The description's lines end like every other line of the message, with a carriage return.
  const std::string lines = description->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')).toStdString();
  // The index is -1 when no category is selected, and the message then gets an empty category.
  ticket.FMessage = TicketMessage(category->currentIndex() >= 0 ? category->currentText().toStdString() : "", lines,
                                  ticket.FImageFiles, ticket.FOtherFiles);
  // Neither of the two sequence buttons checked means no recorder data.
  ticket.FRecorderData = recorderData[1]->isChecked() ? rdSequence : recorderData[2]->isChecked() ? rdAll : rdNone;
  ticket.FApplicationLogs = logs->isChecked();
  ticket.FApplicationSS = screenshot->isChecked();
  ticket.FSystemInformation = systemInfo->isChecked();
  ticket.FApplicationIni = ini->isChecked();
  return true;
}

}  // namespace velmora
