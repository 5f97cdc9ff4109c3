/*
 * Shows the progress log of a backup restore and connects the restore to it. RestoreHostFor wraps
 * the log window, the sequence number dialog and the clock as callbacks, so the restore needs no
 * widget types.
 */
#include "setup/ui/restore_backup_window.h"

#include <QVBoxLayout>

#include "core/utc.h"
#include "link/ui/progress_lines.h"
#include "setup/ui/sequence_number_dialog.h"

namespace velmora {

TRbdf::TRbdf(QWidget* parent) : TMasterForm(parent) {
  setWindowTitle("Restore Recorder Backup Data ");
  rbdW_ = new ProgressLines(content());
  rbdW_->setMinimumSize(420, 260);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(rbdW_);
}

// The restore runs on the GUI thread: the log is written directly.
void TRbdf::AddLine(const std::string& line) { rbdW_->AddLine(QString::fromStdString(line)); }
void TRbdf::ReplaceLastLine(const std::string& line) { rbdW_->ReplaceLastLine(QString::fromStdString(line)); }
void TRbdf::ClearLog() { rbdW_->Clear(); }
QString TRbdf::LogText() const { return rbdW_->Lines().join('\n'); }

// The callbacks hold references, so window and dialog must outlive the returned host. The sequence
// number values are passed by reference, which lets the dialog's edits reach the restore.
RestoreHost RestoreHostFor(TRbdf& log, TDefSeqNrForm& dialog) {
  RestoreHost host;
  host.addLine = [&log](std::string s) { log.AddLine(s); };
  host.replaceLastLine = [&log](std::string s) { log.ReplaceLastLine(s); };
  host.editSequenceNumber = [&dialog](SequenceNumberValues& v) { return dialog.Execute(v); };
  host.now = [] { return Now(); };
  return host;
}

}  // namespace velmora
