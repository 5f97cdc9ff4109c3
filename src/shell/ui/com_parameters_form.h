#pragma once
#include "core/ui/master_form.h"
#include "shell/com_parameters.h"

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace velmora {

// "Communication parameters": retries, delays and the reply time-out of the
// recorder protocol. The cable-reset form (TTVKCPForm) also edits the reset pulse
// and lets the prompt delay reach 0. Enter cancels: Cancel is the default button.
class TCPForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TCPForm(QWidget* parent = nullptr, bool cableReset = false);

  // Shows `view`; true when confirmed, `view` then holds the positions.
  bool Execute(ComParametersView& view);
  ComParametersView Positions() const;
  void Show(const ComParametersView& view);
  bool CableReset() const { return cableReset_; }

  QSlider* NCP;
  QSlider* CPD;
  QSlider* CPTout;
  QSlider* F0D;
  QSpinBox* POD;
  QSpinBox* IPL = nullptr;
  QSpinBox* IWT = nullptr;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* DefaultBtn;

 private:
  bool cableReset_;
  bool confirmed_ = false;
};

class TTVKCPForm : public TCPForm {
  Q_OBJECT
 public:
  explicit TTVKCPForm(QWidget* parent = nullptr) : TCPForm(parent, true) {}
};

}  // namespace velmora
