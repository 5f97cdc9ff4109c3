#pragma once
// The main window's menu items as data: each item's work and, where the work depends on the
// window's state, the condition under which it is there to do. Every part of the window binds
// its own items; a click is one lookup.
#include <array>
#include <functional>
#include <optional>

#include "shell/menu_model.h"

namespace velmora {

class MenuCommands {
 public:
  using Work = std::function<void()>;
  using Condition = std::function<bool()>;

  // Binds `id` to `work`. One item has one owner: binding an item twice is a fault of the
  // program and throws std::logic_error.
  void Bind(MenuId id, Work work);
  // The same for work that is there only while `availableWhen` holds; otherwise the item is
  // left to the caller's fall-backs.
  void BindWhen(MenuId id, Condition availableWhen, Work work);
  bool IsBound(MenuId id) const { return commands_[std::size_t(id)].has_value(); }
  // Does the work of `id` when it is bound and available; false otherwise, for the caller's
  // fall-backs.
  bool Run(MenuId id) const;

 private:
  struct Command {
    Work work;
    Condition availableWhen;
  };
  std::array<std::optional<Command>, kMenuItemCount> commands_{};
};

}  // namespace velmora
