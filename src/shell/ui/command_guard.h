#pragma once
// A command's error ends the command, not the program: its message goes to the error box.
#include <exception>

namespace velmora {

template <class Window, class Command>
void RunGuarded(Window& window, Command&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    window.ShowError(e.what());
  }
}

}  // namespace velmora
