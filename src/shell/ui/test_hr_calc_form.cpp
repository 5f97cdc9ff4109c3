/*
 * Keeps one log window and one stop flag, both reached through static functions, so a running
 * calculation needs no window pointer. Each AddLine processes pending events, which lets a click
 * on Exit raise the flag; the calculation has to poll StopRequested to notice it.
 */
#include "shell/ui/test_hr_calc_form.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

namespace velmora {

namespace {

// The QPointer turns null when the closed window is deleted, which is how AddLine knows to create
// a new one.
QPointer<TTestHRcalc>& HrCalcInstance() {
  static QPointer<TTestHRcalc> form;
  return form;
}

std::atomic<bool>& StopFlag() {
  static std::atomic<bool> stop{false};
  return stop;
}

}  // namespace

TTestHRcalc::TTestHRcalc() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("TestHRcalc"));
  setWindowTitle(QStringLiteral("TestHRcalc"));
  setAttribute(Qt::WA_DeleteOnClose);  // the next line makes a new window
  auto* layout = new QVBoxLayout(this);
  HRW = new QPlainTextEdit(this);
  HRW->setObjectName(QStringLiteral("HRW"));
  HRW->setReadOnly(true);
  HRW->setStyleSheet(QStringLiteral("background-color: yellow;"));
  layout->addWidget(HRW);
  exit_ = new QPushButton(QStringLiteral("Exit"), this);
  exit_->setObjectName(QStringLiteral("Exit"));
  layout->addWidget(exit_);
  // The click leaves the window open. The flag is separate from the window and stays set until
  // ClearStop.
  connect(exit_, &QPushButton::clicked, this, [] { StopFlag() = true; });
  resize(360, 420);
}

void TTestHRcalc::AddLine(const std::string& line) {
  if (!HrCalcInstance()) HrCalcInstance() = new TTestHRcalc;
  HrCalcInstance()->DoAddLine(line);
}

TTestHRcalc* TTestHRcalc::Existing() { return HrCalcInstance(); }
bool TTestHRcalc::StopRequested() { return StopFlag(); }
void TTestHRcalc::ClearStop() { StopFlag() = false; }

void TTestHRcalc::DoAddLine(const std::string& line) {
  const QString text = QString::fromStdString(line);
  HRW->appendPlainText(text);
  show();
  emit lineAdded(text);
  QApplication::processEvents();
}

// An empty log gives a list with one empty string, not an empty list.
QStringList TTestHRcalc::Lines() const { return HRW->toPlainText().split(QLatin1Char('\n')); }

}  // namespace velmora
