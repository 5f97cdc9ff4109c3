/*
 * Shows the progress of a data retrieval in a window and carries the reports of the retrieval to
 * it across threads. Log lines, status texts and the closing request are queued one by one and
 * keep their order. Figures and bar settings can change far faster than they can be drawn, so they
 * are merged under a mutex and shown together by a single queued call. Cancelling only signals the
 * shared waiter; the window stays until Finished closes it.
 */
#include "link/ui/retrieval_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "data/wait_progress.h"
#include "link/delay.h"
#include "link/link_session.h"
#include "link/ui/gui_thread_call.h"
#include "link/ui/progress_lines.h"

namespace velmora {

namespace {

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// The object name lets the label be found from outside; the least width and right alignment keep
// the figures in a column as they grow.
QLabel* Value(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setMinimumWidth(70);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The widgets start without a parent and get one when the layout takes them in. The waiter is held
// by reference and must outlive the form.
TRDform::TRDform(TDelay& waiter, QWidget* parent)
    : TMasterForm(parent),
      RDG(new ProgressLines),
      RDCancelBtn(new QPushButton(QStringLiteral("Cancel data retrieval "))),
      RDProgress(new QProgressBar),
      waiter_(waiter) {
  setObjectName(QStringLiteral("RDform"));
  setWindowTitle(QStringLiteral("Retrieve Data from Recorder"));
  QWidget* c = content();
  RDG->setObjectName(QStringLiteral("RDG"));
  RDCancelBtn->setObjectName(QStringLiteral("RDCancelBtn"));
  RDProgress->setObjectName(QStringLiteral("RDProgress"));
  RDProgress->setTextVisible(false);
  // Enter must not stop a retrieval: Cancel is pressed on purpose (or with Escape).
  RDCancelBtn->setAutoDefault(false);
  RDCancelBtn->setDefault(false);

  L3 = Caption("Packs received:", c), L1 = Caption("Bytes received:", c), L4 = Caption("of", c), L2 = Caption("of", c),
  L5 = Caption("Resent packs:", c), L6 = Caption("Time (min:sec):", c), L7 = Caption("of", c),
  L8 = Caption("Receive errors:", c);
  // These texts are placeholders that stand until the first report for each field replaces them.
  ResentPacksTxt = Value("ResentPacksTxt", "Resent", c), RErrorsTxt = Value("RErrorsTxt", "Resent", c);
  TpacksTxt = Value("TpacksTxt", "T-packs", c), TTimetxt = Value("TTimetxt", "T-Time", c);
  TByteTxt = Value("TByteTxt", "T-Byte", c), RByteTxt = Value("RByteTxt", "R-Byte", c);
  RTimeTxt = Value("RTimeTxt", "R-Time", c), RPacksTxt = Value("RPacksTxt", "R-Packs", c);

  // Received "of" total for bytes, packets and time; resends and errors alone.
  auto* stats = new QGridLayout;
  stats->setHorizontalSpacing(12);
  const struct {
    QLabel *caption, *value, *of, *total;
  } rows[] = {{L1, RByteTxt, L2, TByteTxt},
              {L3, RPacksTxt, L4, TpacksTxt},
              {L5, ResentPacksTxt, nullptr, nullptr},
              {L6, RTimeTxt, L7, TTimetxt},
              {L8, RErrorsTxt, nullptr, nullptr}};
  int row = 0;
  for (const auto& r : rows) {
    stats->addWidget(r.caption, row, 0);
    stats->addWidget(r.value, row, 1);
    // Rows without a total leave columns 2 and 3 empty.
    if (r.of) stats->addWidget(r.of, row, 2, Qt::AlignCenter), stats->addWidget(r.total, row, 3);
    ++row;
  }
  // The empty column 4 takes the spare width, so the figures stay together at the left.
  stats->setColumnStretch(4, 1);

  auto* layout = new QVBoxLayout(c);
  layout->addWidget(RDG, 1);
  layout->addLayout(stats);
  layout->addWidget(RDProgress);
  layout->addWidget(RDCancelBtn, 0, Qt::AlignRight);
  resize(460, 440);
  connect(RDCancelBtn, &QPushButton::clicked, this, [this] { RDCancelBtnClick(); });
}

void TRDform::RDCancelBtnClick() { waiter_.Cancel(); }

// The base class is deliberately not called: Escape asks for a cancel like the button does, and
// the window stays open while the retrieval winds down.
void TRDform::reject() { RDCancelBtnClick(); }

// The byte captions L1 and L2 are left out and stay as they are, as byte counts do not depend on
// packet statistics.
void TRDform::EnableStatisticCaptions(bool on) {
  for (QLabel* caption : {L3, L4, L5, L6, L7, L8}) caption->setEnabled(on);
}

QStringList TRDform::Lines() const { return RDG->Lines(); }

// ShowLatest uses the result without a null test, so a new field needs its own case here.
QLabel* TRDform::FieldLabel(RetrievalProgress::Field field) const {
  using F = RetrievalProgress::Field;
  switch (field) {
    case F::TByte: return TByteTxt;
    case F::TPacks: return TpacksTxt;
    case F::Errors: return RErrorsTxt;
    case F::TTime: return TTimetxt;
    case F::RByte: return RByteTxt;
    case F::Resent: return ResentPacksTxt;
    case F::RPacks: return RPacksTxt;
    case F::RTime: return RTimeTxt;
  }
  return nullptr;
}

// The caller waits until log and bar are cleared, so whatever it reports next lands in an emptied
// window.
void TData2PC_GuiUpdate::Reset() {
  CallOnGuiThread(&form_, [this] {
    form_.RDProgress->setValue(0);
    form_.RDG->Clear();
  });
}

void TData2PC_GuiUpdate::ShowModal() { form_.ShowModal(); }

// The text is converted before queueing, so the queued call owns its copy and the caller's string
// may go away.
void TData2PC_GuiUpdate::AddLine(std::string text) {
  QueueOnGuiThread(&form_, [&form = form_, line = QString::fromStdString(text)] { form.RDG->AddLine(line); });
}

// Queued calls run in order, so this replaces the line of an AddLine sent just before, even if
// neither has been shown yet.
void TData2PC_GuiUpdate::LastLine(std::string text) {
  QueueOnGuiThread(&form_, [&form = form_, line = QString::fromStdString(text)] { form.RDG->ReplaceLastLine(line); });
}

void TData2PC_GuiUpdate::ShowPacketStatistics(bool on) {
  QueueOnGuiThread(&form_, [&form = form_, on] { form.EnableStatisticCaptions(on); });
}

// Keeps the change for the next showing; queues one when none is waiting.
template <class Change>
void TData2PC_GuiUpdate::Update(Change change) {
  bool queue = false;
  {
    std::lock_guard lock(mutex_);
    change(latest_);
    // The exchange returns the old flag, so the first change queues a call and later ones are just
    // stored. Progress 10, 20 and 30 sent before the GUI thread gets round to it cost one call,
    // which shows 30.
    queue = !std::exchange(latest_.queued, true);
  }
  if (queue) QueueOnGuiThread(&form_, [this] { ShowLatest(); });
}

void TData2PC_GuiUpdate::ShowLatest() {
  Latest shown;
  {
    std::lock_guard lock(mutex_);
    // Taking the values also resets the queued flag in the same locked step. A change arriving
    // later therefore queues a new showing and is not lost. The widgets are updated outside the
    // lock, so a reporting thread does not wait for drawing.
    shown = std::exchange(latest_, Latest{});
  }
  // The array index is the field's enum value; fields without a new text keep what they show.
  for (std::size_t f = 0; f < shown.fields.size(); ++f)
    if (shown.fields[f]) form_.FieldLabel(Field(f))->setText(*shown.fields[f]);
  // The maximum goes first because the position is clamped to it. If the bar ends at 100 and 500
  // arrives together with position 300, the reverse order would stop at 100.
  if (shown.maximum) form_.RDProgress->setMaximum(*shown.maximum);
  // A position beyond the bar's ends stops at the end instead of being dropped.
  if (shown.progress)
    form_.RDProgress->setValue(std::clamp(*shown.progress, form_.RDProgress->minimum(), form_.RDProgress->maximum()));
}

void TData2PC_GuiUpdate::SetField(Field field, std::string text) {
  Update([field, value = QString::fromStdString(text)](Latest& l) { l.fields[std::size_t(field)] = value; });
}

void TData2PC_GuiUpdate::SetProgress(int value) {
  Update([value](Latest& l) { l.progress = value; });
}

void TData2PC_GuiUpdate::SetMaxValue(int value) {
  Update([value](Latest& l) { l.maximum = value; });
}

// The read-backs come after every queued setting, so they see the values set before them.
int TData2PC_GuiUpdate::GetProgress() {
  // This is the bar's own value after clamping: a position of 150 on a bar ending at 100 reads
  // back as 100.
  return CallOnGuiThread(&form_, [this] { return form_.RDProgress->value(); });
}

int TData2PC_GuiUpdate::GetMaxValue() {
  return CallOnGuiThread(&form_, [this] { return form_.RDProgress->maximum(); });
}

void TData2PC_GuiUpdate::SetStatusBar(std::string text, int index) {
  // The handler is looked up when the call runs on the GUI thread; without one the text is
  // dropped.
  QueueOnGuiThread(&form_, [&form = form_, text = std::move(text), index] {
    if (form.statusBar_) form.statusBar_(text, index);
  });
}

void TData2PC_GuiUpdate::ShowConversionMessage(std::string text, int measurements) {
  // The wait window is optional, and without it a conversion goes on with no message.
  if (!form_.wait_) return;
  // The bar's range is this conversion's own, not the one a data file shown before left.
  form_.wait_->SetNumberOfMeasurements(measurements);
  form_.wait_->ExecuteShowConMes(text);
}

void TData2PC_GuiUpdate::CloseConversionMessage() {
  if (form_.wait_) form_.wait_->ExecuteCloseMes();
}

// Being queued, the closing comes after the log lines sent before it.
void TData2PC_GuiUpdate::Finished(int modalResult) {
  QueueOnGuiThread(&form_, [&form = form_, modalResult] { form.done(modalResult); });
}

int RetrieveWithWindow(LinkSession& link, RecorderSession& session, RetrievalShell& shell, bool recon, bool f9on,
                       QWidget* parent, WaitProgress* wait, std::function<void(const std::string&, int)> statusBar,
                       RetrievalOptions options) {
  // The form gets the link's own waiter, so its Cancel button reaches the retrieval running on
  // that link.
  TRDform form(link.gDelay, parent);
  form.SetWaitWindow(wait);
  form.SetStatusBarHandler(std::move(statusBar));
  const int received = RetrieveRecorderData(link, session, form.GuiUpdate(), shell, recon, f9on, std::move(options));
  // Destroying the form drops calls still queued for it, so they are delivered here while it
  // exists.
  QCoreApplication::sendPostedEvents(&form);  // status-bar requests still on their way
  return received;
}

}  // namespace velmora
