/*
 * Lets the user choose how the text data files write dates, times, fields and decimals. Execute
 * turns each stored choice into a checked button, runs the modal dialog and on OK reads the
 * buttons back as 0 for the first and 1 for the second of a pair, or the item index for the date
 * separator. Two signal handlers keep field separator and date/time columns compatible, and they
 * act during loading as well as on the user's clicks, so Execute depends on the order in which it
 * sets the pairs.
 */
#include "shell/ui/dat_format_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "calibration/ui/radio_group.h"
#include "shell/ui/ok_cancel_row.h"

namespace velmora {

namespace {

// A captioned pair of radio buttons, the first checked.
QGroupBox* Pair(const QString& caption, QRadioButton* first, QRadioButton* second) {
  auto* box = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(box);
  // The group keeps exactly one of the two checked. It belongs to the box, and the layout makes
  // the box the parent of both buttons.
  auto* group = new QButtonGroup(box);
  group->addButton(first);
  group->addButton(second);
  layout->addWidget(first);
  layout->addWidget(second);
  first->setChecked(true);
  return box;
}

// Any value but 0 selects the second button, so a stored 7 comes back from Execute as 1.
void CheckPair(QRadioButton* first, QRadioButton* second, uint8_t choice) {
  (choice != 0 ? second : first)->setChecked(true);
}

}  // namespace

TDatDefForm::TDatDefForm(QWidget* parent)
    : TMasterForm(parent),
      dmyRbtn(new QRadioButton(QStringLiteral("dd mm yy"))),
      mdyRbtn(new QRadioButton(QStringLiteral("mm dd yy"))),
      DSbox(new TRadioGroup(QStringLiteral("Date separation"),
                            {QStringLiteral("Dot    (.)"), QStringLiteral("Slash (/)"), QStringLiteral("Dash (-)")})),
      TColonRbtn(new QRadioButton(QStringLiteral("Colon ( : ) "))),
      TDotRbtn(new QRadioButton(QStringLiteral("Dot ( . )"))),
      FtabRbtn(new QRadioButton(QStringLiteral(" Tab"))),
      FSpaceRbtn(new QRadioButton(QStringLiteral(" Space"))),
      DTB1(new QRadioButton(QStringLiteral("Joined date and time "))),
      TDB2(new QRadioButton(QStringLiteral("Separate date and time"))),
      KRbtn(new QRadioButton(QStringLiteral("Comma ( , )"))),
      Drbtn(new QRadioButton(QStringLiteral("Dot ( . )"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DatDefForm"));
  setWindowTitle(QStringLiteral("Data File Format"));
  DSbox->SetItemIndex(0);
  auto* left = new QVBoxLayout;
  left->addWidget(Pair(QStringLiteral("Date format"), dmyRbtn, mdyRbtn));
  left->addWidget(DSbox);
  left->addWidget(Pair(QStringLiteral("Time separation"), TColonRbtn, TDotRbtn));
  auto* right = new QVBoxLayout;
  right->addWidget(Pair(QStringLiteral("Field separation"), FtabRbtn, FSpaceRbtn));
  right->addWidget(Pair(QStringLiteral("Date and time column definition"), DTB1, TDB2));
  right->addWidget(Pair(QStringLiteral("Select decimal point:"), KRbtn, Drbtn));
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(content());
  layout->addLayout(columns);
  layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn));

  // The coupling acts on every check, also when Execute sets the buttons.
  connect(FSpaceRbtn, &QRadioButton::toggled, this, [this](bool on) {
    // Both handlers act on a button being switched on, so they cannot call each other in a circle:
    // " Space" checks TDB2, this switches DTB1 off, and DTB1's handler ignores that.
    if (on) TDB2->setChecked(true);
  });
  connect(DTB1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FtabRbtn->setChecked(true);
  });
}

bool TDatDefForm::Execute(DatFormatChoices& c) {
  CheckPair(dmyRbtn, mdyRbtn, c.dateFormat);
  DSbox->SetItemIndex(std::min<int>(c.dateSeparator, 2));  // the last item for any larger choice
  CheckPair(TColonRbtn, TDotRbtn, c.timeSeparator);
  // The columns are set before the field separator so that a blank separator wins. With
  // dateTimeSeparate 0 and fieldSeparator 1, DTB1 first checks " Tab", then " Space" is checked
  // and brings TDB2 with it. The other way round, DTB1 would put the separator back to " Tab".
  CheckPair(DTB1, TDB2, c.dateTimeSeparate);
  CheckPair(FtabRbtn, FSpaceRbtn, c.fieldSeparator);
  CheckPair(KRbtn, Drbtn, c.decimalPoint);
  if (ShowModal() != QDialog::Accepted) return false;
  c.dateFormat = dmyRbtn->isChecked() ? 0 : 1;
  // A negative index, meaning no item, is stored as 0.
  c.dateSeparator = uint8_t(std::max(0, DSbox->ItemIndex()));
  c.timeSeparator = TColonRbtn->isChecked() ? 0 : 1;
  c.fieldSeparator = FtabRbtn->isChecked() ? 0 : 1;
  // Uses the field separator assigned just above, so that line has to come first. A blank
  // separator gives 1 here whatever the column buttons say.
  c.dateTimeSeparate = !DTB1->isChecked() || c.fieldSeparator == 1 ? 1 : 0;
  c.decimalPoint = KRbtn->isChecked() ? 0 : 1;
  return true;
}

}  // namespace velmora
