#pragma once
// The setup dialogs by class name: the main window finds the class for the
// recorder type and the interval choice, then runs it from here.
#include <optional>
#include <string_view>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/user_settings.h"

class QWidget;

namespace velmora {

struct RecorderSession;

struct UserSettings;

// A dialog class's Execute: true on OK.
using SetupDialogExecute = bool (*)(bool showUserDialog, bool connectionWizard, TDateTime startTime,
                                    RecorderSession& session, UserSettings& settings, QWidget* parent);

// The dialog of `dialogClass`; none for a class this program does not have yet.
std::optional<SetupDialogExecute> SetupDialogFor(std::string_view dialogClass);

}  // namespace velmora
