#pragma once
#include "link/link_session.h"
#include "sim/sim_recorder.h"

#include <gtest/gtest.h>

namespace velmora::test {

// A link session on the real serial layer, talking to a simulated recorder over
// a pseudo-terminal; protocol pauses are scaled to nothing, read time-outs as the program has them,
// and a read the recorder leaves without an answer ends once the recorder is known to send nothing.
class LinkTest : public ::testing::Test {
 protected:
  explicit LinkTest(sim::SimModel model = {}) : recorder(std::move(model)) {
    link.settings.gComPort = recorder.DevicePath();
    link.settings.gCommandTimeout = 2000;  // the program's own: a loaded machine may be slow to answer
    link.gDelay.SetWaitScale(0);
    recorder.EndReadsItLeavesWaiting(link.Form2.ComPort);
    UseType(33);
  }
  void UseType(int type) { link.recorder.TypeNr = type; }
  void Open() { ASSERT_TRUE(link.OpenComPort(link.recorder.TypeNr)) << link.gPortErrorText; }

  sim::SimRecorder recorder;
  LinkSession link;
};

}  // namespace velmora::test
