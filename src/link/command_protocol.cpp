// The byte exchanges of the recorder protocol: command, echo, acknowledge, data.
#include "core/checksum.h"
#include "link/link_session.h"

#include <algorithm>

namespace velmora {
namespace {

const ProtocolTypeSets& sets() { return gProtocolTypeSets(); }

constexpr std::uint8_t kCmdStartPcModeFirst = 2;  // command 2 of type 13 needs PC mode first
constexpr int kType13 = 13;
constexpr std::uint16_t kStatusPause = 1000;
// Twenty polls of 200 make slowEcho commands wait up to 4000 for one echo, besides the time spent
// in the reads.
constexpr int kSlowEchoPolls = 20;
constexpr std::uint16_t kSlowEchoPause = 200;
constexpr std::size_t kUploadBlock = 256;

}  // namespace

LinkSession::LinkSession() = default;

void LinkSession::write(std::span<const std::uint8_t> bytes) { Form2.ComportWriteStr(bytes); }

void LinkSession::writeByte(std::uint8_t b) { write(std::span<const std::uint8_t>(&b, 1)); }

int LinkSession::read(ByteString& into, int count) { return Form2.ComportReadStr(into, count); }

// A read that came back short: cancelled, some bytes, or none.
std::uint8_t LinkSession::shortReadCode(int got) const {
  // Cancellation is asked first, otherwise a read cut short by the user would be reported as a
  // time-out.
  if (gDelay.Canceled()) return ceEscActivation;
  return got > 0 ? ceTimeoutOnData : ceTimeoutOnCommandEcho;
}

bool LinkSession::fail(std::uint8_t code) {
  gComError = code;
  return false;
}

void LinkSession::begin() {
  // Bytes left over from an earlier exchange would be taken for the next echo.
  Form2.ClearBuffer();
  gComError = ceOk;
}

bool LinkSession::readEcho(std::uint8_t Cmd) {
  ByteString echo;
  if (read(echo, 1) < 1) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnCommandEcho);
  if (echo[0] != Cmd) return fail(ceWrongCommandEcho);
  return true;
}

void LinkSession::DelayAfterAck() {
  const auto baud = settings.gBaudRate;
  // A range rather than one value, so 4800 and a trimmed 5000 both wait 2; 2400 and 19200 wait 4.
  wait(baud == 9600 ? 1 : (baud >= 4500 && baud <= 5100) ? 2 : 4);
}

void LinkSession::CleargIoBuffer(int N) {
  // Replies start at slot 1, so N of 4 clears slots 0 to 4; the clamp keeps a large N inside the
  // buffer.
  std::fill_n(gIoBuffer.begin(), std::min<std::size_t>(static_cast<std::size_t>(N) + 1, gIoBuffer.size()), 0);
}

// Common body of the three SendCommand forms: echo, acknowledge, optional sub-command, then N
// answer bytes into gIoBuffer from slot 1, which must therefore have room for N + 1. Sub is a
// pointer so that 0 stays usable as a sub-command. Force applies the waits whatever the current
// type, which suits a recorder whose model is not known yet.
bool LinkSession::sendCommandCore(std::uint8_t Cmd, int N, const std::uint8_t* Sub, std::span<const std::uint8_t> Text,
                                  std::uint16_t AfterAckDelay, bool Force) {
  begin();
  const bool echoWait = Force || InSet(sets().echoWait, type());
  if (Force || InSet(sets().commandWait, type())) wait(settings.gCommandWait);
  const bool pcModeFirst = !Sub && Cmd == kCmdStartPcModeFirst && type() == kType13;
  if (pcModeFirst) {
    // The result is left unchecked: command 2 goes out either way and its own echo decides.
    SendCommandNoAck(kCmdPcMode, 1);
    wait(settings.gCommandWait);
    // What PC mode left on the line goes before the command, not after it: a discard after the
    // write would throw away an echo that came back while this thread was held up.
    Form2.ClearBuffer();
  }
  writeByte(Cmd);
  if (echoWait) wait(settings.gEchoDelay);
  if (!readEcho(Cmd)) return false;
  if (echoWait) wait(settings.gEchoDelay);
  writeByte(kAck);
  if (Force || portPowered(type())) DelayAfterAck();
  if (Sub) {
    writeByte(*Sub);
    if (!Text.empty()) write(Text);
  }
  if (AfterAckDelay != 0) wait(AfterAckDelay, true);
  if (N <= 0) return true;
  ByteString answer;
  const int got = read(answer, N);
  // A short answer is not copied, so gIoBuffer still holds what the previous exchange left.
  if (got < N) return fail(shortReadCode(got));
  std::copy(answer.begin(), answer.end(), gIoBuffer.begin() + 1);
  return true;
}

bool LinkSession::SendCommand(std::uint8_t Cmd, int N, std::uint16_t AfterAckDelay, bool Force) {
  return sendCommandCore(Cmd, N, nullptr, {}, AfterAckDelay, Force);
}

bool LinkSession::SendCommandSub(std::uint8_t Cmd, int N, std::uint8_t Sub, std::uint16_t AfterAckDelay, bool Force) {
  return sendCommandCore(Cmd, N, &Sub, {}, AfterAckDelay, Force);
}

bool LinkSession::SendCommandSubText(std::uint8_t Cmd, int N, std::uint8_t Sub, std::span<const std::uint8_t> Text,
                                     std::uint16_t AfterAckDelay, bool Force) {
  return sendCommandCore(Cmd, N, &Sub, Text, AfterAckDelay, Force);
}

bool LinkSession::SendCommandNoAck(std::uint8_t Cmd, int N) {
  begin();
  if (InSet(sets().noAckWait, type())) wait(settings.gCommandWait);
  writeByte(Cmd);
  ByteString answer;
  // Echo and data arrive in one read: for N of 4 that is five bytes, the echo in answer[0] and the
  // data moved to slots 1 to 4.
  const int got = read(answer, N + 1);
  if (got < N + 1) return fail(shortReadCode(got));
  if (answer[0] != Cmd) return fail(ceWrongCommandEcho);
  std::copy(answer.begin() + 1, answer.end(), gIoBuffer.begin() + 1);
  return true;
}

bool LinkSession::SendCommandGetStatus(std::uint8_t Cmd) {
  begin();
  if (InSet(sets().commandWait, type())) wait(settings.gCommandWait);
  writeByte(Cmd);
  ByteString answer;
  const int got = read(answer, 2);
  if (got < 2) return fail(shortReadCode(got));
  if (answer[0] != Cmd) return fail(ceWrongCommandEcho);
  // Stored before it is judged, so the caller can look at the status byte after a failure too.
  gIoBuffer[1] = answer[1];
  if (answer[1] == kAck) return true;
  return fail(answer[1] == kRefuse ? ceRecorderRefused : ceWrongData);
}

bool LinkSession::readAckStatus() {
  ByteString status;
  if (read(status, 1) < 1) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnCommandEcho);
  gIoBuffer[1] = status[0];
  if (status[0] == kAck) return true;
  return fail(status[0] == kRefuse ? ceRecorderRefused : ceWrongData);
}

bool LinkSession::SendCommandAckStatus(std::uint8_t Cmd) {
  // The pause precedes begin, so bytes that arrive during it are discarded with the rest of the
  // old input.
  wait(kStatusPause);
  begin();
  const bool echoWait = InSet(sets().echoWait, type());
  if (InSet(sets().commandWait, type())) wait(settings.gCommandWait);
  writeByte(Cmd);
  if (!readEcho(Cmd)) return false;
  if (echoWait) wait(settings.gEchoDelay);
  writeByte(kAck);
  if (portPowered(type())) DelayAfterAck();
  if (echoWait) wait(2 * settings.gEchoDelay);
  return readAckStatus();
}

// True means that the echo came and the acknowledge went out; nothing is read back after that.
bool LinkSession::SendCommandAck(std::uint8_t Cmd) {
  wait(kStatusPause);
  begin();
  if (InSet(sets().commandWait, type())) wait(settings.gCommandWait);
  writeByte(Cmd);
  if (!readEcho(Cmd)) return false;
  if (InSet(sets().echoWait, type())) wait(settings.gEchoDelay);
  writeByte(kAck);
  if (portPowered(type())) DelayAfterAck();
  return true;
}

// Sends slots 1 to N of gIoBuffer, which the caller fills beforehand, and reads EchoLen bytes
// after each. With EchoLen 2 both must equal the byte sent. A missing echo ends the write at once.
bool LinkSession::SendCommandEchoedData(std::uint8_t Cmd, int N, int EchoLen, bool SendAck) {
  begin();
  if (InSet(sets().commandWait, type())) wait(settings.gCommandWait);
  writeByte(Cmd);
  if (!readEcho(Cmd)) return false;
  if (SendAck) {
    if (InSet(sets().echoWait, type())) wait(settings.gEchoDelay);
    writeByte(kAck);
    if (portPowered(type())) DelayAfterAck();
  }
  bool ok = true;
  for (int i = 1; i <= N; ++i) {
    if (InSet(sets().commandWait, type()))
      wait(settings.gByteDelay);
    else if (InSet(sets().cableFamilyNo28, type()))
      wait(1);
    const std::uint8_t sent = gIoBuffer[static_cast<std::size_t>(i)];
    writeByte(sent);
    ByteString echo;
    const int got = read(echo, EchoLen);
    if (got < EchoLen) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
    // A wrong echo fails the write, but the remaining bytes still go out.
    if (echo[0] != sent || (EchoLen == 2 && echo[1] != sent)) {
      gComError = ceWrongData;
      ok = false;
    }
  }
  return ok;
}

// Command 41 on type 25 is slow only above version 5, unless the type is in endByte41 as well.
bool LinkSession::slowEcho(std::uint8_t Cmd) const {
  const int t = type();
  if ((Cmd == 18 || Cmd == 20) && InSet(sets().cableFamily, t)) return true;
  if (Cmd == 41 && t == 25 && recorder.RecVersion > 5) return true;
  return Cmd == 41 && InSet(sets().endByte41, t);
}

// Each byte of gIoBuffer from slot 1 goes through its own exchange: byte, echo, acknowledge and,
// in Mode 2, a second copy from the recorder after the acknowledge.
bool LinkSession::SendCommandAckedData(std::uint8_t Cmd, int N, int Mode) {
  // Models that are not port-powered always check the echoes; the user's
  // choices are restored when the write ends.
  struct RestoreEchoOptions {
    LinkSettings& s;
    bool snms = s.gCheckDataEchoSnms, update = s.gCheckDataEchoUpdate;
    ~RestoreEchoOptions() {
      s.gCheckDataEchoSnms = snms;
      s.gCheckDataEchoUpdate = update;
    }
  } restore{settings};
  bool checkEcho = settings.gCheckDataEchoSnms;
  bool checkReadBack = settings.gCheckDataEchoUpdate;
  const int t = type();
  // Port-powered models follow the user's two options; for the others both checks are on, except
  // in the cable family, where both are off.
  if (!portPowered(t)) checkEcho = checkReadBack = !InSet(sets().cableFamily, t);
  settings.gCheckDataEchoSnms = checkEcho;
  settings.gCheckDataEchoUpdate = checkReadBack;

  const bool cable = InSet(sets().cableFamily, t);
  const bool echoWait = InSet(sets().echoWait, t);
  begin();
  if (InSet(sets().commandWait, t)) wait(settings.gCommandWait);
  writeByte(Cmd);
  if (t == 39) wait(1);
  if (!readEcho(Cmd)) return false;
  if (echoWait) wait(settings.gEchoDelay);
  writeByte(kAck);
  DelayAfterAck();
  if (N <= 0) return true;
  if (echoWait)
    wait(settings.gEchoDelay);
  else if (cable)
    wait(1);

  const bool slow = slowEcho(Cmd);
  for (int i = 1; i <= N; ++i) {
    if (InSet(sets().byteWait, t))
      wait(settings.gByteDelay);
    else if (InSet(sets().heartAck, t) || cable)
      wait(1);
    const std::uint8_t sent = gIoBuffer[static_cast<std::size_t>(i)];
    writeByte(sent);
    ByteString echo;
    int got = 0;
    if (slow) {
      for (int poll = 0; poll < kSlowEchoPolls && got == 0; ++poll) {
        wait(kSlowEchoPause);
        got = read(echo, 1);
      }
    } else {
      got = read(echo, 1);
    }
    // Without the check the echo has still been read, which keeps it from being taken for the next
    // one; a missing echo then passes.
    if (checkEcho) {
      if (got < 1) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
      if (echo[0] != sent) {
        if (InSet(sets().mismatchWait, t)) wait(1);
        gComError = ceWrongData;
        // Sent in place of the acknowledge, so the transfer stops at the wrong byte.
        writeByte(kEndOfTransfer);
        return false;
      }
      if (InSet(sets().echoCheck, t))
        wait(settings.gEchoDelay);
      else if (InSet(sets().heartAck, t) || cable)
        wait(1);
      // A slow transfer closes with the end mark on its last byte; the bytes before it get the
      // plain acknowledge.
      writeByte(slow && i == N ? kEndOfTransfer : kAck);
    } else {
      if (echoWait)
        wait(settings.gEchoDelay);
      else if (cable)
        wait(1);
      writeByte(kAck);
    }
    if (Mode == 2) {
      ByteString readBack;
      // Read even when unchecked, so that the copy does not stand in front of the next byte's
      // echo.
      const int back = read(readBack, 1);
      if (checkReadBack) {
        if (back < 1) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
        if (readBack[0] != sent) return fail(ceWrongData);
      }
    }
  }
  return true;
}

// Leaves gComError alone and does not drain the input first, unlike the SendCommand functions.
bool LinkSession::CommandHandshake(std::uint8_t Cmd) {
  writeByte(Cmd);
  ByteString echo;
  if (read(echo, 1) < 1 || echo[0] != Cmd) return false;
  writeByte(kAck);
  return true;
}

bool LinkSession::SendDataBlocks(std::uint8_t Cmd, std::span<const std::uint8_t> Data) {
  begin();
  // Every failure leaves a code, so that a caller that shows gComError never
  // reports a failed upload as "OK".
  writeByte(Cmd);
  if (!readEcho(Cmd)) return false;
  writeByte(kAck);
  const auto count = static_cast<std::uint32_t>(Data.size());
  // The length goes low byte first: 600 is 0x0258 and is sent as 58 02 00 00.
  for (int shift = 0; shift < 32; shift += 8) writeByte(static_cast<std::uint8_t>(count >> shift));
  for (std::size_t i = 0; i < Data.size(); ++i) {
    writeByte(Data[i]);
    // Just full blocks are checked: 600 bytes give two checksum exchanges, at i = 255 and i = 511,
    // and the last 88 go without one.
    if (i % kUploadBlock != kUploadBlock - 1) continue;
    ByteString crc;
    const int got = read(crc, 2);
    if (got < 2) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
    const std::uint16_t theirs = static_cast<std::uint16_t>(crc[0] | (crc[1] << 8));
    if (theirs != Crc16Range(Data, kUploadBlock, i + 1 - kUploadBlock)) return fail(ceWrongData);
    writeByte(kAck);
    ByteString ack;
    if (read(ack, 1) < 1) return fail(gDelay.Canceled() ? ceEscActivation : ceTimeoutOnData);
    if (ack[0] != kAck) return fail(ceWrongData);
  }
  writeByte(kEndOfTransfer);
  return true;
}

// SendCommand is evaluated first, so slot 1 is tested only when a fresh answer filled it.
bool LinkSession::CommandAnswersAck(std::uint8_t Cmd) { return SendCommand(Cmd, 1, 0, false) && gIoBuffer[1] == kAck; }

}  // namespace velmora
