/*
 * Runs the total erase on a worker thread behind a modal window. Line changes and the result are
 * queued onto the GUI thread, while the start error report runs directly on the calling thread.
 * One run resets the window, starts the worker, shows the window, joins the worker and then
 * delivers what is still queued.
 */
#include "link/ui/total_flash_erase_form.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/link_session.h"
#include "link/ui/gui_thread_call.h"
#include "link/ui/progress_lines.h"

namespace velmora {

TETVSFForm::TETVSFForm(QWidget* parent)
    : TMasterForm(parent), SMW(new ProgressLines), Button1(new QPushButton(QStringLiteral("Close"))) {
  setObjectName(QStringLiteral("ETVSFForm"));
  setWindowTitle(QStringLiteral("Erase Total Flash in Vessa-F "));
  SMW->setObjectName(QStringLiteral("SMW"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setEnabled(false);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(SMW);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  resize(420, 260);
  connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TETVSFForm::addLine(std::string text) {
  QueueOnGuiThread(this, [this, line = QString::fromStdString(text)] { SMW->AddLine(line); });
}

void TETVSFForm::replaceLastLine(std::string text) {
  QueueOnGuiThread(this, [this, line = QString::fromStdString(text)] { SMW->ReplaceLastLine(line); });
}

void TETVSFForm::finished(int result) {
  QueueOnGuiThread(this, [this, result] {
    Button1->setEnabled(result == kTotalFlashEraseFailed);
    if (result == kTotalFlashEraseOk) done(QDialog::Accepted);
  });
}

// Without a report function the code is dropped. The function gets no switch to the GUI thread, so
// it must not touch widgets.
void TETVSFForm::WriteStartErrorReport(int code) {
  if (startErrorReport_) startErrorReport_(code);
}

void TETVSFForm::reject() {
  if (Button1->isEnabled()) TMasterForm::reject();
}

QStringList TETVSFForm::Lines() const { return SMW->Lines(); }

bool TETVSFForm::EraseTotalVessaF(LinkSession& link) {
  // A form can run more than once, so the last run's lines and enabled Close button are reset
  // before the new worker starts.
  SMW->Clear();
  Button1->setEnabled(false);
  TotalFlashEraseThread worker(link, ProgramSession(), *this);
  const int shown = ShowModal();
  // The window ends only on the worker's result, which is its last call.
  const bool erased = worker.Join();
  // After the join nothing more can be queued, so Lines() is complete once this returns.
  QCoreApplication::sendPostedEvents(this);
  return erased && shown == QDialog::Accepted;
}

bool EraseTotalVessaF(LinkSession& link, QWidget* parent, std::function<void(int code)> startErrorReport) {
  TETVSFForm form(parent);
  form.SetStartErrorReport(std::move(startErrorReport));
  return form.EraseTotalVessaF(link);
}

}  // namespace velmora
