/*
 * Runs the lowest command layer against a simulated recorder over a real serial port object. A
 * TLayerCommand sends through a TCom, which in turn uses the opened port, and the tests check both
 * the returned values and the bytes that reached the recorder. Failures are provoked by changing
 * an answer or by silencing the recorder.
 */
#include "link/layer_command.h"
#include "platform/serial_port.h"
#include "sim/sim_recorder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class LayerCommandTest : public ::testing::Test {
 protected:
  LayerCommandTest() {
    // The port's own time-outs; a read the recorder leaves unanswered ends once it is known to
    // send nothing, instead of a short time-out the recorder might miss.
    port.open(recorder.DevicePath(), 9600);
    recorder.EndReadsItLeavesWaiting(port);
  }
  // The order of these members matters: each is built from the one before it, and they are
  // destroyed in reverse, so the recorder outlives the port and the command layer.
  sim::SimRecorder recorder;
  SerialPort port;
  TCom connection{port};
  TLayerCommand command{connection};
};

TEST_F(LayerCommandTest, IdReadsTheAnswerAfterTheAcknowledge) {
  TID id;
  ASSERT_TRUE(command.ID(id));
  EXPECT_EQ(id.RecorderTypeNumber, 33);
  EXPECT_EQ(id.ProductionNumber, 1);
  EXPECT_EQ(id.SerialNumber, 1234);
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<std::uint8_t>{10, 0x55}));
}

TEST_F(LayerCommandTest, PcModeAndTestConnection) {
  EXPECT_TRUE(command.PcMode());
  EXPECT_TRUE(command.TestConnection());
  // An answer alone is not enough: the same call that succeeded above fails once command 12 is
  // answered with 3.
  recorder.SetAnswer(12, {3});
  EXPECT_FALSE(command.PcMode());
}

TEST_F(LayerCommandTest, TestConnectionFailsOnAnyAnswerButAcknowledge) {
  sim::SimModel model;
  // The model must be changed before the recorder is built from it, so this test needs its own
  // recorder, port and connection.
  model.commands[0] = {sim::SimForm::NoAck};
  sim::SimRecorder other(model);
  other.SetAnswer(0, {0x56});
  SerialPort otherPort;
  otherPort.open(other.DevicePath(), 9600);
  other.EndReadsItLeavesWaiting(otherPort);
  TCom otherConnection(otherPort);
  TLayerCommand otherCommand(otherConnection);
  EXPECT_FALSE(otherCommand.TestConnection());
}

TEST_F(LayerCommandTest, SilentRecorderFailsEveryCommand) {
  recorder.faults.silent = true;
  TID id;
  EXPECT_FALSE(command.ID(id));
  EXPECT_FALSE(command.PcMode());
}

TEST(LoggerConfigFactory, ReturnsNoConfiguration) {
  // Starts as a real object, so the null afterwards shows that GetConfig cleared the caller's
  // pointer.
  auto config = std::make_shared<ILoggerConfig>();
  TLoggerConfigFactory::GetConfig(33, 10, config);
  EXPECT_EQ(config, nullptr);
}

}  // namespace
}  // namespace velmora
