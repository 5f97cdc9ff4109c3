/*
 * Keeps one optional command per menu id, so binding and running both index an array directly
 * instead of searching.
 */
#include "shell/menu_commands.h"

#include <stdexcept>
#include <string>

namespace velmora {

void MenuCommands::Bind(MenuId id, Work work) { BindWhen(id, {}, std::move(work)); }

void MenuCommands::BindWhen(MenuId id, Condition availableWhen, Work work) {
  std::optional<Command>& command = commands_[std::size_t(id)];
  if (command) throw std::logic_error("The menu item " + std::string(MenuEntryOf(id).name) + " is bound twice.");
  command = Command{std::move(work), std::move(availableWhen)};
}

bool MenuCommands::Run(MenuId id) const {
  const std::optional<Command>& command = commands_[std::size_t(id)];
  // An empty condition, as Bind passes, counts as available; otherwise it is evaluated afresh on
  // each run.
  if (!command || (command->availableWhen && !command->availableWhen())) return false;
  command->work();
  return true;
}

}  // namespace velmora
