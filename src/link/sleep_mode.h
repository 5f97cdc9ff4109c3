#pragma once
// Putting a recorder into its power-saving sleep mode: its settings are rewritten
// from the register image read at connection with the sleep status and a fresh
// checksum, and the recorder is told to sleep. UpdateSettingsAndSleep serves every
// recorder but the old model-0 ones, which RunSleepModeSequence serves with a
// whole settings image written and read back. Both run on the GUI thread while
// the recorder is on line and return whether it was put to sleep.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "link/link_session.h"
#include "link/memory_address_registers.h"

namespace velmora {

// The "Sleep Mode" window with its progress lines.
class SleepWindow {
 public:
  virtual ~SleepWindow() = default;
  // Shows the window with no lines.
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual void addLine(std::string text) = 0;
  // Replaces the last line; appends when there is none.
  virtual void replaceLastLine(std::string text) = 0;
  // Puts `text` on line `index` (from 0); an index at or beyond the end appends it.
  virtual void setLine(int index, std::string text) = 0;
  virtual void Refresh() {}
};

// What the sequences need of the main window.
class SleepShell {
 public:
  virtual ~SleepShell() = default;
  // Status-bar panel `index` (2: the connection state).
  virtual void SetStatusBar(std::string_view text, int index) = 0;
  // The battery and memory estimate of the recorder's running sequence at `now`, the time the
  // sequence stamps into the settings.
  virtual TMBC_RES EstimateBatteryAndMemory(TDateTime now) = 0;
};

struct SleepRequest {
  bool clockTest = false;      // the production test: clock test and empty memory pointers
  bool clearSequence = false;  // sequence number 0
  std::uint8_t pssm = 2;       // register 45: 2 data retrieved, 3 not, 1 power-saving sleep
  std::uint16_t battery = 0xFFFF;
  bool writeBattery = false;  // a new battery value (the change-battery wizard)
};

struct SleepContext {
  LinkSession& link;
  RecorderSession& session;  // the sequences write its settings image
  SleepWindow& window;
  SleepShell& shell;
  std::function<TDateTime()> now;  // the PC clock when empty
  std::uint16_t clockCommandDelay = 500;
};

// The settings changes of the old model-0 sleep sequence.
void PatchSleepSettings(RegisterImage& image, const RecorderSession& session = ProgramSession());

bool UpdateSettingsAndSleep(SleepContext& context, const SleepRequest& request);
// The sequence of the old model-0 recorders; writes the session's settings image.
bool RunSleepModeSequence(SleepContext& context);

inline constexpr std::string_view kSleepEchoErrorText =
    "The parameters in the recorder can be corrupted\rPlease try the Sleep mode operation again";

}  // namespace velmora
