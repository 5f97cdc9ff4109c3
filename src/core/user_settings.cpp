#include "core/user_settings.h"

namespace velmora {

UserSettings& ProgramSettings() {
  // One per program: the user has one set of choices whatever window is open.
  static UserSettings settings;
  return settings;
}

}  // namespace velmora
