/*
 * Runs the start of a measurement sequence in a test, with the start window, the main window's
 * parts and the erase routines replaced by recording fakes. StartTest joins them: ConnectTo makes
 * the simulated recorder current and sets a start time, then RunStart gives link, session, fakes
 * and definition to a StartWorker and waits for its thread. Tests choose the fakes' answers
 * through public fields before RunStart and read the recorded calls afterwards.
 */
#pragma once
// A start of a new measurement sequence against the simulated recorder: the
// recorder is connected first with the connect worker, then started.
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "link/connect_fixture.h"
#include "link/recorded_lines.h"
#include "setup/battery_estimate.h"
#include "setup/start_erase_steps.h"
#include "setup/start_program_shell.h"
#include "setup/start_sequence.h"

namespace velmora::test {

// Records the start window's calls.
class RecordingStartProgress : public StartProgress {
 public:
  void addLine(std::string text) override { notify(lines_.add(std::move(text))); }
  void replaceLastLine(std::string text) override { notify(lines_.replaceLast(std::move(text))); }
  // Called by the worker, hence the lock. Only the writing side takes it, so stopStates is to be
  // read after the worker has been joined.
  void stopEnabled(bool enabled, bool) override {
    std::lock_guard lock(stopMutex_);
    stopStates.push_back(enabled);
  }
  void closeOk() override { closed = true; }
  std::vector<std::string> lines() const { return lines_.get(); }
  // Looks for the whole line, not a part of it, in a copy taken at the time of the call.
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  // Called inside addLine and replaceLastLine, so the worker waits until it returns. A test can
  // use it to act at an exact point of the start, and has to set it before RunStart.
  std::function<void(const std::string&)> onLine;  // on the worker's thread
  std::vector<bool> stopStates;
  std::atomic<bool> closed{false};

 private:
  void notify(const std::string& line) {
    if (onLine) onLine(line);
  }
  RecordedLines lines_;
  std::mutex stopMutex_;
};

class FakeStartShell : public StartShell {
 public:
  FakeStartShell(std::filesystem::path dataRoot, std::filesystem::path programDir)
      : dataRoot_(std::move(dataRoot)), programDir_(std::move(programDir)) {}
  void SetStatusBar(std::string_view text, int index) override { status[index] = std::string(text); }
  unsigned LastUplMeasNr() override { return lastSequence; }
  // Built anew on each call from the recorder of `session`, so the folder follows a change of
  // recorder name.
  std::filesystem::path DataPath() override { return dataRoot_ / CurrentLogger(*session).RecorderName; }
  std::filesystem::path ProgramDir() override { return programDir_; }
  TMBC_RES EstimateBatteryAndMemory() override { return estimate; }
  // Writes a real file under the requested name, so that it exists on disk, and notes the name for
  // the test.
  bool WriteSetupSummary(const std::string& fileName) override {
    std::ofstream(fileName) << "summary\n";
    summaries.push_back(fileName);
    return true;
  }
  void RemoveRecorderPrompt(bool boxType, int timeoutSeconds) override { prompts.push_back({boxType, timeoutSeconds}); }
  bool LoadCorrectionHeartFilter() override { return false; }
  bool ApplyGroup(RegisterImage&, const TMeasurementDefinition&, uint32_t, std::string&, std::string&) override {
    return true;
  }
  int GroupMemberCount() override { return groupMembers; }

  unsigned lastSequence = 5;
  int groupMembers = -1;
  RecorderSession* session = &ProgramSession();  // the recorder whose folder DataPath names
  TMBC_RES estimate;
  std::map<int, std::string> status;
  std::vector<std::string> summaries;
  std::vector<std::pair<bool, int>> prompts;

 private:
  std::filesystem::path dataRoot_, programDir_;
};

// The program's own estimate, .NMS report and summary for the recorder of
// `session`, with the main window's parts faked.
class ProgramShell : public ProgramStartShell {
 public:
  // The fake is held by reference and must outlive this shell. For a session other than the
  // default, set the fake's `session` too: DataPath is answered by the fake and does not see the
  // one passed here.
  ProgramShell(FakeStartShell& fake, std::function<TDateTime()> now, RecorderSession& session = ProgramSession())
      : ProgramStartShell(9600, std::move(now), ProgramSettings(), session), f(fake) {}
  void SetStatusBar(std::string_view text, int index) override { f.SetStatusBar(text, index); }
  unsigned LastUplMeasNr() override { return f.LastUplMeasNr(); }
  std::filesystem::path DataPath() override { return f.DataPath(); }
  std::filesystem::path ProgramDir() override { return f.ProgramDir(); }
  void RemoveRecorderPrompt(bool box, int seconds) override { f.RemoveRecorderPrompt(box, seconds); }
  bool ApplyGroup(RegisterImage& image, const TMeasurementDefinition& def, uint32_t sequence, std::string& caption,
                  std::string& text) override {
    return f.ApplyGroup(image, def, sequence, caption, text);
  }
  int GroupMemberCount() override { return f.GroupMemberCount(); }
  FakeStartShell& f;
};

// The erase and trim routines as the tests want them.
class FakeEraseSteps : public StartEraseSteps {
 public:
  // `during` runs before the result is decided, so it can still change eraseResult or failCode. A
  // failure is reported to the host only with a result other than 2 and a failCode other than 0; a
  // changed result alone is returned without a report.
  uint8_t SmartErase(StartEraseHost& host) override {
    ++erases;
    if (during) during();
    if (eraseResult != 2 && failCode != 0) host.fail(failCode, where);
    return eraseResult;
  }
  bool WriteClockTrim(StartEraseHost&, uint8_t, bool) override {
    ++trims;
    return trimOk;
  }
  uint8_t eraseResult = 2;
  std::function<void()> during;  // what happens while the erase runs
  int failCode = 0;
  EraseProgressCounters where;
  bool trimOk = true;
  int erases = 0, trims = 0;
};

// Opened as binary so that line ends arrive unchanged on every platform; the "\\r" is then removed
// by hand. A missing file gives an empty list, not an error.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class StartTest : public ConnectTest {
 protected:
  void SetUp() override {
    ConnectTest::SetUp();
    // Two different bytes, so that a swapped pair would be noticed.
    start.estimate.BLN_L = 0x34;
    start.estimate.BLN_H = 0x12;
  }

  // Connects to the simulated recorder of `r` and prepares a definition starting in ten minutes.
  void ConnectTo(const RecorderSetup& r) {
    StartRecorder(r, r.type);
    // A failed assertion leaves only this helper. The calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(Connect()) << ::testing::PrintToString(progress.lines());
    // Forgets the traffic of the connect, so the log holds only what happens from here on.
    recorder->ClearLog();
    // 10/1440 of a day is ten minutes, counted from the test clock and not from the real time.
    gMeasurementDefinition.SetStartDateTime(Clock() + 10.0 / 1440);
  }

  TDateTime Clock() const { return options.now(); }

  bool RunStart() {
    StartOptions o;
    o.now = options.now;
    o.clockCommandDelay = 0;
    // Kept in a member, so the worker can still be examined after the run and outlives the local
    // thread object. Another RunStart replaces it.
    worker =
        std::make_unique<StartWorker>(link, ProgramSession(), startProgress, start, *steps, gMeasurementDefinition, o);
    StartThread thread(*worker);
    return thread.Join();
  }

  // One write with the model's own header command from the type table, or with command 8, is
  // enough for true.
  bool SettingsWritten() const {
    const uint8_t header = gTypeTable[CurrentLogger().TypeNr()].CmHNr;
    for (const auto& w : recorder->DataWrites())
      if (w.command == header || w.command == 8) return true;
    return false;
  }

  // Cut to the index size of the connected model, as the image may hold more registers than that.
  std::vector<uint8_t> SettingsBytes() const {
    const auto regs = gSettingsImage.registers();
    return {regs.begin(), regs.begin() + CurrentLogger().GetMaxIndSize()};
  }
  std::filesystem::path StartLog() const {
    return programDir / "log" / (std::string(gTypeFileNames[CurrentLogger().TypeNr()]) + ".LOG");
  }
  std::vector<std::string> FailureReport() const { return ReadLines(ProgramSession().gMddFileBase + ".MDT"); }
  std::vector<std::string> BoxCaptions() const {
    std::vector<std::string> captions;
    for (const auto& b : boxes->Presented()) captions.push_back(b.caption);
    return captions;
  }

  // Has to stay above `start`, which is initialised from it: members are built in the order of
  // declaration.
  std::filesystem::path programDir = data.path() / "program";
  RecordingStartProgress startProgress;
  FakeStartShell start{data.path(), programDir};
  FakeEraseSteps erase;
  LinkEraseSteps linkSteps;
  // Point it at linkSteps before RunStart to use the routines of LinkEraseSteps in place of the
  // fake.
  StartEraseSteps* steps = &erase;  // the erase and trim routines the start uses
  // Declared last so that it is destroyed first, while the progress, shell and erase objects it
  // was given still exist.
  std::unique_ptr<StartWorker> worker;
};

}  // namespace velmora::test
