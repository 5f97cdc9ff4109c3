#include "setup/ui/restore_backup_window.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/utc.h"
#include "setup/ui/sequence_number_dialog.h"

namespace velmora {

TRbdf::TRbdf(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle("Restore Recorder Backup Data ");
  rbdW_ = new QTextEdit(content());
  rbdW_->setReadOnly(true);
  rbdW_->setMinimumSize(420, 260);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(rbdW_);
}

void TRbdf::AddLine(const std::string& line) { rbdW_->append(QString::fromStdString(line)); }

void TRbdf::ReplaceLastLine(const std::string& line) {
  if (rbdW_->document()->isEmpty()) {
    AddLine(line);
    return;
  }
  QTextCursor cursor(rbdW_->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(QString::fromStdString(line));
}

void TRbdf::ClearLog() { rbdW_->clear(); }

QString TRbdf::LogText() const { return rbdW_->toPlainText(); }

RestoreHost RestoreHostFor(TRbdf& log, TDefSeqNrForm& dialog) {
  RestoreHost host;
  host.addLine = [&log](std::string s) { log.AddLine(s); };
  host.replaceLastLine = [&log](std::string s) { log.ReplaceLastLine(s); };
  host.editSequenceNumber = [&dialog](SequenceNumberValues& v) { return dialog.Execute(v); };
  host.now = [] { return Now(); };
  return host;
}

}  // namespace velmora
