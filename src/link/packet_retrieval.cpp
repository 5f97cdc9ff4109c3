#include "link/packet_retrieval.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/link_model_rows.h"
#include "core/retrieval_model_rows.h"
#include "link/link_session.h"
#include "link/packet_check.h"
#include "link/raw_data_file.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string MinutesSeconds(int64_t ms) {
  const int64_t s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  return text;
}

// One packet retrieval from the command byte to the final 0xCC.
class TPacketRetrieval::TRun {
 public:
  TRun(TPacketRetrieval& owner, IDataStatus& status, uint8_t command, int64_t startPacket, TRawDataFile& file)
      : link_(owner.link_),
        st_(owner.stats),
        lim_(owner.limits),
        rec_(owner.rec_),
        status_(status),
        command_(command),
        start_(startPacket),
        file_(file) {}

  bool Run(int64_t byteCount);

 private:
  int type() const { return rec_.type; }
  bool in(const TypeSet& s) const { return InSet(s, type()); }
  bool in(const PerModel<bool>& models) const { return InModels(models, type()); }
  void wait(uint16_t ms) { link_.gDelay.Delay(ms); }
  void echoWait() {
    if (in(gProtocolTypeSets().echoWait)) wait(link_.settings.gEchoDelay);
  }
  void writeByte(uint8_t b) { link_.Form2.ComportWriteStr(std::span<const uint8_t>(&b, 1)); }
  bool fail(uint8_t code) {
    link_.gComError = code;
    link_.gComBusy = false;
    return false;
  }
  // Ends the transfer on the recorder's side and fails with `code`.
  bool abort(uint8_t code) {
    writeByte(kEndOfTransfer);
    return fail(code);
  }
  bool sendCommand();
  bool shortAnswer(int got);
  void keep(std::span<const uint8_t> bytes) { file_.Write(bytes); }
  using TextSetter = void (IDataStatus::*)(const std::string&);
  void progress(int64_t p);
  void sendCount(int64_t value, int64_t& shown, TextSetter set);
  void sendTime(int64_t ms, int64_t& shownSeconds, TextSetter set);
  void times();

  LinkSession& link_;
  TRetrievalStats& st_;
  const TRetrievalLimits& lim_;
  const TLayoutRecorder rec_;
  IDataStatus& status_;
  const uint8_t command_;
  const int64_t start_;
  TRawDataFile& file_;
  TPacketLayout layout_;
  int resends_ = 0;
  Clock::time_point began_;
  // What the window last got of the texts sent only on a change (-1: nothing yet).
  struct {
    int64_t resent = -1, errors = -1, totalSeconds = -1, elapsedSeconds = -1;
  } shown_;
};

bool TPacketRetrieval::TRun::sendCommand() {
  link_.gComError = ceOk;
  if (in(gProtocolTypeSets().commandWait)) wait(link_.settings.gCommandWait);
  writeByte(command_);
  link_.gComBusy = true;
  ByteString echo;
  if (link_.Form2.ComportReadStr(echo, 1) < 1)
    return fail(link_.gDelay.Canceled() ? ceEscActivation : ceTimeoutOnCommandEcho);
  if (echo[0] != command_) return fail(ceWrongCommandEcho);
  echoWait();
  writeByte(kAck);
  if (command_ == kCmdRetrieveFrom) {
    const auto address = ResumeAddress(start_);
    link_.Form2.ComportWriteStr(address);
  }
  return true;
}

// A short answer: ask again, unless the limits are passed or the user cancelled.
// Returns false when the transfer ends here.
bool TPacketRetrieval::TRun::shortAnswer(int got) {
  ++resends_;
  ++st_.gPacketErrors;
  if (got < 2) ++st_.gEmptyPackets;
  if (st_.gEmptyPackets > lim_.gMaxEmptyPackets || st_.gPacketErrors > lim_.gMaxPacketErrors ||
      resends_ > lim_.gMaxPacketResends) {
    echoWait();
    return abort(link_.gDelay.Canceled() ? ceEscActivation : ceReceiveError);
  }
  echoWait();
  writeByte(kRefuse);
  if (link_.gDelay.Canceled()) {
    if (in(kCancelWaitModels)) wait(link_.settings.gEchoDelay);
    return abort(ceEscActivation);
  }
  return true;
}

void TPacketRetrieval::TRun::times() {
  const int64_t elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began_).count();
  status_.SetRTime(MinutesSeconds(elapsedMs));
}

// The packet and byte counts change with every packet; the other texts go out only when they
// change, since each text sent is work for the window while the recorder waits.
void TPacketRetrieval::TRun::progress(int64_t p) {
  status_.SetRPacks(std::to_string(p));
  status_.SetRByte(std::to_string(st_.gBytesReceived));
  sendCount(st_.gResendTotal + resends_, shown_.resent, &IDataStatus::SetResent);
  sendCount(st_.gPacketErrors, shown_.errors, &IDataStatus::SetErrors);
  const int64_t elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began_).count();
  if (p == 1) {
    const int64_t minutes = std::llround(double(st_.gPacketCount) * 2.35) / 60;
    sendTime(minutes * 60000, shown_.totalSeconds, &IDataStatus::SetTTime);
  } else if (p > 1) {
    sendTime(std::llabs(elapsedMs / (p - 1) * (st_.gPacketCount + 1)), shown_.totalSeconds, &IDataStatus::SetTTime);
  }
  sendTime(elapsedMs, shown_.elapsedSeconds, &IDataStatus::SetRTime);
  status_.SetProgress(int(std::min<int64_t>(st_.gBytesReceived, INT32_MAX)));
}

void TPacketRetrieval::TRun::sendCount(int64_t value, int64_t& shown, TextSetter set) {
  if (value == shown) return;
  shown = value;
  (status_.*set)(std::to_string(value));
}

// Minutes and seconds: a time is sent again only when its whole seconds change.
void TPacketRetrieval::TRun::sendTime(int64_t ms, int64_t& shownSeconds, TextSetter set) {
  if (ms / 1000 == shownSeconds) return;
  shownSeconds = ms / 1000;
  (status_.*set)(MinutesSeconds(ms));
}

bool TPacketRetrieval::TRun::Run(int64_t byteCount) {
  link_.Form2.ClearBuffer();
  const bool usb = rec_.usb;
  const int t = TrailerLength(rec_);
  layout_ = ComputeLayout(rec_, byteCount);
  st_ = {};
  st_.gPacketCount = layout_.packetCount;
  status_.SetTPacks(std::to_string(layout_.packetCount));

  if (!sendCommand()) return false;

  link_.gDelay.Reset();
  began_ = Clock::now();
  TPacketNumbering numbering(rec_, layout_, start_);
  ByteString rx;
  std::vector<uint8_t> usbPacket;
  for (int64_t p = start_;; ++p) {
    const TPacketExpectation e = numbering.Expect(p);
    int u = int(e.wireLen);
    if (!usb && t == 3) ++u;

    int got;
    std::span<const uint8_t> answer;
    if (usb) {
      usbPacket.assign(std::size_t(u), 0);
      got = link_.Form2.USBReadData(usbPacket, u);
      answer = usbPacket;
    } else {
      rx.clear();
      got = link_.Form2.ComportReadStr(rx, u);
      answer = rx;
    }

    if (got < u) {
      --p;
      if (!shortAnswer(got)) return false;
    } else {
      TPacketVerdict verdict = usb ? TPacketVerdict::Good : CheckPacket(answer, t, numbering.expectedNumber());
      // Model 23 sends packet 128 with a check that cannot be trusted; it is
      // taken as it comes, and counted.
      if (verdict != TPacketVerdict::Good && SendsUncheckedPacket128(type()) && p == 128) {
        verdict = TPacketVerdict::Good;
        ++st_.gUncheckedPackets;
      }
      if (verdict == TPacketVerdict::Good) {
        const std::size_t c = e.skipFirst ? 1 : 0;
        numbering.Accepted();
        st_.gResendTotal += resends_;
        resends_ = 0;
        st_.gLastGoodPacket = p;
        if (p != layout_.packetCount) {
          const std::span<const uint8_t> data =
              usb ? answer.first(std::size_t(u)) : answer.subspan(c, std::size_t(u - t) - c);
          st_.gBytesReceived += usb ? got : got - t;
          if (link_.gDelay.Canceled()) {
            keep(data);
            echoWait();
            return abort(ceEscActivation);
          }
          if (in(kPacketAckWaitModels)) wait(link_.settings.gEchoDelay);
          // The acknowledge goes out before the packet is stored, so that the recorder sends
          // the next packet while this one goes to the file.
          writeByte(kAck);
          keep(data);
        } else {
          st_.gBytesReceived += layout_.lastLen;
          if (layout_.lastLen > c) keep(answer.subspan(c, layout_.lastLen - c));
          wait(link_.settings.gEchoDelay);
          writeByte(kEndOfTransfer);
        }
      } else {
        --p;
        if (++resends_ > lim_.gMaxPacketResends) {
          echoWait();
          return abort(ceReceiveCrcErrors);
        }
        echoWait();
        writeByte(kRefuse);
      }
    }
    progress(p);
    if (p + 1 > layout_.packetCount) {
      times();
      link_.gComBusy = false;
      return true;
    }
  }
}

bool TPacketRetrieval::RetrievePacketsToFile(int64_t byteCount, const std::filesystem::path& fileName,
                                             IDataStatus& status, uint8_t command, int64_t startPacket) {
  rec_.usb = link_.Form2.UsbActive();
  TRawDataFile file(fileName, startPacket != 1 ? TRawDataFile::Mode::Append : TRawDataFile::Mode::Rewrite);
  if (!file.ok()) {
    link_.gComError = ceFileCreation;
    return false;
  }
  TRun run(*this, status, command, startPacket, file);
  const bool ok = run.Run(byteCount);
  if (!file.Close() && ok) {
    link_.gComError = ceFileCreation;
    return false;
  }
  return ok;
}

bool TPacketRetrieval::DumpMemoryToFile(int64_t byteCount, const std::filesystem::path& fileName, IDataStatus& status) {
  link_.Form2.ClearBuffer();
  TRawDataFile file(fileName, TRawDataFile::Mode::Create);
  if (!file.ok()) {
    link_.gComError = ceFileCreation;
    return false;
  }
  link_.gComError = ceOk;
  stats.gBytesReceived = 0;
  auto fail = [&](uint8_t code) {
    file.Close();
    link_.gComBusy = false;
    link_.gComError = code;
    return false;
  };
  const bool chunked = limits.dumpFirstThreshold < byteCount;
  int64_t size = chunked ? limits.dumpChunk : byteCount;

  if (InModels(kDumpWaitModels, rec_.type)) link_.gDelay.Delay(link_.settings.gCommandWait);
  const uint8_t cmd = kCmdRetrieve;
  link_.Form2.ComportWriteStr(std::span<const uint8_t>(&cmd, 1));
  link_.gComBusy = true;
  ByteString rx;
  if (link_.Form2.ComportReadStr(rx, 1) < 1)
    return fail(link_.gDelay.Canceled() ? ceEscActivation : ceTimeoutOnCommandEcho);
  if (rx[0] != cmd) return fail(ceWrongCommandEcho);

  // The oldest recorders stream their memory with no way to resume and no check: a dump the
  // user stops keeps what came so far, and that part is converted like a whole one. The Cancel
  // button also stops the pending read, so the chunk it cut short is kept as well, and so is
  // the part of a chunk that came before the recorder fell silent.
  auto stoppedByUser = [&](int got) { return link_.gDelay.Canceled() && stats.gBytesReceived + got > 0; };
  auto keep = [&](int got) {
    file.Write(rx);
    stats.gBytesReceived += got;
    status.SetProgress(int(std::min<int64_t>(stats.gBytesReceived, INT32_MAX)));
  };

  rx.clear();
  int got = link_.Form2.ComportReadStr(rx, int(size));
  keep(got);
  if (got < size && !stoppedByUser(got))
    return fail(link_.gDelay.Canceled() ? ceEscActivation : got > 0 ? ceTimeoutOnData : ceTimeoutOnCommandEcho);

  while (got == size && stats.gBytesReceived < byteCount) {
    size = std::min<int64_t>(limits.dumpChunk, byteCount - stats.gBytesReceived);
    rx.clear();
    got = link_.Form2.ComportReadStr(rx, int(size));
    keep(got);
    if (got < size && !stoppedByUser(got)) return fail(link_.gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
    status.SetRByte(std::to_string(stats.gBytesReceived));
    if (link_.gDelay.Canceled()) break;
  }
  link_.gComBusy = false;
  const bool closed = file.Close();
  if (!closed) {
    link_.gComError = ceFileCreation;
    return false;
  }
  return true;
}

}  // namespace velmora
