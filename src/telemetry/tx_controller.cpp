/*
 * Drives the transmitter's bench test. Mode, configuration and stored-packet commands are single
 * exchanges on the calling thread, each preceded by SetCommand, which stops what is still running.
 * MeasureAndTransmit instead activates the worker, whose Poll asks for a measurement, lets Record
 * write it and pass it on, and waits out the rest of the period. CloseSteps and SendStopBytes
 * serve the receiver's controller too.
 */
#include "telemetry/tx_controller.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "core/mes_packet.h"
#include "link/link_session.h"
#include "telemetry/packet_timing.h"
#include "telemetry/test_files.h"

namespace velmora {

// The answer becomes stopEnabled_ and so decides whether the next SetCommand has to call Stop
// first.
bool TxCommandKeepsRunning(TTxCommand c) {
  using C = TTxCommand;
  return c == C::cTrain || c == C::cModeTrainSt || c == C::cModeTrain01 || c == C::cModeTrain85 ||
         c == C::cModeTrainByte || c == C::cModePullINC;
}

void CloseSteps(const std::function<void()>& stop, const std::function<std::string()>& finish) {
  // The data set is written also when the unit no longer answers the stop.
  std::string error;
  try {
    stop();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Both errors are kept, the stop's first: "A" and "B" give two lines.
  if (const std::string written = finish(); !written.empty()) error += (error.empty() ? "" : "\n") + written;
  if (!error.empty()) throw std::runtime_error(error);
}

void SendStopBytes(LinkSession& link) {
  const uint8_t zero = 0;
  ByteString dropped;
  // Each zero is followed by a read that takes the answer off the link, so that it is not mistaken
  // for the reply to a later command.
  link.Form2.ComportWriteStr(std::span<const uint8_t>(&zero, 1));
  link.Form2.ComportReadStr(dropped, 1);
  link.Form2.ComportWriteStr(std::span<const uint8_t>(&zero, 1));
  link.Form2.ComportReadStr(dropped, 2);
}

// --- worker

TTxWorker::TTxWorker(const TelemetryContext& context, TelemetrySink& sink)
    : context_(context),
      sink_(sink),
      data_(context, sink),
      // The count starts again on the worker's side, once the poll of an earlier run that was in
      // hand has been written with its own number.
      thread_(
          *context.link, [this] { Poll(); }, [this] { pullCount_ = 0; }) {}

TTxWorker::~TTxWorker() {
  if (std::string error = Finish(); !error.empty()) sink_.WorkerLine(error);
}

std::string TTxWorker::Finish() {
  thread_.Terminate();
  // After Close the destructor comes here again; without the flag the data file would be written
  // twice.
  if (finished_) return {};
  finished_ = true;
  return data_.WriteFile();
}

void TTxWorker::Activate(int delayMs) {
  delay_ = delayMs;
  thread_.Activate();
}

void TTxWorker::DeActivate() { thread_.DeActivate(); }

void TTxWorker::SetPulse(int pulse, int pulseInterval) {
  pulse_ = pulse;
  pulseInterval_ = pulseInterval;
}

void TTxWorker::Poll() {
  // The period is measured with the steady clock, which a change of the system time does not
  // affect; pollStart is the date and time handed to the live data.
  const auto start = std::chrono::steady_clock::now();
  const TDateTime pollStart = context_.now();
  std::array<uint8_t, 10> reply{};
  bool ok = false;
  {
    std::lock_guard exchange(thread_.ExchangeLock());
    if (!thread_.Active()) return;
    LinkSession& link = *context_.link;
    ok = link.SendCommand(kCmdPollMeasurement, int(reply.size()));
    if (ok) std::copy_n(link.gIoBuffer.begin() + 1, reply.size(), reply.begin());
  }
  // A failed poll is silent: the next one follows after the period.
  if (ok) Record(reply, pollStart);
  const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Recording counts as elapsed time and so does not stretch the period: pulse 710, interval 1700,
  // delay 1000 and 150 ms elapsed leave 112 + 1000 - 150 = 962 ms.
  const int64_t wait = PollWaitMs(pulse_, pulseInterval_, delay_, elapsed);
  if (wait > 0 && thread_.Active()) thread_.WaitFor(wait);
}

void TTxWorker::Record(const std::array<uint8_t, 10>& reply, TDateTime pollStart) {
  // The count is published once the poll's line is in the file, so whoever reads the count
  // finds the file holding that many lines.
  const uint32_t count = pullCount_.load() + 1;
  // The reply holds temperature and pressure in bytes 0 to 3 and the six-byte packet in bytes 4 to
  // 9.
  const std::span<const uint8_t, 6> mes(reply.data() + 4, 6);
  const TDateTime now = context_.now();
  try {
    AppendPacketFileLine(context_.folder / kTransmitterTestFile, PacketFileLine(count, now, mes, context_.formats));
  } catch (const std::exception& e) {
    // The poll's row and forwarding are skipped, as the file is the record of the test.
    pullCount_ = count;
    sink_.WorkerLine(e.what());
    return;
  }
  pullCount_ = count;
  const TMesPacket packet = DecodeMesPacket(mes);
  // Both are 16-bit values, low byte first: 0x10 and 0x27 give 0x2710, or 10000. The file line
  // shows the packet's own values instead.
  const double temp = reply[0] | reply[1] << 8, press = reply[2] | reply[3] << 8;
  data_.Add(now, packet.MeasId, temp, press, pollStart);
  if (context_.forwarder) context_.forwarder->Forward(kForwardTagTransmitter, mes);
}

// --- controller

TTxController::TTxController(const TelemetryContext& context, TelemetryView& view, TelemetrySink& sink)
    : context_(context), view_(view), worker_(std::make_unique<TTxWorker>(context, sink)) {
  view_.ShowCommand("", false);
}

TTxController::~TTxController() = default;

void TTxController::SetCommand(TTxCommand command, const std::string& caption) {
  if (stopEnabled_) Stop();
  if (command != TTxCommand::cStop && command != command_) view_.ClearLog();
  command_ = command;
  stopEnabled_ = TxCommandKeepsRunning(command);
  view_.ShowCommand(caption, stopEnabled_);
}

bool TTxController::SendModeCommand(uint8_t command) {
  LinkSession& link = *context_.link;
  const bool ok = link.SendCommand(command, 1) && link.gIoBuffer[1] == kAck;
  view_.AddLine(ok ? "OK" : "Error");
  return ok;
}

void TTxController::RunMode(const TTxMode& mode) {
  SetCommand(mode.command, std::string(mode.caption));
  SendModeCommand(mode.recorderCommand);
}

void TTxController::Config(const TKrestTxPulseConfig& config, const std::string& caption) {
  // The worker needs the same values as the unit, because its wait includes the packet time.
  worker_->SetPulse(config.FPulse, config.FPulseInterval);
  SetCommand(TTxCommand::cConfig, caption);
  LinkSession& link = *context_.link;
  const uint8_t bytes[5] = {uint8_t(config.FPulse), uint8_t(config.FPulse >> 8), uint8_t(config.FPulseInterval),
                            uint8_t(config.FPulseInterval >> 8), config.FPackageInterval};
  std::copy(std::begin(bytes), std::end(bytes), link.gIoBuffer.begin() + 1);
  view_.AddLine(link.SendCommandAckedData(kCmdTelemetryConfig, 5, 1) ? "Config OK" : "Failed");
}

void TTxController::TransmitMes(uint16_t count, const std::string& caption) {
  SetCommand(TTxCommand::c41, caption);
  LinkSession& link = *context_.link;
  // Low byte first from index 1: a count of 300, 0x012C, is stored as 2C 01.
  link.gIoBuffer[1] = uint8_t(count);
  link.gIoBuffer[2] = uint8_t(count >> 8);
  view_.AddLine(link.SendCommandAckedData(kCmdTransmitMes, 2, 1) ? "41 OK" : "Failed");
}

void TTxController::MeasureAndTransmit(int intervalMs, const std::string& caption) {
  SetCommand(TTxCommand::cModePullINC, caption);
  worker_->Activate(intervalMs);
}

void TTxController::Stop() {
  // Cleared before SetCommand, which would otherwise call Stop again.
  stopEnabled_ = false;
  // Tested while command_ still names the running mode. Polling ends with the worker; in any other
  // state, even when idle, the stop bytes are sent.
  if (command_ == TTxCommand::cModePullINC)
    worker_->DeActivate();
  else
    SendStopBytes(*context_.link);
  SetCommand(TTxCommand::cStop, "Stop");
}

void TTxController::Close() {
  CloseSteps([this] { Stop(); }, [this] { return worker_->Finish(); });
}

}  // namespace velmora
