/*
 * Gives a simulator model the command forms and default answers of the transmitter or the
 * receiver, and builds poll answers for tests to queue. AnswerModeCommands sets the same 'U'
 * answers on a recorder that already exists, so its code lists must stay in step with the two
 * functions that fill the model.
 */
#include "sim/sim_telemetry.h"

namespace velmora::sim {

namespace {

constexpr std::uint8_t kAck = 0x55;

}  // namespace

void AddTransmitterCommands(SimModel& model) {
  for (std::uint8_t c : {2, 3, 31, 32, 33, 34, 35, 36, 37, 38}) {
    model.commands[c] = {SimForm::Ack};
    model.answers[c] = {kAck};
  }
  model.commands[20] = {SimForm::AckedData, 5, false};
  model.commands[41] = {SimForm::AckedData, 2, false};
  model.commands[40] = {SimForm::Ack};
  model.commands[1] = {SimForm::Ack};
  model.answers[1] = {0x23, 0x01, 0x00, 0x00, 0x56, 0x04, 0x00, 0x00};
}

// Codes 1, 20 and 40 differ from the transmitter's, so a model should get only one of the two
// sets.
void AddReceiverCommands(SimModel& model) {
  for (std::uint8_t c : {1, 2}) {
    model.commands[c] = {SimForm::Ack};
    model.answers[c] = {kAck};
  }
  model.commands[20] = {SimForm::AckedData, 7, false};
  model.commands[40] = {SimForm::Ack};
  model.answers[40] = {kReceiverLastPacket.begin(), kReceiverLastPacket.end()};
}

void AnswerModeCommands(SimRecorder& unit, bool transmitter) {
  if (transmitter)
    for (std::uint8_t c : {2, 3, 31, 32, 33, 34, 35, 36, 37, 38}) unit.SetAnswer(c, {kAck});
  else
    for (std::uint8_t c : {1, 2}) unit.SetAnswer(c, {kAck});
}

std::vector<std::uint8_t> PollAnswer(std::uint16_t temp, std::uint16_t press, const std::array<std::uint8_t, 6>& mes) {
  // The cast keeps the low byte: 1000 (0x03E8) becomes E8 03.
  std::vector<std::uint8_t> answer{std::uint8_t(temp), std::uint8_t(temp >> 8), std::uint8_t(press),
                                   std::uint8_t(press >> 8)};
  answer.insert(answer.end(), mes.begin(), mes.end());
  return answer;
}

}  // namespace velmora::sim
