#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace velmora {

// The lines a window shows (a memo): what SyncedStringList::Update needs of it.
class TextLinesView {
 public:
  virtual ~TextLinesView() = default;
  virtual size_t LineCount() const = 0;
  virtual void Clear() = 0;
  virtual void Append(const std::string& line) = 0;
};

// Lines shared by a worker that adds them and the GUI thread that shows them.
class TSyncedStringList {
 public:
  static constexpr size_t kShownLimit = 1024;

  explicit TSyncedStringList(size_t capacity = 0);

  void Add(std::string text);
  std::string Get(size_t index) const;
  size_t Count() const;
  void Clear2();

  // Appends the lines the view does not show yet. When more than 1024 lines are buffered the
  // view is cleared and only the lines not yet shown are kept, so its content is cut back.
  void Update(TextLinesView& view);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> data_;
};

}  // namespace velmora
