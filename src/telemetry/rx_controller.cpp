/*
 * Sends the receiver its configuration and read commands and processes the stream that follows. A
 * start goes through SetCommand, which first stops a running read, then through an acknowledged
 * command, and only then is the worker activated. Its Read takes one block off the link under the
 * exchange lock, and Accept hands a complete block to the statistics, the log window, both files,
 * the live data and the forwarder. The statistics belong to the controller and are shared with the
 * worker by reference.
 */
#include "telemetry/rx_controller.h"

#include <algorithm>
#include <exception>

#include "core/mes_packet.h"
#include "link/link_session.h"
#include "telemetry/packet_timing.h"
#include "telemetry/tx_controller.h"

namespace velmora {

std::array<uint8_t, 7> TConfigRx::Bytes() const {
  // Both 16-bit values go low byte first: 710 is 0x02C6 and is sent as C6 02.
  return {
      uint8_t(FPulse), uint8_t(FPulse >> 8), uint8_t(FPulseInterval), uint8_t(FPulseInterval >> 8), FPackageInterval,
      FUseClocking,    FSPulseFactor};
}

// --- worker

TRxWorker::TRxWorker(const TelemetryContext& context, TelemetrySink& sink, TStatistics& statistics)
    : context_(context),
      sink_(sink),
      statistics_(statistics),
      log_(context.folder / kReceiverLogFile),
      data_(context, sink),
      thread_(
          *context.link, [this] { Read(); }, [this] { countActive_ = countNew_; }) {}

TRxWorker::~TRxWorker() {
  if (std::string error = Finish(); !error.empty()) sink_.WorkerLine(error);
}

std::string TRxWorker::Finish() {
  thread_.Terminate();
  // Close and the destructor both end here; the flag keeps the data file from being written twice.
  if (finished_) return {};
  finished_ = true;
  return data_.WriteFile();
}

void TRxWorker::Activate(int count) {
  // Stored before the start, because the thread's callback copies it into countActive_, the copy
  // that Read uses.
  countNew_ = count;
  thread_.Activate();
}

void TRxWorker::DeActivate() { thread_.DeActivate(); }

void TRxWorker::Read() {
  // Every read starts from a clear buffer, so a two-byte read leaves no bytes of an earlier
  // packet behind it.
  std::array<uint8_t, 6> buffer{};
  int read = 0;
  {
    std::lock_guard exchange(thread_.ExchangeLock());
    // Asked again under the lock, since the run may have ended while this read waited for it.
    if (!thread_.Active()) return;
    ByteString got;
    read = context_.link->Form2.ComportReadStr(got, countActive_);
    std::copy_n(got.begin(), std::min<std::size_t>(got.size(), buffer.size()), buffer.begin());
  }
  try {
    // A short block is only reported, for instance as "Error 3/6", and does not reach the
    // statistics.
    if (read == countActive_)
      Accept(buffer, read);
    else
      sink_.WorkerLine("Error " + std::to_string(read) + "/" + std::to_string(countActive_));
  } catch (const std::exception& e) {
    sink_.WorkerLine(e.what());
  }
}

void TRxWorker::Accept(const std::array<uint8_t, 6>& buffer, int count) {
  const TDateTime t = context_.now();
  // Runs before the counters are fetched, so the lines below show them as they are after this
  // packet.
  statistics_.CheckMES4Error(buffer, t);
  const TStatisticsCounters c = statistics_.Counters();
  const uint32_t total = statistics_.Total();
  const std::string text = PacketHexLastFirst(buffer, count);
  const std::string time = ReceiverTimeText(t, context_.formats);
  sink_.PacketShown(ReceiverMemoLine(total, time, text, c.FErrors), statistics_.ToString());
  log_.Line(ReceiverLogLine(total, time, text, c));
  // If a file write throws, the live row and the forwarding below are skipped and Read reports the
  // error.
  AppendPacketFileLine(context_.folder / kReceiverTestFile, PacketFileLine(total, t, buffer, context_.formats));
  const TMesPacket packet = DecodeMesPacket(buffer);
  data_.Add(t, packet.MeasId, packet.Temp, packet.Press, t);
  if (context_.forwarder) context_.forwarder->Forward(kForwardTagReceiver, buffer);
}

// --- controller

TRxController::TRxController(const TelemetryContext& context, TelemetryView& view, TelemetrySink& sink)
    : context_(context), view_(view), worker_(std::make_unique<TRxWorker>(context, sink, statistics_)) {
  view_.ShowCommand("", false);
}

TRxController::~TRxController() { worker_.reset(); }

void TRxController::SetCommand(TRxCommand command, const std::string& caption) {
  // Stopping sets command_ to cStop, so starting the same read again also clears the log.
  if (stopEnabled_) Stop();
  if (command != TRxCommand::cStop && command != command_) view_.ClearLog();
  command_ = command;
  stopEnabled_ = command == TRxCommand::cRead1 || command == TRxCommand::cTrain;
  view_.ShowCommand(caption, stopEnabled_);
}

bool TRxController::SendReadCommand(uint8_t command) {
  LinkSession& link = *context_.link;
  const bool ok = link.SendCommand(command, 1) && link.gIoBuffer[1] == kAck;
  if (ok) view_.AddLine("OK");
  return ok;
}

void TRxController::StartReading(TRxCommand command, const std::string& caption, uint8_t recorderCommand, int size) {
  SetCommand(command, caption);
  if (SendReadCommand(recorderCommand)) worker_->Activate(size);
}

void TRxController::RetrieveMes(const std::string& caption) {
  StartReading(TRxCommand::cTrain, caption, kCmdRetrieveMes, kMesReadSize);
}

void TRxController::RetrieveSingleByte(const std::string& caption) {
  StartReading(TRxCommand::cRead1, caption, kCmdRetrieveSingleByte, kSingleByteReadSize);
}

void TRxController::Config(const TConfigRx& config, int intervalMs, int recorderId, const std::string& caption) {
  // The pulse values come first because ChooseInterval computes with them.
  pulse_ = config.FPulse;
  pulseInterval_ = config.FPulseInterval;
  ChooseInterval(intervalMs);
  ChooseRecorderId(recorderId);
  SetCommand(TRxCommand::cConfig, caption);
  LinkSession& link = *context_.link;
  const auto bytes = config.Bytes();
  std::copy(bytes.begin(), bytes.end(), link.gIoBuffer.begin() + 1);
  view_.AddLine(link.SendCommandAckedData(kCmdTelemetryConfig, int(bytes.size()), 1) ? "Config OK" : "Failed");
}

void TRxController::ChooseMethod(int method) { statistics_.ResetAndSetMethod(method); }

void TRxController::ChooseRecorderId(int id) { statistics_.SetRecID(id); }

void TRxController::ChooseInterval(int intervalMs) {
  statistics_.SetMeasurementInterval(ExpectedPacketIntervalDays(intervalMs, pulse_, pulseInterval_));
}

void TRxController::Stop() {
  // Cleared first, as SetCommand below would otherwise call Stop again without end; the worker is
  // halted before the stop bytes so that it does not read their answers.
  stopEnabled_ = false;
  worker_->DeActivate();
  SendStopBytes(*context_.link);
  SetCommand(TRxCommand::cStop, "Stop");
}

void TRxController::Close() {
  CloseSteps([this] { Stop(); }, [this] { return worker_->Finish(); });
}

}  // namespace velmora
