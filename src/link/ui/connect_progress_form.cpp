/*
 * Shows the connect worker's progress in a modal window and carries a cancel back to it. The
 * worker's calls are queued to the GUI thread, where the text box is changed, and its finished()
 * closes the dialog. Cancel works the other way: it only signals the shared TDelay, and the window
 * stays until the worker has ended.
 */
#include "link/ui/connect_progress_form.h"
#include "core/ui/qt_text.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "link/connect_worker.h"
#include "link/delay.h"
#include "link/link_session.h"

namespace velmora {

TF10Form::TF10Form(TDelay& waiter, QWidget* parent)
    : TMasterForm(parent), F10W(new QPlainTextEdit), STbtn(new QPushButton(QStringLiteral("Cancel"))), waiter_(waiter) {
  setObjectName(QStringLiteral("F10Form"));
  setWindowTitle(QStringLiteral("Connecting and Retrieving ID"));
  F10W->setObjectName(QStringLiteral("F10W"));
  F10W->setReadOnly(true);
  F10W->setTabStopDistance(230);
  STbtn->setObjectName(QStringLiteral("STbtn"));
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(F10W);
  layout->addWidget(STbtn, 0, Qt::AlignRight);
  resize(480, 420);
  connect(STbtn, &QPushButton::clicked, this, [this] { waiter_.Cancel(); });
}

// The base reject() is not called, so the dialog stays open; with the Cancel button disabled the
// request is dropped.
void TF10Form::reject() {
  if (STbtn->isEnabled()) waiter_.Cancel();
}

// The text is converted before the call is queued, so the queued call owns its copy.
void TF10Form::addLine(std::string text) {
  QMetaObject::invokeMethod(
      this, [this, line = Q(text)] { AppendLine(line); }, Qt::QueuedConnection);
}

void TF10Form::replaceLastLine(std::string text) {
  QMetaObject::invokeMethod(
      this, [this, line = Q(text)] { ReplaceLastLine(line); }, Qt::QueuedConnection);
}

void TF10Form::enableCancel(bool on) {
  QMetaObject::invokeMethod(
      this, [this, on] { STbtn->setEnabled(on); }, Qt::QueuedConnection);
}

void TF10Form::finished(int modalResult) {
  QMetaObject::invokeMethod(
      this, [this, modalResult] { done(modalResult); }, Qt::QueuedConnection);
}

QStringList TF10Form::Lines() const {
  const QString text = F10W->toPlainText();
  // Splitting an empty text would give one empty line instead of none.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TF10Form::AppendLine(const QString& line) { F10W->appendPlainText(line); }

void TF10Form::ReplaceLastLine(const QString& line) {
  if (F10W->document()->isEmpty()) {
    AppendLine(line);
    return;
  }
  QTextCursor cursor(F10W->document()->lastBlock());
  cursor.select(QTextCursor::BlockUnderCursor);
  // BlockUnderCursor also takes in the separator before the line. Selecting again from start to
  // end of the block leaves it out, so the new text does not join the line above.
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(line);
}

bool RunConnectAndRetrieveId(LinkSession& link, RecorderSession& session, ConnectShell& shell, ConnectOptions options,
                             QWidget* parent, QStringList* lines) {
  TF10Form form(link.gDelay, parent);
  // Starts after the form exists and is destroyed before it, as the worker reports to the form.
  ConnectThread thread(link, session, form, shell, std::move(options));
  form.ShowModal();
  const bool ok = thread.Join();
  QCoreApplication::sendPostedEvents(&form);  // lines still on their way
  if (lines) *lines = form.Lines();
  return ok;
}

}  // namespace velmora
