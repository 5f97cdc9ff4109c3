// What the live-frame tests share: the program started once, a simulated recorder of one model
// on the link, the frame's context over it with its files in a folder of its own, and the
// chart windows the frames opened, closed again after each test.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dat_format.h"
#include "core/startup.h"
#include "data/setup_recorder_data.h"
#include "devices/ui/online_frame.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "shell/qt_app.h"
#include "shell/temp_dir.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora::test {

class OnlineFrameFixture : public ::testing::Test {
 protected:
  // The program with this edition's models and `alsoListed`.
  static void StartOnlineProgram(std::initializer_list<TLoggerType> alsoListed = {}) {
    App();
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.insert(types.end(), alsoListed.begin(), alsoListed.end());
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
  }

  // The simulated recorder of `type` on the link, its registers `rid_` as `prepare` leaves them
  // (the test recorders' image on entry, with their calibration when `calibrated`); `change`
  // alters the model before it starts.
  void ConnectSim(TLoggerType type, const std::function<void(RegisterImage&)>& prepare = {},
                  const std::function<void(sim::SimModel&)>& change = {}, bool calibrated = false) {
    type_ = type;
    sim::SimModel model = sim::SimModelFor(type);
    rid_ = RidFor({.type = type, .firmware = model.firmware, .calibrated = calibrated});
    if (prepare) prepare(rid_);
    model.registers = Bytes(rid_);
    if (change) change(model);
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    link.settings.gComPort = recorder->DevicePath();
    link.settings.gCommandTimeout = 2000;
    link.gDelay.SetWaitScale(0);
    link.SelectModel(type);
    ASSERT_TRUE(link.OpenComPort(type)) << link.gPortErrorText;
  }

  // The frame's context for the recorder on line; each reading half a second (or `tick` days)
  // after the last.
  OnlineFrameContext BaseContext(bool subTypeActive = false, double tick = 0.5 / 86400.0) {
    OnlineFrameContext c;
    c.link = &link;
    c.recorder.type = type_;
    c.recorder.recVersion = recorder->Model().firmware;
    c.recorder.serial = 1234;
    c.recorder.subTypeActive = subTypeActive;
    c.recorder.rid = Bytes(rid_);
    c.recorderFileName = (dir.path() / base_).string();
    const int type = type_;
    c.makeData = [type, subTypeActive](std::string_view kind, const std::string& path) {
      auto data = std::make_unique<TData>();
      RecorderForData r;
      r.model = type;
      r.subTypeActive = subTypeActive;
      r.serial = 1234;
      SetupRecorderData(*data, r, kind, path, UnitSettings{});
      return data;
    };
    c.dataFormats = FormatSettings::Invariant();
    c.fieldSeparator = "\t";
    c.now = [this, tick] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}) + (ticks_++) * tick; };
    c.showError = [this](const std::string& text) { errors.push_back(text); };
    c.ended = [this] { ++ended; };
    return c;
  }

  std::filesystem::path File(std::string_view extension) const {
    return dir.path() / ("0" + base_ + std::string(extension));
  }
  std::vector<uint8_t> Received() const { return recorder->ReceivedBytes(); }
  static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void TearDown() override {
    for (QPointer<TDataChart>& chart : frames_) delete chart.data();
    DeleteLater();
    link.CloseComPort();
  }

  TempDir dir;
  std::unique_ptr<sim::SimRecorder> recorder;
  LinkSession link;
  RegisterImage rid_;
  TLoggerType type_ = TarvikTDNr;
  std::string base_ = "T1234";
  std::vector<std::string> errors;
  int ended = 0;
  int ticks_ = 0;
  std::vector<QPointer<TDataChart>> frames_;
};

}  // namespace velmora::test
