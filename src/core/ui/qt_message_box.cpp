#include "core/ui/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace velmora {

namespace {

QMessageBox::Icon IconOf(uint32_t flags) {
  switch (flags & kMessageBoxIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButton ButtonOf(int id) {
  switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

// A box belongs over whatever the user has in front: the modal window that is open (a
// wait window of a conversion, say), else the program's window. Boxes stay on top while a
// window that stays on top is shown, or they would open beneath it, unseen and unanswered.
QWidget* OwnerOfBox(QWidget* programWindow) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : programWindow;
}

bool AWindowStaysOnTop() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  return false;
}

}  // namespace

QtMessageBox::QtMessageBox(QWidget* parent) : MessageBoxService(false), parent_(parent) {}

int QtMessageBox::Present(const MessageBoxRequest& request) {
  QMessageBox box(OwnerOfBox(parent_));
  if (AWindowStaysOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  box.setIcon(IconOf(request.flags));
  std::map<QAbstractButton*, int> answers;
  for (int id : MessageBoxButtons(request.flags)) answers[box.addButton(ButtonOf(id))] = id;
  for (const auto& [button, id] : answers)
    if (id == DefaultMessageBoxButton(request.flags)) box.setDefaultButton(static_cast<QPushButton*>(button));
  if (request.autoCloseMs > 0) QTimer::singleShot(request.autoCloseMs, &box, [&box] { box.done(0); });
  box.exec();
  const auto it = answers.find(box.clickedButton());
  return it == answers.end() ? (request.autoCloseMs > 0 ? 0 : DefaultMessageBoxButton(request.flags)) : it->second;
}

void QtMessageBox::WakeGuiThread() {
  QMetaObject::invokeMethod(
      this, [this] { DeliverPending(); }, Qt::QueuedConnection);
}

}  // namespace velmora
