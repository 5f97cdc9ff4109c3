// Answering a modal dialog from a test: the dialog's own event loop runs the answer.
#pragma once
#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace velmora::test {

// Answers the next modal dialog of type Form when it shows.
template <class Form>
void WhenShown(std::function<void(Form&)> answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*form);
  });
  timer->start(1);
}

}  // namespace velmora::test
