/*
 * Builds and runs the modal dialog that edits one measurement definition held by reference.
 * RunDialog copies the definition, fills the controls through LoadSettings, waits for OK or
 * Cancel, and then either stores the controls or puts the copy back. The buttons reach the virtual
 * methods, so a descendant's overrides take part in each load, check and restore. Template loads
 * write into the definition while the dialog is still open, which is why cancelling needs the
 * copy.
 */
#include "setup/ui/nms_base_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/format_settings.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "data/interval_texts.h"
#include "setup/definition_ini.h"
#include "setup/template_list.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/template_dialogs.h"
#include "core/ui/open_window.h"

namespace velmora {

namespace {

// The definition file that "Use Default" reads.
constexpr const char* kDefaultTemplateName = "--------";

}  // namespace

// Handing out a reference to one static function lets a caller replace the clock for all dialogs
// of the program at once. The replacement must be callable: now() invokes it unchecked, and an
// empty std::function throws std::bad_function_call.
std::function<TDateTime()>& TNmsBaseForm::Clock() {
  static std::function<TDateTime()> clock = [] { return Now(); };
  return clock;
}

TNmsBaseForm* TNmsBaseForm::Shown() { return OpenWindowOf<TNmsBaseForm>(); }

TNmsBaseForm::TNmsBaseForm(RecorderSession& session, UserSettings& settings, QWidget* parent,
                           TMeasurementDefinition& def)
    : QDialog(parent), def_(def), session_(session), settings_(settings) {
  setWindowTitle(QStringLiteral("NmsBaseForm"));
  auto* startBox = new QGroupBox(QStringLiteral("Set Start Time "), this);
  startBox->setObjectName(QStringLiteral("StartTimeBox"));
  frame_ = new TDateTimeConfigFrame(startBox);
  (new QVBoxLayout(startBox))->addWidget(frame_);

  auto* modeBox = new QGroupBox(QStringLiteral("Set Mode"), this);
  modeBox->setObjectName(QStringLiteral("ModeBox"));
  // Both radio buttons have modeBox as parent, so Qt keeps them exclusive among themselves and
  // apart from radio buttons a descendant adds elsewhere.
  singleMode_ = new QRadioButton(QStringLiteral("Single mode"), modeBox);
  multiMode_ = new QRadioButton(QStringLiteral("Multi mode"), modeBox);
  auto* modes = new QHBoxLayout(modeBox);
  modes->addWidget(singleMode_);
  modes->addWidget(multiMode_);

  templateBtn_ = new QPushButton(QStringLiteral("Use Template"), this);
  defaultBtn_ = new QPushButton(QStringLiteral("Use Default"), this);
  previousBtn_ = new QPushButton(QStringLiteral("Previous"), this);
  saveAsTemplate_ = new QCheckBox(QStringLiteral("Save this NMS definition as a template (file) "), this);
  days_ = new QSpinBox(this);
  days_->setObjectName(QStringLiteral("MeasPeriodDays2"));
  // The range keeps the value within uint16_t, to which StoreSettings narrows it.
  days_->setRange(0, 999);
  days_->setValue(7);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setDefault(true);  // Enter does not confirm a definition by accident

  auto* top = new QHBoxLayout;
  top->addWidget(startBox, 1);
  top->addWidget(modeBox);
  // Stays empty here. Descendants fill it from their own constructors, which run after this one,
  // and its place in the layout is already fixed below the start and mode boxes.
  body_ = new QVBoxLayout;
  auto* templates = new QHBoxLayout;
  templates->addWidget(templateBtn_);
  templates->addWidget(defaultBtn_);
  templates->addWidget(previousBtn_);
  templates->addStretch();
  auto* days = new QHBoxLayout;
  days->addWidget(new QLabel(QStringLiteral("Battery & memory calculator (days):"), this));
  days->addWidget(days_);
  days->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body_);
  layout->addLayout(templates);
  layout->addWidget(saveAsTemplate_);
  layout->addLayout(days);
  layout->addLayout(buttons);

  // The lambdas call virtual methods at click time, when construction is complete, so "Previous"
  // and OK run the descendant's overrides and not the base versions.
  connect(templateBtn_, &QPushButton::clicked, this, [this] { TemplateBtnClick(); });
  connect(defaultBtn_, &QPushButton::clicked, this, [this] { DefaultBtnClick(); });
  connect(previousBtn_, &QPushButton::clicked, this, [this] { RestoreLast(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtn2Click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TNmsBaseForm::~TNmsBaseForm() = default;

const TCurrentLogger& TNmsBaseForm::logger() const { return CurrentLogger(); }

// Keeps one level only: a second template load overwrites what the first one saved. Mode and day
// count are not part of it.
void TNmsBaseForm::SaveLast() { lastStart_ = frame_->DateTime(); }

void TNmsBaseForm::RestoreLast() { frame_->SetDateTime(lastStart_); }

// Fills the controls from the definition. RunDialog calls it before SaveLast, so the values set
// here are also the first ones that "Previous" can bring back.
void TNmsBaseForm::LoadSettings() {
  const TDateTime offered = OfferedStart(def_, now());
  saveAsTemplate_->setChecked(false);
  defaultBtn_->setText(QStringLiteral("Use Default"));
  frame_->SetDateTime(offered);
  (def_.NmsMultiMode ? multiMode_ : singleMode_)->setChecked(true);
  days_->setValue(def_.NmsCalcDays);
}

// Collects the controls into one set of choices and lets StoreBaseSettings write them. The start
// comes back through the reference, and the callers go on with that value instead of reading the
// frame again. The two unnamed parameters serve the overrides.
void TNmsBaseForm::StoreSettings(bool, TDateTime& start, TCalcIntervals&) {
  const BaseDialogChoices choices{frame_->DateTime(), multiMode_->isChecked(), uint16_t(days_->value())};
  const auto correction = StoreBaseSettings(def_, logger(), choices, now(), start);
  if (correction) {
    // The user reads the new start on the clock the frame shows, also for a recorder keeping UTC.
    const TDateTime shown = RecorderTimeToFrameStart(logger(), correction->newStart);
    // The interval in the text comes from the definition, not from controls, because the base form
    // has none for it.
    const std::string text = SingleIntervalMessageText(correction->firstText, correction->secondText,
                                                       double(DatePart(shown)), TimePart(shown), def_.NmsSiH,
                                                       def_.NmsSiM, def_.NmsSiS, FormatSettings::FromUserLocale());
    ShowMessageBox(correction->caption, text, MB_OK | MB_ICONINFORMATION);
  }
}

void TNmsBaseForm::LoadTemplate(bool fromTemplate) {
  // Being virtual, this saves the descendant's controls too, even though the base calls it. It has
  // to precede any change to the frame, or "Previous" would return the values just loaded.
  SaveLast();
  // May throw. No control has been changed up to here, so the frame still shows the user's start.
  const TDateTime start = ReadNmsIni(def_, logger(), ProgramDefinitionFileContext(session_), double(DatePart(now())));
  if (fromTemplate) {
    // The template type decides the conversion, not the connected recorder. For a UTC type and a
    // local time two hours ahead of UTC, a stored 08:00 is shown as 10:00.
    CheckDefaultStartTime(def_, false, now());
    // A template keeps the start in the time base of the type it was made for: UTC for a
    // recorder keeping UTC, while the frame shows local time.
    frame_->SetDateTime(TUtc::Supported(def_.NmsTemplateTypeNr) ? TUtc::UtcTimeToLocalTime(start) : start);
  } else {
    CheckDefaultStartTime(def_, true, now());
    // The start returned by the read is not used on this path; the frame takes the sum of the
    // default date and time fields, read only after the check above.
    frame_->SetDateTime(def_.NmsDefaultStartDate + def_.NmsDefaultStartTime);
  }
}

// Only informs: a differing type number neither rejects the template nor undoes the load.
void TNmsBaseForm::WarnTemplateType() const {
  if (int(logger().TypeNr()) != def_.NmsTemplateTypeNr)
    ShowMessageBox("", "Template was defined for " + def_.NmsTemplateType, MB_OK | MB_ICONWARNING);
}

// Checks the start against the clock at the moment OK is pressed, not when the dialog was opened.
// False keeps the dialog open with the entries unchanged.
bool TNmsBaseForm::Validate() {
  if (!StartBeyondMaximumDelay(logger(), frame_->DateTime(), now())) return true;
  ShowMessageBox(kInvalidStartCaption, kInvalidStartText, MB_OK | MB_ICONERROR);
  return false;
}

// Only ends exec(). The controls are stored afterwards by RunDialog, so they must still hold their
// values once the dialog has closed.
void TNmsBaseForm::OKBtn2Click() {
  if (Validate()) accept();
}

void TNmsBaseForm::ShowIntervalMessage(const IntervalMessage& message, uint16_t h, uint16_t m, uint16_t s) const {
  // Needs no time base conversion, unlike the corrected start in StoreSettings, because the frame
  // already holds the local time the user sees.
  const TDateTime start = frame_->DateTime();
  const std::string text = SingleIntervalMessageText(message.first, message.second, double(DatePart(start)),
                                                     TimePart(start), h, m, s, FormatSettings::FromUserLocale());
  ShowMessageBox(message.caption, text, MB_OK | MB_ICONINFORMATION);
}

void TNmsBaseForm::LoadTemplateOrTell(bool fromTemplate) {
  // The read error ends the whole load: the controls keep what the user had, with no
  // warnings about a template that was not read.
  try {
    LoadTemplate(fromTemplate);
  } catch (const std::exception& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
  }
}

void TNmsBaseForm::TemplateBtnClick() {
  if (ExecuteSelectTemplate(this)) LoadTemplateOrTell(true);
}

void TNmsBaseForm::DefaultBtnClick() {
  // The name must be set before the load, since it selects the definition file to read.
  def_.NmsTemplateName = kDefaultTemplateName;
  LoadTemplateOrTell(false);
}

bool TNmsBaseForm::RunDialog(bool showUserDialog, bool connectionWizard, TDateTime startTime) {
  // Everything the dialog may change before OK (the checks of the interval
  // types, a template read, the default start) is undone on Cancel.
  const TMeasurementDefinition before = def_;
  // The continuous-ECG length is taken as soon as it is chosen (the checks measure the
  // interval against it); it belongs to the definition all the same.
  const uint16_t continuousPeriodBefore = gContinuousPeriod;
  // Comes after both copies, so whatever loading changes is undone by Cancel as well.
  LoadSettings();
  bool ok = false;
  if (connectionWizard) {
    DefaultBtnClick();
    // Must follow the default load, which writes its own start into the frame and would overwrite
    // the wizard's. This path does not pass through OKBtn2Click, so Validate is not run.
    frame_->SetDateTime(startTime);
    ok = true;
  } else {
    // Gives "Previous" something to return to before any template is loaded; without it lastStart_
    // would still be 0.
    SaveLast();
    ok = exec() == QDialog::Accepted;
  }
  if (!ok) {
    DoCancel();
    // Assigns through the reference, so the caller's own definition object gets its former values
    // back.
    def_ = before;
    gContinuousPeriod = continuousPeriodBefore;
    return false;
  }
  TDateTime start = 0;
  // Passes the definition's own intervals as the output, so they are stored in place. The steps
  // below need the start that this call fills in.
  StoreSettings(showUserDialog, start, def_.NmsIntervals);
  OfferStoredStartAgain(def_, logger(), start);
  InitCalculatorInputs(start, def_.gRechargeChk, settings_, session_);
  // Installs the standard dialog only when no function has been set, so one set earlier by a
  // caller stays in use.
  if (!ExecuteSaveNmsTemplate) ExecuteSaveNmsTemplate = [] { return ExecuteSaveNmsTemplateDialog(nullptr); };
  // The question is asked only when the box is ticked, because && stops at the first false.
  if (saveAsTemplate_->isChecked() && AskSaveNmsTemplate(now(), FormatSettings::FromUserLocale())) {
    try {
      const ProgramDefinitionFiles& files = GetProgramDefinitionFiles();
      SaveDefinitionAsTemplate(def_, logger(), start, ProgramDefinitionFileContext(session_), files.templateListFile,
                               gTemplateListState);
    } catch (const std::exception& e) {
      // A failed template save is reported but the result stays true: the definition itself was
      // stored before.
      ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
    }
  }
  return true;
}

}  // namespace velmora
