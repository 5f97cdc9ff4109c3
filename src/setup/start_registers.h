#pragma once
// The start registers of a settings image: when the recorder starts
// measuring, as a delay from the programming moment (relative start) or as
// a delay plus, on newer firmware, the absolute start date-time.
#include <cstdint>
#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;
struct TMeasurementDefinition;

// True for the recorders whose firmware flag is clear: they take a start
// delay only.
bool UsesRelativeStart(const TCurrentLogger& logger, const RecorderSession& session = ProgramSession());

// The inputs of a start-time encoding.
struct StartTimeInputs {
  TDateTime start = 0;   // the wanted start, in the recorder's time base
  TDateTime now = 0;     // the PC clock, same time base
  int extraSeconds = 0;  // the measured programming delay that will pass before the recorder starts counting
};

// A refused start, as the user is told.
struct StartTimeRefusal {
  std::string caption;
  std::string text;
};

struct RelativeStartResult {
  bool accepted = false;
  TDateTime syncTarget = 0;  // the moment the settings must be written (full date-time)
  StartTimeRefusal refusal;  // set when not accepted
};

RelativeStartResult EncodeRelativeStartTime(RegisterImage& image, const TCurrentLogger& logger,
                                            const StartTimeInputs& in);

// 0 written, 1 start time invalid, 2 start beyond 45 days.
uint8_t EncodeAbsoluteStartTime(RegisterImage& image, const TCurrentLogger& logger, const StartTimeInputs& in);

// What the absolute-start check needs of the start sequence.
struct StartTimeServices {
  std::function<TDateTime()> now;                                                    // the PC clock
  std::function<void(int milliseconds)> delay;                                       // the cancellable wait
  std::function<void(const std::string& caption, const std::string& text)> showBox;  // warning box
  std::function<void(int failureCode)> fail;                                         // the start is refused
  std::function<bool()> cancelled;  // the user's Cancel; a wait it ended stops the start
};

// Results of CheckAbsoluteStartTime.
inline constexpr uint8_t kStartTimeRefused = 0;
inline constexpr uint8_t kStartTimeWaitCancelled = 1;
inline constexpr uint8_t kStartTimeWritten = 2;

// kStartTimeWritten when written, kStartTimeRefused when refused (the user has
// been told, NmsMultiMode cleared and failure code 13 reported). MSO recorders
// without RST firmware wait until the delay seconds lie in 10..50 and, with
// `retry`, encode once more; a wait without that retry is followed by one more
// encoding without a wait, so the registers never lag behind the moment they
// are written. A wait the user cancels gives kStartTimeWaitCancelled, nothing
// told and no code reported: the caller stops the start.
uint8_t CheckAbsoluteStartTime(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                               int extraSeconds, const StartTimeServices& services, bool retry = true,
                               bool wait = true);

// The start registers of a group member whose start is shifted by `shift`
// minutes from the group's start; returns the member's start.
TDateTime MemberStartTime(RegisterImage& image, const TCurrentLogger& logger, uint16_t shiftMinutes,
                          TDateTime groupStart);

// The failure code of a refused start time.
inline constexpr int kStartTimeFailureCode = 13;

}  // namespace velmora
