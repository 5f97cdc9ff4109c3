#pragma once
#include <QPointer>

#include "core/ui/master_form.h"
#include "shell/retrieve_options.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velmora {

// "Retrieve Data Options": the bytes the next retrieval reads and, on the
// production line for some models, the page it starts at.
class TUplDefForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TUplDefForm(QWidget* parent = nullptr);

  // Shows `view` modally; true when confirmed with OK.
  bool Execute(const RetrieveOptionsView& view);
  RetrieveCountChoice Choice() const;
  int64_t UserCount() const;
  int64_t Page() const;
  bool PageShown() const;

  // The dialog while it is shown (tests answer it).
  static TUplDefForm* Existing();

  QLabel *MNB, *MNM, *Sbyte, *Smeas, *MNB2;
  QRadioButton *LNDRbtn, *UserRBtn, *MaxRbtn;
  QSpinBox *UND, *PageNr;
  QLabel* PageNrLbl;
  QPushButton *OKBtn, *CancelBtn;

 private:
  void Fill(const RetrieveOptionsView& view);
};

}  // namespace velmora
