#pragma once
// How a connected recorder is left when the user ends the work with it: put to
// sleep by a settings sequence, or released so that it sleeps once unplugged.
// The decision depends on unretrieved data and on the kind of connection.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

struct SleepState {
  bool connected = false;
  bool holdsData = false;         // gConnFlag36
  bool measuring = false;         // gConnFlag37
  bool noDataPending = false;     // gNoDataPending
  bool dataRetrieved = false;     // gDataRetrieved
  bool type0OldSerial = false;    // a type-0 recorder with serial 549 or lower
  bool cableReset = false;        // cable-connected model
  uint8_t sleepModeRegister = 0;  // register 45 of the RID
};

// What the decision does with the link and the window.
class SleepActions {
 public:
  virtual ~SleepActions() = default;
  // The message box; returns the button pressed (1 OK).
  virtual int Ask(std::string_view caption, std::string_view text, unsigned flags) = 0;
  // The sleep-mode sequence of an old type-0 recorder with the whole settings image.
  virtual bool RunSleepModeSequence() = 0;
  // The settings-and-sleep sequence with the status byte written to the recorder.
  virtual bool UpdateSettingsAndSleep(uint8_t statusByte) = 0;
  // After a failed sequence: the link reported wrong data or the operation failed.
  virtual bool RecorderStillOnLine() const = 0;
  virtual void SetSerialErrorsShown(bool on) = 0;
  virtual void Disconnect() = 0;
  virtual void PowerOffPort() = 0;
  virtual void PowerOnPort() = 0;
  virtual void Wait(uint16_t milliseconds) = 0;
  virtual void SetPortPanel(std::string_view text) = 0;
};

// True when the recorder was put to sleep or released.
bool PutRecorderToSleep(const SleepState& state, SleepActions& actions);

// "sleep" when the sleep-mode register holds 1, 2 or 3, else "measurement".
std::string RecorderStateText(uint8_t sleepModeRegister);

}  // namespace velmora
