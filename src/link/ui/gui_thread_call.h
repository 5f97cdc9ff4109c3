#pragma once
// The workers' way into the GUI thread: a call that needs no answer is queued;
// one whose answer the worker needs blocks it until the GUI thread has run it.
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {

// Queues `call` onto the thread of `context`, after the calls queued before it.
// It is dropped when `context` is destroyed first.
template <typename Call>
void QueueOnGuiThread(QObject* context, Call call) {
  QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// Runs `call` on the thread of `context` and gives its result; on that thread
// itself it runs at once. The GUI thread must be running an event loop. An
// exception of the call is thrown again on the caller's thread, never into
// the GUI thread's loop.
template <typename Call>
std::invoke_result_t<Call> CallOnGuiThread(QObject* context, Call call) {
  using Result = std::invoke_result_t<Call>;
  if (QThread::currentThread() == context->thread()) return call();
  std::exception_ptr error;
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(
        context,
        [&] {
          try {
            call();
          } catch (...) {
            error = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<Result> result;
    QMetaObject::invokeMethod(
        context,
        [&] {
          try {
            result.emplace(call());
          } catch (...) {
            error = std::current_exception();
          }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace velmora
