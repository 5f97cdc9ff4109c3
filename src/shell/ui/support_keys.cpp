/*
 * Filters key releases and runs the callback belonging to Print or F1, without consuming the
 * event.
 */
#include "shell/ui/support_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

SupportKeyFilter::SupportKeyFilter(std::function<void()> onPrint, std::function<void()> onF1, QObject* parent)
    : QObject(parent), onPrint_(std::move(onPrint)), onF1_(std::move(onF1)) {}

bool SupportKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat() || (key->key() != Qt::Key_Print && key->key() != Qt::Key_F1)) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  // With a focus widget only its own release counts; without one, only a release delivered to a
  // window does.
  if (!widget || (focus ? widget != focus : !widget->isWindow())) return false;
  // Either callback may be empty, and its key then does nothing here.
  const auto& action = key->key() == Qt::Key_Print ? onPrint_ : onF1_;
  if (action) action();
  return false;  // the key still reaches its window
}

}  // namespace velmora
