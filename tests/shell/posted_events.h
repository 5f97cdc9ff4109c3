#pragma once
// Waiting on the GUI thread in a window test: for the events already posted to it (by this
// thread or by a worker that has finished), or for a condition, never for a count of rounds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>

namespace velmora::test {

// Far beyond what any machine needs: only a broken build reaches it.
inline constexpr int kOnlyABrokenBuildMs = 60000;

// Runs the GUI thread until `done` holds; false only after the generous bound.
template <class Done>
bool ProcessUntil(Done done, int boundMs = kOnlyABrokenBuildMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Handles every event posted to this thread so far: a marker posted now comes after them, so
// once it is handled they all are. Then deletes the objects closed meanwhile (editors, boxes).
inline bool DeliverPostedEvents() {
  bool reached = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
  const bool ok = ProcessUntil([&] { return reached; });
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ok;
}

}  // namespace velmora::test
