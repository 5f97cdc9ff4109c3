#pragma once
// "Restore Recorder Backup Data ": the log of a backup restore, which runs on
// the GUI thread, and the host that joins it with the sequence-number dialog.
#include "core/ui/master_form.h"
#include "setup/backup_restore.h"

namespace velmora {

class TDefSeqNrForm;
class ProgressLines;

class TRbdf : public TMasterForm {
  Q_OBJECT
 public:
  explicit TRbdf(QWidget* parent = nullptr);
  void AddLine(const std::string& line);
  void ReplaceLastLine(const std::string& line);
  void ClearLog();
  QString LogText() const;

 private:
  ProgressLines* rbdW_;
};

// The restore's host on the windows: lines into `log`, the dialog for the sequence number.
RestoreHost RestoreHostFor(TRbdf& log, TDefSeqNrForm& dialog);

}  // namespace velmora
