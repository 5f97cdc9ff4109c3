#pragma once
// The log window of the heart-rate calculation test: one line per step, and an Exit button
// that stops the test before its next block.
#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

class TTestHRcalc : public QWidget {
  Q_OBJECT
 public:
  // Appends a line, creating and showing the window first when needed; the window's events
  // are let through so that Exit can be pressed while the test runs.
  static void AddLine(const std::string& line);
  static TTestHRcalc* Existing();
  // Whether Exit was pressed since the flag was last cleared.
  static bool StopRequested();
  static void ClearStop();

  QStringList Lines() const;
  QPushButton* exitButton() const { return exit_; }

 signals:
  void lineAdded(const QString& line);

 private:
  TTestHRcalc();
  void DoAddLine(const std::string& line);

  QPlainTextEdit* HRW;
  QPushButton* exit_;
};

}  // namespace velmora
