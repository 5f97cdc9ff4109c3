/*
 * Drives a small progress box from whichever thread does the work. The Execute calls store their
 * argument, if they have one, and pass a private step through OnGuiThread, so widgets change only
 * on the window's own thread. ShowConMes or ShowLoadMes opens the box, UpdLine feeds counter and
 * bar, and CloseMes shows the finished state, which Finish ends on OK or when Timer1 fires.
 */
#include "data/ui/wait_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace velmora {
namespace {

constexpr int kWidth = 248;
constexpr int kHeight = 184;

// Guards FCaption, a string that one thread may write while the GUI thread reads it; the counts
// are atomics and need no lock.
std::mutex& CaptionLock() {
  static std::mutex lock;
  return lock;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TMF::TMF(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString::fromLatin1(kWaitCaption));
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
  setPalette(p);
  // Set before the labels are made, because MakeLabel sizes each one once, from the font it
  // inherits.
  QFont bold = font();
  bold.setBold(true);
  bold.setPixelSize(20);
  setFont(bold);
  ConMes = MakeLabel(this, kConvertingText, 5, 8);
  InitDB = MakeLabel(this, kDownloadingHelpText, 5, 39);
  Line = MakeLabel(this, "---------------------------------------", 8, 51);
  Line->setAlignment(Qt::AlignCenter);
  Line->setFixedWidth(232);
  LoadMes = MakeLabel(this, kLoadingText, 8, 69);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(8, 95, 236, 17);
  ProgressBar1->setTextVisible(false);
  Fine = MakeLabel(this, kFinishedText, 79, 125);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setGeometry(79, 152, 75, 25);
  btnOK->setDefault(true);
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  InitDB->hide();
  LoadMes->hide();
  ProgressBar1->hide();
  Fine->hide();
  btnOK->hide();
  connect(btnOK, &QPushButton::clicked, this, [this] { Finish(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Finish(); });
}

// A queued step runs once the GUI thread reaches its event loop, so it reads the stored fields as
// they are then, not as they were when it was queued.
template <typename Step>
void TMF::OnGuiThread(Step step) {
  if (QThread::currentThread() == thread())
    step();
  else
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

void TMF::ExecuteShowConMes(const std::string& caption) {
  {
    std::lock_guard lock(CaptionLock());
    FCaption = caption;
  }
  OnGuiThread([this] { ShowConMes(); });
}

void TMF::ExecuteCloseMes() {
  OnGuiThread([this] { CloseMes(); });
}
void TMF::ExecuteShowLoadMes() {
  OnGuiThread([this] { ShowLoadMes(); });
}

void TMF::ExecuteUpdLine(int line) {
  FLine = line;
  OnGuiThread([this] { UpdLine(); });
}

void TMF::ExecuteShowInitDBinMF() {
  OnGuiThread([this] { InitDB->show(); });
}
void TMF::ExecuteClose() {
  OnGuiThread([this] { close(); });
}

void TMF::ShowConMes() {
  // SetNumberOfMeasurements has to come before this step. A negative count becomes 0, and a range
  // of 0 to 0 makes Qt show a busy indicator.
  ProgressBar1->setRange(0, std::max(0, FNumberOfMeasurements.load()));
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  for (QWidget* w : {static_cast<QWidget*>(LoadMes), static_cast<QWidget*>(Fine), static_cast<QWidget*>(Line),
                     static_cast<QWidget*>(btnOK), static_cast<QWidget*>(InitDB)})
    w->hide();
  {
    std::lock_guard lock(CaptionLock());
    ConMes->setText(QString::fromStdString(FCaption));
  }
  ConMes->adjustSize();
  ConMes->show();
  Place();
  show();
  // Draws at once, so the box changes even while the GUI thread is too busy to reach its event
  // loop.
  repaint();
}

void TMF::CloseMes() {
  Fine->show();
  btnOK->show();
  Timer1->start();
  repaint();
}

void TMF::ShowLoadMes() {
  LoadMes->show();
  Line->show();
  for (QWidget* w : {static_cast<QWidget*>(Fine), static_cast<QWidget*>(btnOK), static_cast<QWidget*>(ConMes),
                     static_cast<QWidget*>(InitDB)})
    w->hide();
  Line->setText(QStringLiteral("0"));
  Place();
  show();
  repaint();
}

void TMF::UpdLine() {
  const int line = FLine;
  Line->setText(QString::number(line));
  Line->show();
  // A count above the maximum leaves the bar full.
  ProgressBar1->setValue(std::min(line, ProgressBar1->maximum()));
  repaint();
}

void TMF::Finish() {
  for (QWidget* w : {static_cast<QWidget*>(LoadMes), static_cast<QWidget*>(ConMes), static_cast<QWidget*>(Line),
                     static_cast<QWidget*>(Fine), static_cast<QWidget*>(btnOK), static_cast<QWidget*>(InitDB)})
    w->hide();
  // Timer1 repeats; left running after an early OK, it would close a box opened again in the
  // meantime.
  Timer1->stop();
  close();
}

void TMF::Place() {
  constexpr int kMargin = 8;
  // A caption at x 5 and 300 wide needs 5 + 300 + 8 = 313 pixels; a hidden one lets the box shrink
  // back to 248. Callers therefore set the label's size and visibility first.
  const int captionWidth = ConMes->isHidden() ? 0 : ConMes->x() + ConMes->width() + kMargin;
  setFixedSize(std::max(kWidth, captionWidth), kHeight);
  QRect area;
  if (owner_ && owner_->isVisible())
    area = owner_->geometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

TMF& MF() {
  // Never deleted. The first call must come from the GUI thread, where widgets have to be created.
  static TMF* window = new TMF();
  return *window;
}

}  // namespace velmora
