#pragma once
#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace velmora {

// Runs `work` on a thread of its own while the GUI thread keeps painting, and returns its
// result (or rethrows its exception) once it has ended.
template <class Work>
auto RunOffGuiThread(Work&& work) -> decltype(work()) {
  using Result = decltype(work());
  QEventLoop loop;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<Result>, int, Result>> result;
  std::thread worker([&] {
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        result.emplace(0);
      } else {
        result.emplace(work());
      }
    } catch (...) {
      error = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace velmora
