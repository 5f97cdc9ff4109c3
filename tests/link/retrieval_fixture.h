/*
 * Runs a retrieval against a simulated recorder and keeps what the worker told its windows.
 * ConnectWithMemory builds the registers, RAM and memory, derives the packet format from them and
 * connects; Retrieve then runs the worker, and the test reads the fakes afterwards. The progress
 * fake guards its values with one mutex because the worker's thread writes them, and its modal
 * wait ends with the first result handed to Finished. The shell fake takes the data file's name
 * from a session it only points to, so that session and the one given to Retrieve must be the
 * same.
 */
#pragma once
// A retrieval after a connection, against the simulated recorder: the
// retrieval window is recorded, the main window faked, the conversion given
// by the test.
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "core/event_log.h"
#include "core/recorder_rules.h"
#include "link/connect_fixture.h"
#include "link/raw_data_file.h"
#include "platform/temp_folder.h"
#include "link/recorded_lines.h"
#include "link/retrieval_inputs.h"
#include "link/retrieval_progress.h"
#include "link/retrieval_shell.h"
#include "link/retrieval_worker.h"

namespace velmora::test {

// Records the worker's calls as the retrieval window would show them.
class RecordingRetrievalProgress : public RetrievalProgress {
 public:
  // Clears only the lines and the progress value. Results, fields, statistics and the wait window
  // entries stay, so after an earlier result a later ShowModal returns at once.
  void Reset() override {
    lines_.clear();
    std::lock_guard lock(mutex_);
    progress_ = 0;
    ++resets;
  }
  void ShowModal() override {
    std::unique_lock lock(mutex_);
    // The condition is the stored result, not the signal, so a worker that finishes before the
    // wait starts does not leave the test hanging.
    closed_.wait(lock, [&] { return !results_.empty(); });
  }
  void AddLine(std::string text) override { lines_.add(std::move(text)); }
  void LastLine(std::string text) override { lines_.replaceLast(std::move(text)); }
  void ShowPacketStatistics(bool on) override {
    std::lock_guard lock(mutex_);
    statistics_.push_back(on);
  }
  void SetField(Field field, std::string text) override {
    std::lock_guard lock(mutex_);
    fields_[field] = std::move(text);
  }
  void SetProgress(int value) override {
    {
      std::lock_guard lock(mutex_);
      progress_ = value;
    }
    // Called after the lock is released: the callback may read GetProgress, which takes the same
    // non-recursive mutex, and already finds the new value there.
    if (onProgress) onProgress(value);
  }
  void SetMaxValue(int value) override {
    std::lock_guard lock(mutex_);
    max_ = value;
  }
  int GetProgress() override {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  int GetMaxValue() override {
    std::lock_guard lock(mutex_);
    return max_;
  }
  void SetStatusBar(std::string text, int index) override {
    std::lock_guard lock(mutex_);
    status_[index] = std::move(text);
  }
  void ShowConversionMessage(std::string text, int) override {
    std::lock_guard lock(mutex_);
    // Shows and closes share one list, so a test can check their order, such as "show text"
    // followed by "close".
    waitWindow_.push_back("show " + text);
  }
  void CloseConversionMessage() override {
    std::lock_guard lock(mutex_);
    waitWindow_.push_back("close");
  }
  void Finished(int modalResult) override {
    std::lock_guard lock(mutex_);
    // Each result is appended, so a worker that finishes twice shows up as two entries.
    results_.push_back(modalResult);
    closed_.notify_all();
  }

  std::vector<std::string> lines() const { return lines_.get(); }
  // This getter and those below return copies made under the lock, so a test can walk through them
  // while the worker adds more.
  std::vector<int> results() const {
    std::lock_guard lock(mutex_);
    return results_;
  }
  std::string field(Field f) const {
    std::lock_guard lock(mutex_);
    auto it = fields_.find(f);
    // "<unset>" tells a field that was never written from one set to an empty text.
    return it == fields_.end() ? "<unset>" : it->second;
  }
  std::vector<bool> statistics() const {
    std::lock_guard lock(mutex_);
    return statistics_;
  }
  std::vector<std::string> waitWindow() const {
    std::lock_guard lock(mutex_);
    return waitWindow_;
  }
  std::map<int, std::string> status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  std::function<void(int)> onProgress;  // called on the worker's thread
  int resets = 0;

 private:
  mutable std::mutex mutex_;
  std::condition_variable closed_;
  RecordedLines lines_;
  std::vector<int> results_;
  std::vector<bool> statistics_;
  std::vector<std::string> waitWindow_;
  std::map<Field, std::string> fields_;
  std::map<int, std::string> status_;
  int progress_ = 0, max_ = 0;
};

// The main window and the subsystems above the link as the worker sees them.
class FakeRetrievalShell : public RetrievalShell {
 public:
  // Built anew at each call, so it follows the session's file base; the connection has to have
  // filled that in first.
  std::filesystem::path DataFileName() override { return session->gSequenceFileBase + ".DAT"; }
  bool ConvertRetrievedData(const std::filesystem::path& dataFile) override {
    // Recorded before the conversion runs, so a conversion that fails or throws is listed too.
    // With no convert function the answer is success and no file is touched.
    converted.push_back(dataFile);
    return convert ? convert(dataFile) : true;
  }
  bool WriteConversionInfoFile(const std::filesystem::path& dataFile) override {
    // Fails by exception, not by returning false, and before the path is stored: citFiles lists
    // only the calls that succeeded.
    if (citFails) throw std::runtime_error("The CIT file could not be written");
    citFiles.push_back(dataFile);
    return true;
  }
  void ApplyToGroupMember() override { ++groupCalls; }
  void WriteStatRecIniFile() override { ++statRecWrites; }
  void Mid2ReConTime() override { ++reconTimes; }

  std::function<bool(const std::filesystem::path&)> convert;
  RecorderSession* session = &ProgramSession();  // the one the retrieval writes
  bool citFails = false;
  std::vector<std::filesystem::path> converted, citFiles;
  int groupCalls = 0, statRecWrites = 0, reconTimes = 0;
};

inline std::string ReadText(const std::filesystem::path& file) { return velmora::testkit::ReadBytes(file); }

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps line ends as given on Windows too, and an existing file is replaced.
  std::ofstream out(file, std::ios::binary);
  out << text;
}

class RetrievalTest : public ConnectTest {
 protected:
  void SetUp() override {
    ConnectTest::SetUp();
    EventLog::Setup log;
    log.logFolder = data.path() / "log";
    log.fileName = "Velmora.log";
    log.formatSettings = FormatSettings::Invariant();
    log.clock = options.now;
    SetProgramEventLog(std::make_unique<EventLog>(log));
    retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
  }
  void TearDown() override {
    // Takes the program-wide log away before the base class cleans up, so no later test writes
    // into this test's folder.
    SetProgramEventLog(nullptr);
    ConnectTest::TearDown();
  }

  // A recorder of `r` whose RAM says `usedBytes` are in its memory, which
  // holds `memory`; connected and ready to retrieve.
  void ConnectWithMemory(const RecorderSetup& r, std::vector<uint8_t> memory, int64_t usedBytes,
                         const std::function<void(RegisterImage&)>& adjustRid = {},
                         RecorderSession& session = ProgramSession()) {
    setup = r;
    sim::SimModel model = sim::SimModelFor(r.type, {.firmware = r.firmware, .serial = r.serial});
    RegisterImage rid = RidFor(r);
    if (adjustRid) {
      adjustRid(rid);
      // The changed registers no longer match their stored checksum. It is computed again with the
      // firmware and register count of this model and stored last, after all the adjustments.
      SettingsCrcVariant v;
      v.recVersion = r.firmware;
      v.maxIndSize = gTypeTable[r.type].MaxInd;
      StoreImageCrc(rid, SettingsImageCrc(rid, r.type, v), gTypeTable[r.type].CRCA);
    }
    model.registers = Bytes(rid);
    model.ram = RamWithUsedBytes(r, usedBytes);
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    recorder->EndReadsItLeavesWaiting(link.Form2.ComPort);  // no time-out waited out in wall time
    // The layout below is read from the current recorder, which this connection has not identified
    // yet, so type and firmware are set by hand first.
    CurrentLogger().SetTypeNr(r.type);
    CurrentLogger().SetRecVersion(r.firmware);
    const TPacketLayout layout = ComputeLayout(CurrentLayoutRecorder(false), usedBytes);
    const int trailer = TrailerLength(CurrentLayoutRecorder(false));
    // A raw dump goes before any layout. A bank layout gets the bank format even where hasBanks()
    // says no; the rest is sent flat. Model 2 with firmware 15, for example, starts with 192 bytes
    // at page 2 and has a trailer of 2.
    sim::SimPacketFormat format =
        rawDump ? sim::SimPacketFormat::Dump()
        : layout.hasBanks() || layout.layout == TMemoryLayout::Banks64K || layout.layout == TMemoryLayout::Banks32K
            ? sim::SimPacketFormat::Banks(layout.firstLen, uint8_t(layout.firstPage), layout.bank1Bytes,
                                          layout.bankBytes, 0, trailer)
            : sim::SimPacketFormat::Flat(trailer);
    // Points into the recorder just made, so a second ConnectWithMemory replaces both.
    server = &recorder->SetMemory(std::move(memory), format);
    link.SelectModel(r.type);  // as the type choice does
    link.settings.gComPort = recorder->DevicePath();
    link.gDelay.SetWaitScale(0);
    // A failed assertion leaves only this helper, not the test, and boxesBefore then keeps its old
    // value.
    ASSERT_TRUE(Connect(session));
    // Proves that the connection decodes the RAM bytes back to the same count that
    // RamWithUsedBytes encoded.
    ASSERT_EQ(session.gLastUplNrByte, usedBytes);
    // The connection's own status write of a measuring recorder, then a clean
    // record for the retrieval.
    if (r.pssm == 0 && !session.gType0OldSerial) recorder->DataWrites(1);
    recorder->ClearLog();
    boxesBefore = boxes->Presented().size();
  }

  static std::vector<uint8_t> RamWithUsedBytes(const RecorderSetup& r, int64_t bytes) {
    // Indexed by register number from 1; element 0 is a filler that the return drops.
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
    if (r.type == TarvikTDNr) {
      // The full count, low byte first: 40000 is 0x9C40 and gives 0x40, 0x9C, 0, 0.
      for (int i = 0; i < 4; ++i) ram[48 + i] = uint8_t(bytes >> (8 * i));
    } else {
      // Bank 0: the address counts from the end of the registers.
      const int64_t address = bytes + 1 + gTypeTable[r.type].MaxInd;
      // High byte first, the reverse of the branch above. With a MaxInd of 255, 1000 bytes give
      // address 1256, or 0x04E8, stored as 0x04 and 0xE8. The address has to fit in 16 bits, as
      // higher bits are cut off.
      ram[49] = uint8_t(address >> 8);
      ram[50] = uint8_t(address & 0xFF);
    }
    return {ram.begin() + 1, ram.end()};
  }

  // Does not set retrievalShell.session: a test that passes its own session must point the shell
  // to it as well.
  int Retrieve(bool recon = false, bool f9on = false, RecorderSession& session = ProgramSession()) {
    return RetrieveRecorderData(link, session, window, retrievalShell, recon, f9on, retrievalOptions);
  }

  // The boxes the retrieval showed.
  std::vector<MessageBoxRequest> NewBoxes() const {
    auto all = boxes->Presented();
    // Both iterators come from the one local copy, and the boxes of the connection are skipped by
    // their count.
    return {all.begin() + std::ptrdiff_t(boxesBefore), all.end()};
  }

  // The path must stay the same as the folder and file name set in SetUp.
  std::string EventLogText() const { return ReadText(data.path() / "log" / "Velmora.log"); }

  RecordingRetrievalProgress window;
  FakeRetrievalShell retrievalShell;
  RetrievalOptions retrievalOptions;
  sim::SimMemoryServer* server = nullptr;
  // Set it before ConnectWithMemory, which picks the packet format.
  bool rawDump = false;  // the recorder streams its memory without packets
  std::size_t boxesBefore = 0;
};

}  // namespace velmora::test
