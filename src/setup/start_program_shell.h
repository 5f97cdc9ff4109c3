#pragma once
// The parts of the start's shell that come from the program's own state: the
// battery estimate, the .NMS report and the measurement-setup summary. The
// main window adds the rest (status bar, folders, the remove-recorder prompt).
#include <cstdint>
#include <functional>

#include "core/user_settings.h"
#include "setup/start_sequence.h"

namespace velmora {

class ProgramStartShell : public StartShell {
 public:
  // The shell reads the recorder of `session`, the one the start worker writes, and reports in
  // the user's `settings` with their calculator choices.
  ProgramStartShell(uint32_t baudRate, std::function<TDateTime()> now, const UserSettings& settings,
                    RecorderSession& session = ProgramSession());

  TMBC_RES EstimateBatteryAndMemory() override;
  bool WriteSetupSummary(const std::string& fileName) override;
  bool WriteNmsReport(std::string& error) override;
  // From the folder "Filters" of the program folder.
  bool LoadCorrectionHeartFilter() override;
  // The group block of the sequence being started (a radio recorder's group and member),
  // lines separated by "\n"; empty when the sequence is in no group.
  virtual std::string StartedGroupLines() { return {}; }

 protected:
  RecorderSession& session() const { return session_; }

 private:
  TDateTime now() const;

  uint32_t baudRate_;
  std::function<TDateTime()> now_;
  const UserSettings& settings_;
  RecorderSession& session_;
};

}  // namespace velmora
