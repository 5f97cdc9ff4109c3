#pragma once
#include "core/ui/master_form.h"
#include "shell/connection_options.h"

class QCheckBox;
class QPushButton;

namespace velmora {

class TRadioGroup;

// "Connection Options": the checks made while talking to a recorder, the cable
// option and what a connection does when the recorder holds data.
class TConDefForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TConDefForm(QWidget* parent = nullptr);

  // Shows `options` for the model and the link; true on OK, `options` then holds
  // the choices (the cable option cleared where it is not offered).
  bool Execute(ConnectionOptions& options, const ConnectionOptionsContext& context);
  // The cable box was offered when the dialog opened, and is it now.
  bool cableOfferedBefore() const { return cableOfferedBefore_; }

  QCheckBox* CRCBox;
  QCheckBox* TestBoard;
  QCheckBox* DataEchoCheck;
  QCheckBox* CompareBox;
  TRadioGroup* RadioGroup1;
  QCheckBox* FlashErasePostTestBox;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  bool cableOfferedBefore_ = true;
};

}  // namespace velmora
