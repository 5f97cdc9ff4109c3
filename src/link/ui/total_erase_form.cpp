/*
 * Shows the lines of an erase that runs on a worker thread. The worker's calls are posted to the
 * GUI thread and run there in order. Button1's enabled state doubles as the permission to leave:
 * showEvent takes it away, finished gives it back on failure, and reject asks for it.
 */
#include "link/ui/total_erase_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace velmora {

TETVSFForm::TETVSFForm(QWidget* parent)
    : TMasterForm(parent), SMW(new QPlainTextEdit), Button1(new QPushButton(QStringLiteral("Close"))) {
  setObjectName(QStringLiteral("ETVSFForm"));
  setWindowTitle(QStringLiteral("Erase Total Flash in Vessa-F "));
  SMW->setObjectName(QStringLiteral("SMW"));
  SMW->setReadOnly(true);
  SMW->setTabStopDistance(160);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(SMW);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  resize(440, 360);
  connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Runs at each showing, so a window shown again starts without old lines and with Close off until
// a result arrives.
void TETVSFForm::showEvent(QShowEvent* event) {
  TMasterForm::showEvent(event);
  Button1->setEnabled(false);
  SMW->clear();
}

void TETVSFForm::reject() {
  if (Button1->isEnabled()) TMasterForm::reject();
}

void TETVSFForm::addLine(std::string text) {
  QMetaObject::invokeMethod(
      this, [this, line = QString::fromStdString(text)] { SMW->appendPlainText(line); }, Qt::QueuedConnection);
}

void TETVSFForm::replaceLastLine(std::string text) {
  QMetaObject::invokeMethod(
      this,
      [this, line = QString::fromStdString(text)] {
        if (SMW->document()->isEmpty()) {
          SMW->appendPlainText(line);
          return;
        }
        // Selects the last block's text without the break before it, so insertText overwrites that
        // line alone: "a", "b" with "c" becomes "a", "c".
        QTextCursor cursor(SMW->document()->lastBlock());
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(line);
      },
      Qt::QueuedConnection);
}

void TETVSFForm::finished(int result) {
  QMetaObject::invokeMethod(
      this,
      [this, result] {
        Button1->setEnabled(result == kTotalFlashEraseFailed);
        if (result == kTotalFlashEraseOk) done(QDialog::Accepted);
      },
      Qt::QueuedConnection);
}

QStringList TETVSFForm::Lines() const {
  const QString text = SMW->toPlainText();
  // Splitting an empty text would give one empty line, not an empty list.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool TETVSFForm::EraseTotalVessaF(LinkSession& link, QWidget* parent) {
  // Declared before the thread, so the form is destroyed after it and outlives the worker's use of
  // it.
  TETVSFForm form(parent);
  TotalFlashEraseThread thread(link, form);
  const bool ok = form.ShowModal() == QDialog::Accepted;
  thread.Join();
  return ok;
}

}  // namespace velmora
