#pragma once
// A connect-and-identify run against the simulated recorder: the progress
// window and the main window are recorded, message boxes answered headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/program_reset.h"
#include "core/checksum.h"
#include "core/extended_float.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "link/connect_progress.h"
#include "link/connect_shell.h"
#include "link/connect_worker.h"
#include "link/link_session.h"
#include "link/recorded_lines.h"
#include "platform/temp_folder.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora::test {

// Records the worker's progress calls as the window would show them.
class RecordingProgress : public ConnectProgress {
 public:
  void addLine(std::string text) override {
    const std::string line = lines_.add(std::move(text));
    if (onLine) onLine(line);
  }
  void replaceLastLine(std::string text) override {
    const std::string line = lines_.replaceLast(std::move(text));
    if (onLine) onLine(line);
  }
  void enableCancel(bool on) override {
    std::lock_guard lock(mutex_);
    cancelStates_.push_back(on);
  }
  void finished(int modalResult) override {
    std::lock_guard lock(mutex_);
    results_.push_back(modalResult);
  }
  std::vector<std::string> lines() const { return lines_.get(); }
  std::vector<int> results() const {
    std::lock_guard lock(mutex_);
    return results_;
  }
  std::vector<bool> cancelStates() const {
    std::lock_guard lock(mutex_);
    return cancelStates_;
  }
  std::function<void(const std::string&)> onLine;  // called on the worker's thread

 private:
  mutable std::mutex mutex_;
  RecordedLines lines_;
  std::vector<bool> cancelStates_;
  std::vector<int> results_;
};

// The main window as the worker sees it.
class FakeShell : public ConnectShell {
 public:
  explicit FakeShell(std::filesystem::path root) : root_(std::move(root)) {}
  void SwitchRecorderModel(TLoggerType type) override {
    switches.push_back(type);
    if (onSwitch) onSwitch(type);
    if (acceptSwitch) CurrentLogger(*session).SetTypeNr(type);
  }
  void SetStatusBar(std::string_view text, int index) override { status[index] = std::string(text); }
  std::filesystem::path RecorderDataFolder(const std::string& recorderName) override { return root_ / recorderName; }
  void SetRecorderFiles(const std::filesystem::path&, const std::string&, unsigned sequenceNr) override {
    sequence = sequenceNr;
  }
  bool ReadRbdFile(const std::string&) override { return false; }
  TDateTime ReadRecorderIni(const std::string&) override {
    ++iniReads;
    return 0;
  }
  TMBC_RES EstimateBatteryAndMemory(TDateTime) override { return estimate; }
  void TakeMidTiming() override { ++midTimings; }
  TRegisterListings& Listings() override { return listings_; }
  void ClearPressureCorrections() override { ++pressureCorrectionsCleared; }
  void CheckModelConstants(const RegisterImage&, const std::string& fileWord) override {
    constantChecks.push_back(fileWord);
  }

  std::vector<TLoggerType> switches;
  std::function<void(TLoggerType)> onSwitch;  // called on the worker's thread
  bool acceptSwitch = true;
  RecorderSession* session = &ProgramSession();  // the one whose model the window switches
  std::map<int, std::string> status;
  unsigned sequence = 0;
  int iniReads = 0, midTimings = 0, pressureCorrectionsCleared = 0;
  std::vector<std::string> constantChecks;
  TMBC_RES estimate;

 private:
  std::filesystem::path root_;
  TNoRegisterListings listings_;
};

// What the simulated recorder holds.
struct RecorderSetup {
  TLoggerType type = QBXVessaNr;
  uint8_t firmware = 20;
  uint16_t serial = 1234;
  uint8_t pssm = 0;         // register 45
  uint8_t status = 7;       // register 47
  uint16_t sequence = 5;    // registers 43, 44
  bool calibrated = false;  // carries the calibration of the golden reports
  void (*fill)(RegisterImage&) = nullptr;  // registers of the test's own, before the settings are sealed
};

inline void PutConstants(RegisterImage& image, int reg, std::initializer_list<long double> values) {
  int i = 0;
  for (long double v : values) {
    const auto bytes = EncodeExtended(v);
    for (int b = 0; b < 10; ++b) image[reg + 10 * i + b] = bytes[b];
    ++i;
  }
}

// The calibration the golden reports were worked out for.
inline void AddCalibration(RegisterImage& rid, TLoggerType type) {
  const TRec& row = gTypeTable[type];
  if (type == QBXVessaNr) {
    PutConstants(rid, row.TCA, {40, -0.01L});
    PutConstants(rid, row.PCA, {-1, 0.005L});
    PutConstants(rid, row.PTCA, {2000, 0.1L, 0.01L});
    // Packed bins: temperature 500..3500, pressure 200..3000.
    rid[row.TMMBVA] = 3500 & 0xFF, rid[row.TMMBVA + 1] = (500 >> 8) << 4 | 3500 >> 8, rid[row.TMMBVA + 2] = 500 & 0xFF;
    rid[row.PMMBVA] = 3000 & 0xFF, rid[row.PMMBVA + 1] = (200 >> 8) << 4 | 3000 >> 8, rid[row.PMMBVA + 2] = 200 & 0xFF;
    rid[row.ABA] = 1013 >> 8, rid[row.ABA + 1u] = 1013 & 0xFF;  // ambient pressure, high byte first
    rid[row.PSensAdr] = 3;
  } else if (type == TarvikTDNr) {
    PutConstants(rid, row.TCA, {45, -0.001L});
    PutConstants(rid, row.PCA, {-0.1L, 0.0001L});
    PutConstants(rid, row.PTCA, {30000, 0.5L});
    // Word bins, upper bin first.
    rid.setWordAt(row.TMMBVA, 50000), rid.setWordAt(row.TMMBVA + 2, 10000);
    rid.setWordAt(row.PMMBVA, 60000), rid.setWordAt(row.PMMBVA + 2, 1000);
    rid[row.PSensAdr] = 4;
  }
}

// Stores the settings checksum of `rid` as recorder `r` keeps it.
inline void SealSettings(RegisterImage& rid, const RecorderSetup& r) {
  const TRec& row = gTypeTable[r.type];
  SettingsCrcVariant v;
  v.recVersion = r.firmware;
  v.maxIndSize = row.MaxInd;
  StoreImageCrc(rid, SettingsImageCrc(rid, r.type, v), row.CRCA);
}

// A register image of the recorder with a valid settings checksum.
inline RegisterImage RidFor(const RecorderSetup& r) {
  const TRec& row = gTypeTable[r.type];
  RegisterImage rid(row.MaxInd);
  rid[1] = 0;
  rid[2] = sim::SimTypeCode(r.type);  // a recorder keeps its type code here, as its files then hold it
  rid[3] = 0x2A;
  rid.setWordAt(4, r.serial);
  rid[6] = 14, rid[7] = 3, rid[8] = 19;  // production date
  rid[9] = r.firmware;
  rid[12] = 2, rid[13] = 11, rid[14] = 20;  // calibration date
  rid[15] = 2;
  rid[18] = 12, rid[19] = 12, rid[20] = 26, rid[21] = 0, rid[22] = 30, rid[23] = 8;  // initiated 2026-12-12 08:30:00
  rid[24] = 26, rid[25] = 12, rid[26] = 13, rid[27] = 0, rid[28] = 0;  // programmed start 2026-12-13 00:00
  rid.setWordAt(43, r.sequence);
  rid[45] = r.pssm;
  rid[47] = r.status;
  if (r.calibrated) AddCalibration(rid, r.type);
  if (r.fill) r.fill(rid);
  SealSettings(rid, r);
  return rid;
}

inline std::vector<uint8_t> Bytes(const RegisterImage& image) {
  return {image.registers().begin(), image.registers().end()};
}

// RAM of a recorder with data in its memory.
inline std::vector<uint8_t> RamFor(const RecorderSetup& r) {
  std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
  if (r.type == TarvikTDNr || r.type == TarvikTiltNr) {
    ram[49] = 4;  // 1024 bytes
  } else {
    ram[49] = 2;  // the second bank's pointer: 192 bytes after the registers
  }
  return {ram.begin() + 1, ram.end()};
}

class ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSession();
    gApplicationType = atVelmora;
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(VelmoraValidLoggerTypes());
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    options.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    shell.estimate.MF10St = "192";
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ResetProgramSession();
  }

  // Starts the simulated recorder with `r` and sets the program's current model.
  void StartRecorder(const RecorderSetup& r, TLoggerType current) {
    setup = r;
    sim::SimModel model = sim::SimModelFor(r.type, {.firmware = r.firmware, .serial = r.serial});
    model.registers = Bytes(RidFor(r));
    model.ram = RamFor(r);
    model.clock = {0x14, 0x12, 0x26, 0x05, 0x29, 0x10};  // 14 Dec 26, 10:29:05
    model.clockControl = {0x00, 0x20};
    model.trim = 0x42;
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    recorder->EndReadsItLeavesWaiting(link.Form2.ComPort);  // no time-out waited out in wall time
    CurrentLogger().SetTypeNr(current);
    link.SelectModel(current);  // as the type choice does
    link.settings.gComPort = recorder->DevicePath();
    link.gDelay.SetWaitScale(0);
  }

  // A session of the worker's own takes the program's current recorder as the worker starts.
  bool Connect(RecorderSession& session = ProgramSession()) {
    TakeProgramLoggerCopy(session);
    programLoggerAtStart = std::make_unique<TCurrentLogger>(CurrentLogger());
    ConnectThread thread(link, session, progress, shell, options);
    return thread.Join();
  }

  std::filesystem::path Folder(const RecorderSession& session = ProgramSession()) const {
    return data.path() / CurrentLogger(session).RecorderName;
  }
  std::filesystem::path RecorderFile(const std::string& ext) const {
    return Folder() / (CurrentLogger().RecorderName + ext);
  }
  std::filesystem::path SequenceFile(const std::string& ext) const {
    return Folder() / (std::to_string(setup.sequence) + CurrentLogger().RecorderName + ext);
  }

  velmora::testkit::TempFolder data;
  std::unique_ptr<TCurrentLogger> programLoggerAtStart;  // the program's as the last worker started
  RecordingProgress progress;
  FakeShell shell{data.path()};
  LinkSession link;
  ConnectOptions options;
  std::shared_ptr<HeadlessMessageBox> boxes;
  RecorderSetup setup;
  std::unique_ptr<sim::SimRecorder> recorder;
};

}  // namespace velmora::test
