#include "link/ui/progress_lines.h"

#include <QTextBlock>
#include <QTextCursor>

namespace velmora {

namespace {

// A line break inside a text would split it over two lines and shift every line number after it.
QString OneLine(QString line) {
  return line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

ProgressLines::ProgressLines(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12);
}

void ProgressLines::AddLine(const QString& line) {
  // The document of an empty log already holds one empty block: the first line takes it.
  if (count_ == 0)
    setPlainText(OneLine(line));
  else
    appendPlainText(OneLine(line));
  ++count_;
  emit linesChanged();
}

void ProgressLines::ReplaceLastLine(const QString& line) { SetLine(count_ - 1, line); }

void ProgressLines::SetLine(int index, const QString& line) {
  if (index < 0 || index >= count_) {
    AddLine(line);
    return;
  }
  PutLine(index, line);
  emit linesChanged();
}

void ProgressLines::PutLine(int index, const QString& line) {
  QTextCursor cursor(document()->findBlockByNumber(index));
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(OneLine(line));
}

void ProgressLines::Clear() {
  clear();
  count_ = 0;
  emit linesChanged();
}

QStringList ProgressLines::Lines() const {
  QStringList lines;
  QTextBlock block = document()->firstBlock();
  for (int i = 0; i < count_ && block.isValid(); ++i, block = block.next()) lines << block.text();
  return lines;
}

}  // namespace velmora
