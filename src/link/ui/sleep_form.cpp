/*
 * Keeps the step lines in lines_ and rewrites the whole text box from that list after every
 * change. The methods touch the widgets directly, so they belong on the GUI thread. Setting text
 * does not paint it at once; Refresh does that.
 */
#include "link/ui/sleep_form.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora {

TSleepForm::TSleepForm(QWidget* parent) : TMasterForm(parent), SMW(new QPlainTextEdit) {
  setObjectName(QStringLiteral("SMForm"));
  setWindowTitle(QStringLiteral("Sleep Mode"));
  SMW->setObjectName(QStringLiteral("SMW"));
  SMW->setReadOnly(true);
  SMW->setTabStopDistance(120);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(SMW);
  resize(420, 300);
}

void TSleepForm::Show() {
  lines_.clear();
  Redraw();
  show();
  Refresh();
}

void TSleepForm::Close() { close(); }

void TSleepForm::addLine(std::string text) {
  lines_.append(QString::fromStdString(text));
  Redraw();
}

void TSleepForm::replaceLastLine(std::string text) {
  if (lines_.isEmpty())
    lines_.append(QString::fromStdString(text));
  else
    lines_.last() = QString::fromStdString(text);
  Redraw();
}

// An index outside the list appends instead: with two lines, index 5 adds a third line at index 2.
void TSleepForm::setLine(int index, std::string text) {
  if (index < 0 || index >= lines_.size())
    lines_.append(QString::fromStdString(text));
  else
    lines_[index] = QString::fromStdString(text);
  Redraw();
}

// The sequence blocks the GUI thread between its steps: the window is painted now.
void TSleepForm::Refresh() {
  if (isVisible()) repaint();
  // User input stays queued, so a click or key cannot start anything in the middle of a step.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSleepForm::Redraw() { SMW->setPlainText(lines_.join(QLatin1Char('\n'))); }

}  // namespace velmora
