#pragma once
// A recorder of one model on line over a pseudo-terminal, with the current recorder,
// the register images and headless message boxes set up as after a connection.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "link/erase_log.h"
#include "link/link_session.h"
#include "link/recorded_lines.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora::test {

// Keeps the lines as the window would show them.
class RecordingEraseLog : public EraseLog {
 public:
  void addLine(std::string text) override { lines_.add(std::move(text)); }
  void replaceLastLine(std::string text) override { lines_.replaceLast(std::move(text)); }
  bool UserCancelled() override { return cancelAfterLines > 0 && lines().size() >= cancelAfterLines; }
  void WriteStartErrorReport(int code) override {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
  }
  std::vector<std::string> lines() const { return lines_.get(); }
  std::vector<int> codes() const {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  std::size_t cancelAfterLines = 0;

 private:
  mutable std::mutex mutex_;
  RecordedLines lines_;
  std::vector<int> codes_;
};

class RecorderOnLine : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageBoxService(nullptr); }

  // A recorder of `type` with `firmware` (0: the newest), its RID as gRidImage, the port open.
  void Start(TLoggerType type, std::uint8_t firmware = 0, std::uint16_t serial = 1234) {
    ResetProgramSession();
    gApplicationType = atVelmora;
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    sim::SimModelOptions options;
    options.firmware = firmware;
    options.serial = serial;
    recorder = std::make_unique<sim::SimRecorder>(sim::SimModelFor(type, options));
    const sim::SimModel& model = recorder->Model();
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(RArrayOfLoggerType{type});
    CurrentLogger().SetTypeNr(type);
    CurrentLogger().SetRecVersion(model.firmware);
    CurrentLogger().SetSerialNumber(serial);
    CurrentLogger().SetRecorderName();
    AllocateRegisterImages(gTypeTable[type].MaxInd, gTypeTable[type].MaxRam, ProgramSession());
    std::copy(model.registers.begin(), model.registers.end(), ProgramSession().gRidImage.registers().begin());
    link = std::make_unique<LinkSession>();
    recorder->EndReadsItLeavesWaiting(link->Form2.ComPort);  // no time-out waited out in wall time
    link->settings.gComPort = recorder->DevicePath();
    link->SelectModel(type);  // as the type choice does
    // Where the connection's retry found the oldest model-0 recorders: at 9600.
    if (sim::SimOldProtocol(type, serial)) link->settings.gBaudRate = 9600;
    link->gDelay.SetWaitScale(0);
    link->recorder.RecVersion = model.firmware;
    ASSERT_TRUE(link->OpenComPort(type)) << link->gPortErrorText;
  }

  // Protocol pauses at `scale` of their length.
  void SlowDown(double scale) { link->gDelay.SetWaitScale(scale); }
  // Every protocol pause lasts until the recorder has answered all it will (every byte it
  // sent read or waiting in the port), however slow the machine, and then a twentieth of its
  // length: a recorder that still answers a failed write has done so before the retry.
  void PausesWaitForTheRecorder() {
    link->gDelay.SetWaitScale(0.05);
    link->gDelay.SetWaitObserver([this](int) { recorder->WaitUntilAnswered(link->Form2.ComPort); });
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& box : boxes->Presented()) captions.push_back(box.caption);
    return captions;
  }

  std::shared_ptr<HeadlessMessageBox> boxes;
  std::unique_ptr<sim::SimRecorder> recorder;
  std::unique_ptr<LinkSession> link;
  RecordingEraseLog log;
};

}  // namespace velmora::test
