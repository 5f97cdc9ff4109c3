#pragma once
// The program's side of a retrieval: the sequence's data file, the
// conversion of what was retrieved, its report, the axis statistics and the
// reconnection time. Called on the retrieval's worker thread while the main
// window waits behind the modal retrieval window, so nothing here touches a
// window.
#include <filesystem>
#include <functional>
#include <vector>

#include "link/retrieval_shell.h"
#include "shell/conversion_job_builders.h"
#include "shell/retrieval_conversion_job.h"

namespace velmora {

class TMainForm;

class ProgramRetrievalShell : public RetrievalShell {
 public:
  // Takes its copy of the user's settings here, before the worker starts: a
  // settings dialog that changes them meanwhile does not reach this retrieval.
  // The recorder's state is read from `session`, the one the worker writes.
  explicit ProgramRetrievalShell(TMainForm& form, RecorderSession& session = ProgramSession());

  std::filesystem::path DataFileName() override;
  // Both out-of-range correction modes of the program go back to counting only.
  bool ConvertRetrievedData(const std::filesystem::path& dataFile) override;
  bool WriteConversionInfoFile(const std::filesystem::path& dataFile) override;
  // The sequence's group member takes the retrieved time and the .DAB.
  void ApplyToGroupMember() override;
  void RetrievalGroupLines(std::string& text) override;
  void CopyRawStatisticsToAxes() override;
  void WriteStatRecIniFile() override;
  void Mid2ReConTime() override;

  // The local time of the conversion and its report; the PC clock when empty.
  std::function<double()> now;
  // Adjusts the job before it runs (tests: a fixed clock, their own data environment).
  std::function<void(ConversionJob&)> prepareJob;

  // The wait window of the conversion (none when null).
  void SetWaitWindow(WaitProgress* wait) { conversion_.SetWaitWindow(wait); }
  const RetrievalConversion& conversion() const { return conversion_; }

 private:
  void KeepRetrievalLimitSet();
  // What the conversion step reads of the user's settings, as they stood when the retrieval
  // started.
  struct SettingsCopy {
    RetrievalJobSources job;
    bool oorShow = false;
    int seqReconNr = 0;  // the sequence's last reconversion, for the report
  };

  TMainForm& form_;
  RecorderSession& session_;
  const SettingsCopy settings_;
  RetrievalConversion conversion_;
};

// The start of the sequence in the session's MID image as the reconversion's start date and time.
void Mid2ReConTime(RecorderSession& session = ProgramSession());

}  // namespace velmora
