/*
 * Keeps text lines behind one mutex and brings a view up to date with them, using the view's line
 * count as the index of the first line still to append.
 */
#include "core/synced_string_list.h"

namespace velmora {

TSyncedStringList::TSyncedStringList(size_t capacity) { data_.reserve(capacity); }

void TSyncedStringList::Add(std::string text) {
  std::lock_guard lock(mutex_);
  data_.push_back(std::move(text));
}

std::string TSyncedStringList::Get(size_t index) const {
  std::lock_guard lock(mutex_);
  return data_.at(index);
}

size_t TSyncedStringList::Count() const {
  std::lock_guard lock(mutex_);
  return data_.size();
}

void TSyncedStringList::Clear2() {
  std::lock_guard lock(mutex_);
  data_.clear();
}

void TSyncedStringList::Update(TextLinesView& view) {
  std::lock_guard lock(mutex_);
  // With 1500 lines buffered and 1400 shown, the first 1400 are erased and the view is cleared, so
  // the loop below appends the remaining 100.
  if (data_.size() > kShownLimit) {
    const size_t shown = std::min(view.LineCount(), data_.size());
    data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(shown));
    view.Clear();
  }
  for (size_t i = view.LineCount(); i < data_.size(); ++i) view.Append(data_[i]);
}

}  // namespace velmora
