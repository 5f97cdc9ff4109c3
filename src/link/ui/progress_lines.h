#pragma once
#include <QPlainTextEdit>
#include <QStringList>

namespace velmora {

// The step log of the link's progress windows: each step adds its name as a
// line and its result replaces that line, or a line of a fixed number.
class ProgressLines : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ProgressLines(QWidget* parent = nullptr);

  void AddLine(const QString& line);
  // Replaces the last line; appends when there is none.
  void ReplaceLastLine(const QString& line);
  // Puts `line` on line `index` (from 0); an index at or beyond the end appends it.
  void SetLine(int index, const QString& line);
  void Clear();
  QStringList Lines() const;
  int LineCount() const { return count_; }

 signals:
  // After every change, on the GUI thread.
  void linesChanged();

 private:
  void PutLine(int index, const QString& line);

  int count_ = 0;
};

}  // namespace velmora
