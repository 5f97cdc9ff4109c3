#pragma once
#include <QDialog>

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
  ComposeTicketForm(platform::SettingsStore& registry, unsigned dataOptions, const QString& screenshotFolder,
                    QWidget* parent);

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

 private:
  platform::SettingsStore& registry_;
};

}  // namespace velmora
