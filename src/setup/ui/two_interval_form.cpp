/*
 * Edits two measurement intervals, each with hours, minutes, seconds and a count, in a two-by-four
 * grid of spin boxes. Typed() reads the grid into a TwoIntervals and Show() writes one back;
 * loading, saving, checking and storing all go through this pair. Each override runs the base
 * form's version first and then deals with the two rows. The rules for the values lie outside the
 * form, which only passes the rows on and reports a refusal.
 */
#include "setup/ui/two_interval_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/format_settings.h"
#include "core/message_box.h"
#include "data/interval_texts.h"
#include "setup/ui/date_time_frame.h"

namespace velmora {

namespace {

// Fields are matched by position: hours, minutes, seconds, count.
IntervalAndCount AsShown(const IntervalTypeRow& r) { return {r.h, r.m, r.s, r.n}; }

}  // namespace

TDefNMS2Form::TDefNMS2Form(RecorderSession& session, UserSettings& settings, QWidget* parent,
                           TMeasurementDefinition& def)
    : TNmsBaseForm(session, settings, parent, def) {
  setWindowTitle(QStringLiteral("Set New Measurement Sequence"));
  auto* box = new QGroupBox(QStringLiteral("Set measurement interval time"), this);
  box->setObjectName(QStringLiteral("IBox"));
  auto* grid = new QGridLayout(box);
  const char* headings[] = {"Hours", "Minutes", "Seconds", "No. meas."};
  for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), box), 0, c + 1);
  const char* names[2][4] = {{"HSpin", "MSpin", "SSpin", "Nspin"}, {"HSpin2", "MSpin2", "SSpin2", "NSpin2"}};
  // Columns run hours, minutes, seconds, count, and the same order indexes spins_ in Typed(),
  // Show() and the header's accessors. Seconds go up to 99, so 99 s can be typed without turning
  // it into 1 min 39 s.
  const int maxima[] = {99, 59, 99, 65535};
  for (int row = 0; row < 2; ++row) {
    grid->addWidget(new QLabel(row == 0 ? QStringLiteral("1. interval") : QStringLiteral("2. interval"), box), row + 1,
                    0);
    for (int c = 0; c < 4; ++c) {
      auto* spin = new QSpinBox(box);
      spin->setObjectName(QString::fromLatin1(names[row][c]));
      // A count starts at 1, but the time fields may all be 0, so a zero-length interval can be
      // typed and reaches Validate().
      spin->setRange(c == 3 ? 1 : 0, maxima[c]);
      if (c == 3) {
        spin->setSingleStep(10);
        spin->setValue(600);
      }
      grid->addWidget(spin, row + 1, c + 1);
      spins_[std::size_t(row)][std::size_t(c)] = spin;
    }
  }
  Body()->addWidget(box);
}

bool TDefNMS2Form::Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                           UserSettings& settings, QWidget* parent) {
  TDefNMS2Form form(session, settings, parent);
  return form.RunDialog(showUserDialog, connectionWizard, startTime);
}

// The casts lose nothing, because the spin boxes stop at 65535 at most and never go below 0.
TwoIntervals TDefNMS2Form::Typed() const {
  TwoIntervals rows;
  IntervalTypeRow* both[] = {&rows.first, &rows.second};
  for (std::size_t r = 0; r < 2; ++r)
    *both[r] = {uint16_t(spins_[r][0]->value()), uint16_t(spins_[r][1]->value()), uint16_t(spins_[r][2]->value()),
                uint16_t(spins_[r][3]->value())};
  return rows;
}

// setValue() clamps to the box's range: a count of 0 is shown as 1 and 75 minutes as 59. Typed()
// then returns the clamped figures, not those passed in.
void TDefNMS2Form::Show(const TwoIntervals& rows) {
  const IntervalTypeRow* both[] = {&rows.first, &rows.second};
  for (std::size_t r = 0; r < 2; ++r) {
    spins_[r][0]->setValue(both[r]->h);
    spins_[r][1]->setValue(both[r]->m);
    spins_[r][2]->setValue(both[r]->s);
    spins_[r][3]->setValue(both[r]->n);
  }
}

void TDefNMS2Form::SaveLast() {
  TNmsBaseForm::SaveLast();
  // Snapshot that RestoreLast() puts back into the grid; it holds the displayed values, not those
  // of the definition.
  last_ = Typed();
}

void TDefNMS2Form::RestoreLast() {
  TNmsBaseForm::RestoreLast();
  Show(last_);
}

void TDefNMS2Form::LoadSettings() {
  TNmsBaseForm::LoadSettings();
  Show(TwoIntervalsOf(def()));
}

bool TDefNMS2Form::Validate() {
  // When the base refuses, the rows are not checked, so the user doesn't get a second message on
  // top of the first.
  if (!TNmsBaseForm::Validate()) return false;
  const TwoIntervals typed = Typed();
  const auto message = CheckTwoIntervals(typed);
  // An empty result means that the rows are accepted.
  if (!message) return true;
  const TDateTime start = StartTimeConfigFrame()->DateTime();
  const std::string text =
      TwoIntervalMessageText(message->first, message->second, def().NmsStartDate, TimePart(start), AsShown(typed.first),
                             AsShown(typed.second), FormatSettings::FromUserLocale());
  ShowMessageBox(message->caption, text, MB_OK | MB_ICONINFORMATION);
  return false;
}

void TDefNMS2Form::StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) {
  TNmsBaseForm::StoreSettings(showUserDialog, start, intervals);
  // The spins hold what the check accepted (or, for the connection wizard,
  // the default definition).
  StoreTwoIntervalSettings(def(), Typed());
}

void TDefNMS2Form::LoadTemplate(bool fromTemplate) {
  TNmsBaseForm::LoadTemplate(fromTemplate);
  WarnTemplateType();
  // The message only informs: loading continues, and the grid is filled below in either case. The
  // flag passed in chooses the wording.
  if (def().NmsGenIM == 0)
    ShowMessageBox("",
                   fromTemplate ? "Template was defined for a Single Interval"
                                : "Measurement Settings are defined for a Single interval",
                   MB_OK | MB_ICONINFORMATION);
  Show(TwoIntervalsOfTemplate(def()));
}

}  // namespace velmora
