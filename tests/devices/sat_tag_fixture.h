#pragma once
// A satellite tag on the simulated recorder's pseudo-terminal and a link session at its
// model's rate, connected as the program connects it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/logger_type.h"
#include "core/per_model_tables.h"
#include "link/link_session.h"
#include "link/packet_layout.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora::test {

class SatTagLink {
 public:
  SatTagLink() : recorder(sim::SimModelFor(PTHessalNr)), tag(recorder.SetSatelliteTag()) {
    link.SelectModel(PTHessalNr);
    link.settings.gComPort = recorder.DevicePath();
    link.gDelay.SetWaitScale(0);
    link.recorder.RecVersion = recorder.Model().firmware;
    layout.type = PTHessalNr;
    layout.version = recorder.Model().firmware;
    layout.typeDataFormat = gTypeDataFormat[PTHessalNr];
  }
  ~SatTagLink() { link.CloseComPort(); }

  void Connect() { ASSERT_TRUE(link.ConnectRecorder(PTHessalNr)) << int(link.gComError); }

  // Gives the tag `bytes` under buffer command `command`, in the flat packets of its model.
  void SetBuffer(std::uint8_t command, std::vector<std::uint8_t> bytes) {
    tag.SetBuffer(command, std::move(bytes), sim::SimPacketFormat::Flat(TrailerLength(layout)));
  }

  sim::SimRecorder recorder;
  sim::SimSatelliteTag& tag;
  LinkSession link;
  TLayoutRecorder layout;
};

}  // namespace velmora::test
