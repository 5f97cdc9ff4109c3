#pragma once
// Writing a saved register backup (.RBD) back into the recorder it belongs
// to, with a new sequence number and battery level.
#include <cstdint>
#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/register_image.h"
#include "link/link_session.h"

namespace velmora {

// What "Set Sequence Number and battery life" shows and returns.
struct SequenceNumberValues {
  int fromFile = 0;                   // the backup's sequence number
  int sequenceNumber = 0;             // 0..9999
  int batteryPercent = 100;           // 1..100
  bool pressureLimitOffered = false;  // the check box is visible and enabled (logic models)
  bool changePressureLimit = false;
  int pressureLimit = 500;  // 0..4095
};

inline constexpr int kMaxSequenceNumber = 9999;

// The dialog's values for the backup in `image` of model `type`.
SequenceNumberValues SequenceNumberDialogValues(const RegisterImage& image, int type);
// The image edits of an accepted dialog: sequence number, battery, date and
// time of `now`, sleep mode, memory pointer (for the recorder's `firmware`) and,
// when asked, the logic level.
void ApplySequenceNumberValues(RegisterImage& image, const SequenceNumberValues& values, TDateTime now,
                               uint8_t firmware);

// What the restore needs of the program.
struct RestoreHost {
  std::function<void(std::string)> addLine;
  std::function<void(std::string)> replaceLastLine;
  // The sequence-number dialog; false on Cancel.
  std::function<bool(SequenceNumberValues&)> editSequenceNumber;
  std::function<void(std::string_view text, int index)> setStatusBar;
  std::function<TDateTime()> now;
  // The link choice before connecting (USB for the cable models, when the user wants it);
  // false ends the restore, e.g. when no USB recorder was chosen. None: the serial port.
  std::function<bool()> prepareLink;
  std::uint8_t connectRetries = 3;
};

// Writes the backup held in the session's gSettingsImage into the connected recorder of
// the current model; true when written. A backup of another recorder is
// named and only written when the user confirms. The restore clears the
// failed-operation mark of `session`, the recorder's.
bool RestoreRecorderBackup(LinkSession& link, RestoreHost& host, RecorderSession& session);

}  // namespace velmora
