#pragma once
#include <cstdint>

#include "core/ui/master_form.h"

class QPushButton;
class QRadioButton;

namespace velmora {

class TRadioGroup;

// The six choices of the text data files' format (see core/dat_format.h for their values).
struct DatFormatChoices {
  uint8_t dateFormat = 0, dateSeparator = 0, timeSeparator = 0, fieldSeparator = 0, dateTimeSeparate = 0,
          decimalPoint = 0;
};

// "Data File Format": how the data files write dates, times, fields and decimal numbers.
// A blank field separator needs separate date and time columns: choosing " Space"
// checks "Separate date and time", choosing "Joined date and time " checks " Tab".
class TDatDefForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDatDefForm(QWidget* parent = nullptr);

  // Shows `choices`; true on OK, `choices` then holds the new ones.
  bool Execute(DatFormatChoices& choices);

  QRadioButton* dmyRbtn;
  QRadioButton* mdyRbtn;
  TRadioGroup* DSbox;
  QRadioButton* TColonRbtn;
  QRadioButton* TDotRbtn;
  QRadioButton* FtabRbtn;
  QRadioButton* FSpaceRbtn;
  QRadioButton* DTB1;
  QRadioButton* TDB2;
  QRadioButton* KRbtn;
  QRadioButton* Drbtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

}  // namespace velmora
