#pragma once
#include "link/link_session.h"
#include "sim/sim_recorder.h"

#include <gtest/gtest.h>

namespace velmora::test {

// Models powered from the port lines and models that get the reset pulse.
inline TypeSet PowOnTypes() {
  return MakeTypeSet({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 25, 29, 32, 33, 34,
                      36, 37, 38, 40, 41, 43, 44});
}
inline TypeSet CableResetTypes() { return MakeTypeSet({0, 1, 21, 26, 27, 28, 30, 31, 35, 39, 42}); }

// A link session on the real serial layer, talking to a simulated recorder over
// a pseudo-terminal; protocol pauses are scaled to nothing, read time-outs short.
class LinkTest : public ::testing::Test {
protected:
  explicit LinkTest(sim::SimModel model = {}) : recorder(std::move(model)) {
    link.settings.gComPort = recorder.DevicePath();
    link.settings.gCommandTimeout = 300;
    link.gDelay.SetWaitScale(0);
    link.recorder.gPowOnTypes = PowOnTypes();
    link.recorder.gCableResetTypes = CableResetTypes();
    UseType(33);
  }
  void UseType(int type) { link.recorder.TypeNr = type; }
  void Open() { ASSERT_TRUE(link.OpenComPort(link.recorder.TypeNr)) << link.gPortErrorText; }

  sim::SimRecorder recorder;
  LinkSession link;
};

}  // namespace velmora::test
