#pragma once
#include <QDialog>
#include <QStringList>

#include <functional>

#include "shell/support_ticket.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace velmora {

namespace platform {
class SettingsStore;
}

// "Submit Ticket": who asks, the category, subject and description, and what goes with it.
class ComposeTicketForm : public QDialog {
  Q_OBJECT
 public:
  // `dataOptions`: bit i set when TRecorderData i may be chosen.
  // The picture dialog starts in `screenshotFolder`, the file dialog in `programFolder`.
  ComposeTicketForm(platform::SettingsStore& registry, unsigned dataOptions, const QString& screenshotFolder,
                    const QString& programFolder, QWidget* parent);

  // Checks the three fields; on success stores name and e-mail and fills `ticket`.
  bool Accept(TTicket& ticket);
  // Adds files to the images or the other files, each listed once.
  void AddFiles(bool images, const QStringList& files);

  QLineEdit *name, *email, *subject;
  QComboBox* category;
  QPlainTextEdit* description;
  QRadioButton* recorderData[3];
  QCheckBox *logs, *screenshot, *systemInfo, *ini;
  QListWidget *imageList, *fileList;
  QString lastWarning;
  // The open dialog of "Add Images" and "Add Files" (start folder, filter); none for Cancel.
  // Tests give their own.
  std::function<QStringList(const QString& folder, const QString& filter)> chooseFiles;

 private:
  platform::SettingsStore& registry_;
};

}  // namespace velmora
