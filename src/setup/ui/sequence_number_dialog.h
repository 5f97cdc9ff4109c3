#pragma once
// "Set Sequence Number and battery life" of the backup restore.
#include "core/ui/master_form.h"
#include "setup/backup_restore.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace velmora {

class TDefSeqNrForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDefSeqNrForm(QWidget* parent = nullptr);

  // Fills the controls from `values`.
  void Load(const SequenceNumberValues& values);
  // The values the user chose.
  SequenceNumberValues Values() const;
  // Shows the dialog modally; true on OK with `values` updated.
  bool Execute(SequenceNumberValues& values);

  QSpinBox* Snr() const { return snr_; }
  QSpinBox* Bl() const { return bl_; }
  QCheckBox* ChangePLRef() const { return changePLRef_; }
  QSpinBox* PLimit() const { return pLimit_; }
  QLabel* Lrbd() const { return lrbd_; }

 private:
  void ChangePLRefClick();

  QLabel* lrbd_;
  QSpinBox* snr_;
  QSpinBox* bl_;
  QCheckBox* changePLRef_;
  QSpinBox* pLimit_;
  int fromFile_ = 0;
};

}  // namespace velmora
