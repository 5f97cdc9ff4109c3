/*
 * Two dialogs for out-of-range handling: one edits minimum and maximum limits per channel in
 * decimal and unit values, the other picks the correction modes. The limit dialog builds all its
 * rows once from a table; Execute then shows those that suit the recorder, sets field bounds,
 * aligns the columns and fills in the limits. Show and Shown move limits between the fields and an
 * OorLimitEdit, and the Default, Previous and OK handlers all go through them. OK closes the
 * dialog only when the limits pass validation, and only then does the caller's value change.
 */
#include "calibration/ui/oor_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <span>

#include "core/calibration_model_rows.h"
#include "core/message_box.h"
#include "core/recorder_families.h"

namespace velmora {

namespace {

// Each limit field has its own low and high entry bound, so dvMinLow to dvMinHigh is what the DV
// minimum accepts. These bounds are separate from the range text: conductivity is captioned 0 -
// 100 mS/cm, but its unit maximum can be set up to 200. The table is indexed by OorRow, so its
// order must match that enumeration.
struct RowLayout {
  const char *name, *range;
  int dvMinLow, dvMinHigh, dvMaxLow, dvMaxHigh, uvMinLow, uvMinHigh, uvMaxLow, uvMaxHigh;
  bool hasDv;
};

// Captions and field bounds of the rows, in row order.
constexpr RowLayout kRows[kOorRowCount] = {
    {"Temperature", "(-10  -  120 °C)", 0, 3500, 50, 4095, -50, 100, 5, 300, true},
    {"Temp. inner", "(-10  -  120 °C)", 0, 3500, 500, 4095, -50, 100, 5, 300, true},
    {"Pressure", "(  0  -  3000 m)", 0, 3500, 500, 4095, 0, 3000, 10, 5000, true},
    {"Conductivity", "(  0  -  100 mS/cm)", 0, 3500, 500, 4095, 0, 70, 1, 200, true},
    {"Salinity", "(  0  -  100 PSU)", 0, 0, 0, 0, 0, 70, 1, 200, false},
    // Pitch and roll limits start at -180°, and a stored minimum must survive opening and OK.
    {"Pitch", "(  0  -  180 °)", 0, 3500, 500, 4095, -180, 150, 10, 180, true},
    {"Roll", "(  0  -  180 °)", 0, 3500, 500, 4095, -180, 150, 30, 180, true},
};

constexpr int kOorColumns = 6;  // name, range, DV min and max, UV min and max

// The header and every row's panel lay their columns out alike, so each caption stands over
// its fields: every column as wide as its widest item, a caption over two columns widening
// the second, what is left over going to a last, empty column.
void ShareColumnWidths(std::span<QGridLayout* const> grids) {
  // Widths are gathered afresh from the items' size hints on each call, so columns can also shrink
  // when a later recorder has shorter captions.
  std::array<int, kOorColumns> widths{};
  auto forItems = [&](auto each) {
    for (QGridLayout* g : grids)
      for (int i = 0; i < g->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        g->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // Skips the spacer in the extra column, which is present from the second call on and would
        // index past the end of widths.
        if (column + columnSpan <= kOorColumns) each(*g->itemAt(i), column, columnSpan, g->horizontalSpacing());
      }
  };
  // Single-column items go first, because the pass for spanning captions needs the finished
  // widths.
  forItems([&](QLayoutItem& item, int column, int span, int) {
    if (span == 1) widths[size_t(column)] = std::max(widths[size_t(column)], item.sizeHint().width());
  });
  // With columns of 50 and 60 and a spacing of 6, a caption over both has 116 available. If it
  // needs 140, the second column grows by 24 to 84.
  forItems([&](QLayoutItem& item, int column, int span, int spacing) {
    if (span < 2) return;
    int spanned = spacing * (span - 1);
    for (int c = column; c < column + span; ++c) spanned += widths[size_t(c)];
    widths[size_t(column + span - 1)] += std::max(0, item.sizeHint().width() - spanned);
  });
  for (QGridLayout* g : grids) {
    for (int c = 0; c < kOorColumns; ++c) g->setColumnMinimumWidth(c, widths[size_t(c)]);
    // The check keeps repeated calls from adding another spacer. As the only column given a
    // stretch here, it takes the surplus width, leaving the six shared ones aligned.
    if (!g->itemAtPosition(0, kOorColumns))
      g->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, kOorColumns);
    g->setColumnStretch(kOorColumns, 1);
  }
}

QSpinBox* Field(int low, int high) {
  auto* spin = new QSpinBox;
  spin->setRange(low, high);
  spin->setSingleStep(10);
  return spin;
}

}  // namespace

TDefTOORForm::TDefTOORForm(QWidget* parent)
    : TMasterForm(parent),
      DisplayChk(new QCheckBox(QStringLiteral("Display OOR after conversion"))),
      CompassNote(new QLabel(QStringLiteral("Compass heading has a fixed range (0-360°)"))),
      btnDefault(new QPushButton(QStringLiteral("Default"))),
      btnPrev(new QPushButton(QStringLiteral("Previous"))),
      OkBut(new QPushButton(QStringLiteral("OK"))),
      CancelBut(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DefTOORForm"));
  auto* layout = new QVBoxLayout(content());
  auto* header = new QGridLayout;
  // The pointers in grids_ are only borrowed for the width sharing; the widgets own the layouts.
  grids_.push_back(header);
  header->addWidget(new QLabel(QStringLiteral("Decimal values (0-4095)")), 0, 2, 1, 2);
  header->addWidget(new QLabel(QStringLiteral("Unit values")), 0, 4, 1, 2);
  // The grid leaves out the spacing of an empty column: the header's first two hold empty
  // widgets so that its columns start where the rows' do.
  for (int c = 0; c < 2; ++c) header->addWidget(new QWidget, 1, c);
  for (int i = 0; i < 2; ++i) {
    header->addWidget(new QLabel(QStringLiteral("Min")), 1, 2 + 2 * i);
    header->addWidget(new QLabel(QStringLiteral("Max")), 1, 3 + 2 * i);
  }
  layout->addLayout(header);
  for (std::size_t i = 0; i < kOorRowCount; ++i) {
    // Table row, Row entry and OorRow value share the index i, which lets Execute address the
    // panels by name.
    const RowLayout& l = kRows[i];
    Row& r = rows[i];
    r.panel = new QWidget;
    auto* grid = new QGridLayout(r.panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grids_.push_back(grid);
    r.name = new QLabel(QString::fromUtf8(l.name));
    r.range = new QLabel(QString::fromUtf8(l.range));
    // Rows without DV limits keep null pointers here, so code that walks the rows has to test
    // dvMin and dvMax first.
    r.dvMin = l.hasDv ? Field(l.dvMinLow, l.dvMinHigh) : nullptr;
    r.dvMax = l.hasDv ? Field(l.dvMaxLow, l.dvMaxHigh) : nullptr;
    r.uvMin = Field(l.uvMinLow, l.uvMinHigh);
    r.uvMax = Field(l.uvMaxLow, l.uvMaxHigh);
    int column = 0;
    // The order of this list is the column order, matching the header: name, range, DV minimum and
    // maximum, unit minimum and maximum.
    for (QWidget* w : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.range), static_cast<QWidget*>(r.dvMin),
                       static_cast<QWidget*>(r.dvMax), static_cast<QWidget*>(r.uvMin), static_cast<QWidget*>(r.uvMax)}) {
      if (w) {
        // A field hidden for a model keeps its room, so the columns after it stay in line.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        grid->addWidget(w, 0, column);
      } else {
        grid->addWidget(new QWidget, 0, column);  // the salinity row's missing DV fields: their room
      }
      ++column;
    }
    layout->addWidget(r.panel);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnDefault);
  bottom->addWidget(btnPrev);
  bottom->addWidget(DisplayChk);
  bottom->addWidget(CompassNote);
  bottom->addStretch();
  bottom->addWidget(OkBut);
  bottom->addWidget(CancelBut);
  layout->addLayout(bottom);
  connect(btnDefault, &QPushButton::clicked, this, [this] {
    // Starts from the fields as they stand, so whatever SetOorDefaults leaves alone keeps the
    // user's entry.
    OorLimitEdit e = Shown();
    SetOorDefaults(e, context_.type, context_.type0Fw22);
    // The full design bound comes back with the defaults.
    rows[kOorRowTemp].dvMax->setMaximum(std::max(4095, e.rows[kOorRowTemp].dvMax == 65500   ? 65535
                                                       : e.rows[kOorRowTemp].dvMax == 32750 ? 32767
                                                                                            : 4095));
    rows[kOorRowPress].dvMax->setMaximum(e.rows[kOorRowPress].dvMax == 32750 ? 32767 : 4095);
    // Has to come after the new maxima, since a spin box clamps what it is given: with a bound of
    // 3000 left from opening, a default of 65500 would end up as 3000.
    Show(e);
  });
  connect(btnPrev, &QPushButton::clicked, this, [this] {
    const OorLimitEdit shown = Shown();
    // This is the state Execute was opened with, not the one before the last click on "Default".
    OorLimitEdit e = last_;
    // Only the limits shown at opening come back: the salinity pair and the display switch
    // stay as they are shown.
    e.rows[kOorRowSal] = shown.rows[kOorRowSal];
    e.show = shown.show;
    Show(e);
  });
  // Goes through Confirm instead of straight to accept, so that bad limits keep the dialog open.
  connect(OkBut, &QPushButton::clicked, this, &TDefTOORForm::Confirm);
  connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

// Each value is clamped to its field's current bounds, so callers adjust the maxima before calling
// this.
void TDefTOORForm::Show(const OorLimitEdit& e) {
  for (std::size_t i = 0; i < kOorRowCount; ++i) {
    const Row& r = rows[i];
    if (r.dvMin) r.dvMin->setValue(e.rows[i].dvMin);
    if (r.dvMax) r.dvMax->setValue(e.rows[i].dvMax);
    r.uvMin->setValue(e.rows[i].uvMin);
    r.uvMax->setValue(e.rows[i].uvMax);
  }
  DisplayChk->setChecked(e.show);
}

OorLimitEdit TDefTOORForm::Shown() const {
  OorLimitEdit e;
  for (std::size_t i = 0; i < kOorRowCount; ++i) {
    const Row& r = rows[i];
    // A row without DV fields reports 0 for both DV limits, and after OK these zeros are what the
    // caller receives. Hidden rows are read like visible ones.
    e.rows[i] = {r.dvMin ? r.dvMin->value() : 0, r.dvMax ? r.dvMax->value() : 0, r.uvMin->value(), r.uvMax->value()};
  }
  e.show = DisplayChk->isChecked();
  return e;
}

// Validation works on a copy. When it fails, the copy is shown again with its changed minimum and
// the dialog stays open, so the user sees the result and must press OK again. When it passes,
// Execute rereads the fields, so the copy is discarded. limits_ is set by Execute before the
// dialog runs.
void TDefTOORForm::Confirm() {
  OorLimitEdit e = Shown();
  if (!ValidateOorLimits(e, kind_, *limits_)) {
    Show(e);
    ShowMessageBox("Input error", "Max values must be bigger then Min values\rMin value was changed",
                   MB_ICONINFORMATION | MB_SETFOREGROUND);
    return;
  }
  accept();
}

// limits is kept by address for Confirm and has to live until the dialog closes. On Cancel, e is
// unchanged.
bool TDefTOORForm::Execute(OorLimitEdit& e, OorDialogKind kind, const OorDialogContext& c, const OorSettings& limits) {
  kind_ = kind;
  context_ = c;
  limits_ = &limits;
  const bool twoAxis = kind == OorDialogKind::TwoAxis;
  const bool compass = twoAxis && IsTwoAxisCompassModel(c.type);
  setWindowTitle(!twoAxis  ? QStringLiteral("Set Out Of Range (OOR) Parameters")
                 : compass ? QStringLiteral("Compass OOR´s")
                           : QStringLiteral("Pitch & Roll OOR´s"));
  for (std::size_t i = 0; i < kOorRowCount; ++i) rows[i].panel->setVisible(HasRow(kind, OorRow(i)));
  // For the inner temperature hasTi replaces the answer of HasRow, so this line must follow the
  // loop.
  rows[kOorRowTi].panel->setVisible(c.hasTi);
  // The test of HasRow keeps this from bringing the pressure row back for a kind that has none.
  if (HasRow(kind, kOorRowPress)) rows[kOorRowPress].panel->setVisible(!c.subTypeActive);
  // The captions are set in both cases, since the same form may be opened again for another
  // recorder type.
  const bool light = IsBirdModel(c.type);
  rows[kOorRowPress].name->setText(light ? QStringLiteral("Light") : QStringLiteral("Pressure"));
  rows[kOorRowPress].range->setText(light ? QStringLiteral("(0 - 1000 Lux)") : QStringLiteral("( 0 - 3000 m)"));
  rows[kOorRowAxis1].name->setText(compass ? QStringLiteral("Compass-X") : QStringLiteral("Pitch"));
  rows[kOorRowAxis2].name->setText(compass ? QStringLiteral("Compass-Y") : QStringLiteral("Roll"));
  // A compass axis keeps only its DV limits editable; the note about the fixed heading range
  // stands in for the unit limits.
  for (OorRow axis : {kOorRowAxis1, kOorRowAxis2})
    for (QWidget* w : {static_cast<QWidget*>(rows[axis].range), static_cast<QWidget*>(rows[axis].uvMin),
                       static_cast<QWidget*>(rows[axis].uvMax)}) {
      w->setVisible(!compass);
      w->setEnabled(!compass);
    }
  CompassNote->setVisible(compass);
  // The switch is greyed for the temperature dialog but still loaded and returned, so its setting
  // survives.
  DisplayChk->setEnabled(kind != OorDialogKind::Temperature);
  // A stored maximum is the field's bound until "Default" gives the full one back.
  rows[kOorRowTemp].dvMax->setMaximum(std::max(e.rows[kOorRowTemp].dvMax, rows[kOorRowTemp].dvMax->minimum()));
  // The field's own minimum is the floor, because a spin box given a maximum below its minimum
  // lowers the minimum too. A stored pressure maximum of 300 thus gives a bound of 500, and one of
  // 3000 stops entries at 3000.
  rows[kOorRowPress].dvMax->setMaximum(std::max(e.rows[kOorRowPress].dvMax, rows[kOorRowPress].dvMax->minimum()));
  ShareColumnWidths(grids_);  // after the captions of this recorder
  Show(e);
  // Keeps the limits as passed in, before any clamping by the fields, for the "Previous" button.
  last_ = e;
  if (ShowModal() != QDialog::Accepted) return false;
  e = Shown();
  return true;
}

// The position of an item is the mode number that Execute exchanges: 0 no correction, 1 last
// value, 2 the limits. Reordering the texts would change the meaning of stored modes.
TDEfOorCorrForm::TDEfOorCorrForm(QWidget* parent)
    : TMasterForm(parent),
      DVRG(new TRadioGroup(
          QStringLiteral("DV-Correction"),
          {QStringLiteral("No Correction"), QStringLiteral("Last Value"), QStringLiteral("Max/Min DV-limits")})),
      UVRG(new TRadioGroup(
          QStringLiteral("UV-Correction"),
          {QStringLiteral("No Correction"), QStringLiteral("Last Value"), QStringLiteral("Max/Min UV-limits")})),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DEfOorCorrForm"));
  setWindowTitle(QStringLiteral("OOR Correction"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(DVRG);
  layout->addWidget(UVRG);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDEfOorCorrForm::Execute(uint8_t& dvMode, uint8_t& uvMode) {
  DVRG->SetItemIndex(dvMode);
  UVRG->SetItemIndex(uvMode);
  // Both modes are written together after OK; Cancel leaves the caller's pair alone.
  if (ShowModal() != QDialog::Accepted) return false;
  dvMode = uint8_t(DVRG->ItemIndex());
  uvMode = uint8_t(UVRG->ItemIndex());
  return true;
}

}  // namespace velmora
