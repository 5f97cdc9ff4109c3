/*
 * Runs the tag's radio work: it uploads the chip's program, moves message buffers and builds the
 * transmit and receive sequences from the single commands of TPtHessalBasic. The sequences share a
 * pattern: set a mode, poll the interrupt lines, test a line in the stored status, read the
 * message and clear the lines for the next one. FRxBuffer and FTxBuffer carry the last buffers
 * read from the tag from one step to the next. Pauses go through WaitOrAbort, so Kill ends even
 * the endless loops, by TPtHessalAbort.
 */
#include "devices/sat_tag_radio.h"

#include <chrono>
#include <algorithm>
#include <fstream>

#include "core/checksum.h"

namespace velmora {

namespace {

constexpr std::uint8_t kRadioAckByte = 0x55;
constexpr std::uint8_t kResendByte = '3';
constexpr int kMaxBlockMismatches = 3;
constexpr int kUploadSettleMs = 500;
constexpr std::uint32_t kMinLengthBits = 56, kMaxLengthBits = 199;
constexpr int kSessionListenRounds = 240;
constexpr int kGoAheadRounds = 160;
constexpr int kAcknowledgementRounds = 240;
constexpr int kRoundMs = 250;
constexpr std::uint8_t kNoReadBit = 0x20;

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point t) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

// Gives nothing, rather than throwing, when the bytes cannot be a message, so a listening loop can
// simply carry on.
std::optional<TDownlinkMessage> TDownlinkMessage::Create(std::span<const std::uint8_t> d) {
  // Eight bytes stand before the data and two after it, so ten is the size of a message without
  // data.
  if (d.size() < 10) return std::nullopt;
  TDownlinkMessage m;
  m.FLength = std::uint32_t(d[0]) << 16 | std::uint32_t(d[1]) << 8 | d[2];
  if (m.FLength < kMinLengthBits || m.FLength > kMaxLengthBits) return std::nullopt;
  // The data bytes are the whole bytes of the length less 7: 56 bits give 0, 80 give 3 and 199
  // give 17. The lower limit checked above keeps the subtraction from wrapping.
  const std::size_t n = m.FLength / 8 - 7;
  if (8 + n + 2 > d.size()) return std::nullopt;
  // 28 bits, the last four from the high half of d[6]: 12 34 56 7A gives address 0x1234567, and
  // the low half, 0xA, goes to FSC.
  m.FAddress = std::uint32_t(d[3]) << 20 | std::uint32_t(d[4]) << 12 | std::uint32_t(d[5]) << 4 | d[6] >> 4;
  m.FSC = d[6] & 0x0F;
  m.FService = d[7];
  m.FData.assign(d.begin() + 8, d.begin() + 8 + std::ptrdiff_t(n));
  m.FFCS = std::uint16_t(d[8 + n] << 8 | d[9 + n]);
  return m;
}

bool TPtHessal::WriteArticProgramToLogger(std::span<const std::uint8_t> program) {
  return Step("WriteArticProgramToLogger", [&] {
    const std::size_t n = program.size();
    // The tag answers only after a full block, so a partial last block would never be confirmed;
    // it is refused before anything is sent.
    if (n % kArticBlockBytes != 0) return false;
    ClearInput();
    WriteByte(hessal::kWriteArticProgram);
    const auto echo = ReadBytes(1);
    if (echo.size() != 1 || echo[0] != hessal::kWriteArticProgram) return false;
    WriteByte(kRadioAckByte);
    std::size_t pos = 0;
    int mismatches = 0;
    while (pos < n) {
      WriteByte(program[pos++]);
      // Bytes go out one at a time, and the exchange below runs only when a block of 256 is
      // complete.
      if (pos % kArticBlockBytes != 0) continue;
      const auto tagCrc = ReadBytes(2);
      if (tagCrc.size() < 2) return false;
      // Drops whatever else has come in, so that the next byte read is the answer to this block's
      // acknowledgement.
      ClearInput();
      const std::uint16_t crc = Crc16Range(program, kArticBlockBytes, pos - kArticBlockBytes);
      // The tag sends its CRC low byte first.
      if (tagCrc[0] == (crc & 0xFF) && tagCrc[1] == (crc >> 8)) {
        mismatches = 0;
        WriteByte(kRadioAckByte);
        const auto ack = ReadBytes(1);
        if (ack.size() != 1 || ack[0] != kRadioAckByte) return false;
      } else {
        // Counts mismatches of one block in a row, as a good block resets the count; the third
        // gives up.
        if (++mismatches >= kMaxBlockMismatches) return false;
        // Steps back to the start of the block so the loop sends it again: a mismatch at 512
        // resumes at 256.
        pos -= kArticBlockBytes;
        WriteByte(kResendByte);
      }
    }
    WaitOrAbort(kUploadSettleMs);
    return true;
  });
}

bool TPtHessal::WriteArticProgramToLoggerAndVerify(std::span<const std::uint8_t> program) {
  if (!WriteArticProgramToLogger(program)) return false;
  std::vector<std::uint8_t> back(program.size());
  if (!ReadArticProgramFromLogger(back)) return false;
  // Compares the lengths too, so a dump that came back shorter or longer than the program fails.
  return std::equal(program.begin(), program.end(), back.begin(), back.end());
}

bool TPtHessal::EraseArticFlashMemory() {
  // Block 1 is left alone when erasing block 0 fails.
  return Step("EraseArticFlashMemory", [this] { return EraseFlashBlock(0) && EraseFlashBlock(1); });
}

bool TPtHessal::StoreArticProgramInPtHessal() {
  return Step("StoreArticProgramInPtHessal", [this] {
    // Throws before the flash is touched when a file is missing or damaged.
    const ArticProgramImage image = LoadValidatedArticProgramImage(programFolder());
    // The order matters: load and check, erase, then write and verify the header before the
    // program. A failure after this point leaves the store incomplete, and the whole sequence has
    // to be run again.
    if (!EraseArticFlashMemory()) return false;
    return WriteArticProgramHeaderToLoggerAndVerify(image.header) && WriteArticProgramToLoggerAndVerify(image.program);
  });
}

bool TPtHessal::LoadArticProgramToBuffer(std::vector<std::uint8_t>& program) {
  return Step("LoadArticProgramToBuffer", [&] {
    std::ifstream in(programFolder() / "ARTIC.APB");
    std::size_t i = 0;
    for (int v; in >> v; ++i) {
      // Grows by whole blocks, filled with zeros: the value at index 256 enlarges the buffer to
      // 512 bytes, so the size stays acceptable to the upload.
      if (i >= program.size()) program.resize((i / kArticBlockBytes + 1) * kArticBlockBytes, 0);
      program[i] = std::uint8_t(v);
    }
    return true;
  });
}

bool TPtHessal::ReadRxBuffer() {
  return Step("ReadRxBuffer", [this] {
    if (!ReadCommand(hessal::kReadRxBuffer, int(kRxBufferBytes))) return false;
    // The reply's data starts at the second byte of io(). It is copied only after a successful
    // exchange, so a failed read keeps the previous message.
    std::copy_n(io().begin() + 1, kRxBufferBytes, FRxBuffer.begin());
    return true;
  });
}

bool TPtHessal::TxPackageToPC() {
  return Step("TxPackageToPC", [this] {
    if (!ReadCommand(hessal::kTxPackageToPC, int(kTxBufferBytes))) return false;
    std::copy_n(io().begin() + 1, kTxBufferBytes, FTxBuffer.begin());
    return true;
  });
}

bool TPtHessal::TxPackageToPtHessal() {
  return Step("TxPackageToPtHessal", [this] { return WriteCommand(hessal::kTxPackageToPtHessal, FTxBuffer); });
}

bool TPtHessal::TransmitDataToArgos_helper() {
  return Step("TransmitDataToArgos_helper", [this] {
    const bool lineSeen = ReadIntLines(35, true);
    ReadINTReg();
    return lineSeen && IsInterruptLineOn(1);
  });
}

// The loop fails only when no message came in time: a message that came but could not be
// read is reported by the read itself, not as a time-out.
bool TPtHessal::ReceiveDataFromSatellite_loop(std::uint16_t delaySeconds) {
  return Step("ReceiveDataFromSatellite_loop", [&] {
    bool r = ReadIntLines(delaySeconds, false);
    ReadINTReg();
    WaitOrAbort(100);
    if (r && IsInterruptLineOn(1))
      ReadRxBuffer();
    else
      r = false;
    // Clearing does not change the result; the five-second pause follows only when the lines were
    // really cleared.
    if (ClearArticInterruptLines()) WaitOrAbort(5000);
    return r;
  });
}

bool TPtHessal::OpenSessionRequestToArgos3() {
  return Step("OpenSessionRequestToArgos3", [this] {
    if (!RestartArticChip()) return false;
    WaitOrAbort(1000);
    if (!SetTransparentMode()) return false;
    WaitOrAbort(1);
    if (!ReadArticRxFilterMode() || !SetTxMode() || !OpenSessionRequest()) return false;
    ReadINTReg();
    if (!TxPackageToPC()) return false;
    if (!ReadIntLines(20, false)) return false;
    ClearArticInterruptLines();
    if (!TxPackageToPC() || !ArticChipIdleMode()) return false;
    WaitOrAbort(1000);
    if (!WorkAround() || !SetRxMode() || !Argos3ContinuousRxMode() || !TxPackageToPC() || !ReadINTReg()) return false;
    // 240 rounds of 250 ms listen for at least 60 seconds. The loop does not stop at a message, so
    // true means that no command failed, not that a message came.
    for (int round = 0; round < kSessionListenRounds; ++round) {
      WaitOrAbort(kRoundMs);
      if (!ReadInterruptLines()) return false;
      if (IsInterruptLineOn(1)) {
        if (!ReadINTReg() || !ReadRxBuffer() || !ClearArticInterruptLines()) return false;
      } else if (IsInterruptLineOn(2)) {
        if (!ClearArticInterruptLines()) return false;
      }
    }
    return true;
  });
}

// Polls every 250 ms, so 160 rounds take at least 40 seconds. False means either a failed command
// or that the wanted message did not come in time.
bool TPtHessal::WaitForMessage(int rounds, bool (TDownlinkMessage::*wanted)() const) {
  for (int round = 1; round <= rounds; ++round) {
    WaitOrAbort(kRoundMs);
    if (!ReadInterruptLines()) return false;
    if (IsInterruptLineOn(1)) {
      if (!ReadINTReg() || !ReadRxBuffer() || !ClearArticInterruptLines()) return false;
      const auto message = TDownlinkMessage::Create(FRxBuffer);
      // A message that is unreadable, meant for another address or of another kind uses up its
      // round, and the wait goes on.
      if (message && message->IsForMe() && ((*message).*wanted)()) return true;
    } else if (IsInterruptLineOn(2)) {
      if (!ClearArticInterruptLines()) return false;
    }
  }
  return false;
}

bool TPtHessal::OpenSessionAndWaitGoAhead() {
  if (!SetTransparentMode()) return false;
  WaitOrAbort(1);
  // The lines are cleared before the request and again after the wait, so that a line left on from
  // an earlier step is not taken for the answer.
  if (!ReadArticRxFilterMode() || !SetTxMode() || !ClearArticInterruptLines() || !OpenSessionRequest() ||
      !ReadIntLines(20, true) || !ClearArticInterruptLines())
    return false;
  if (!SetRxMode() || !Argos3ContinuousRxMode() || !ReadINTReg()) return false;
  return WaitForMessage(kGoAheadRounds, &TDownlinkMessage::IsGoAhead);
}

bool TPtHessal::TransmitAndWaitAcknowledgement() {
  if (!SetTransparentMode()) return false;
  WaitOrAbort(1);
  if (!ReadArticRxFilterMode() || !SetTxMode() || !ClearArticInterruptLines() ||
      !SendStandardTxPackageToArticTxBuffer() || !TxPackageToPC() || !ReadIntLines(20, false) ||
      !ClearArticInterruptLines())
    return false;
  if (!SetRxMode() || !Argos3ContinuousRxMode() || !ReadINTReg()) return false;
  return WaitForMessage(kAcknowledgementRounds, &TDownlinkMessage::IsAcknowledgement);
}

// A failed session is simply started again. The short pause lets Kill take effect even when the
// session fails before its own first pause.
void TPtHessal::FunctionalTest4() {
  for (;;) {
    OpenSessionRequestToArgos3();
    WaitOrAbort(1);
  }
}

void TPtHessal::FunctionalTest4_5() {
  for (;;) {
    OpenSessionAndWaitGoAhead();
    WaitOrAbort(1);
  }
}

void TPtHessal::FunctionalTest5() {
  // The lambda never returns, so its bool result must be written out; it would otherwise be
  // deduced as void and not fit Step.
  Step("FunctionalTest5", [this]() -> bool {
    for (;;) {
      TransmitAndWaitAcknowledgement();
      WaitOrAbort(1000);
    }
  });
  for (;;) WaitOrAbort(1000);  // not reached: the loop above ends only by Kill
}

// Returns false only when the preparation fails. Once the loop runs, a failed step starts the
// round again, and only Kill ends it.
bool TPtHessal::TransmitPeriodically(bool argos3, std::uint32_t delayMs) {
  if (argos3) {
    if (!SetTxMode() || !ReadINTReg()) return false;
  } else {
    if (!Argos2TxMode()) return false;
    WaitOrAbort(100);
    if (!ReadINTReg()) return false;
  }
  WaitOrAbort(100);
  if (!TxPackageToArticTxBuffer()) return false;
  WaitOrAbort(100);
  if (!ReadINTReg()) return false;
  for (;;) {
    const auto start = Clock::now();
    // Gives Kill a point to act when clearing the lines fails round after round.
    WaitOrAbort(1);
    if (!ClearArticInterruptLines()) continue;
    WaitOrAbort(100);
    if (!ReadINTReg()) continue;
    WaitOrAbort(100);
    if (!ArticTransmitTxBufferAndSleep()) continue;
    TransmitDataToArgos_helper();
    TxPackageToPC();
    // The delay is a period counted from the start of the round: with 60,000 ms and 5,400 spent,
    // 54,600 remain. A round that overran gives 0 or less and the next starts at once.
    WaitOrAbort(int(delayMs) - MsSince(start));
  }
}

bool TPtHessal::TransmitDataToArgos2_(std::uint32_t delayMs) {
  return Step("TransmitDataToArgos2", [&] { return TransmitPeriodically(false, delayMs); });
}

bool TPtHessal::TransmitDataToArgos3_(std::uint32_t delayMs) {
  return Step("TransmitDataToArgos3", [&] { return TransmitPeriodically(true, delayMs); });
}

bool TPtHessal::ReceiveDataFromSatellite_(std::uint16_t delaySeconds) {
  return Step("ReceiveDataFromSatellite", [&] {
    if (!ClearArticInterruptLines()) return false;
    WaitOrAbort(100);
    if (!SetRxMode() || !SetTransparentMode()) return false;
    WaitOrAbort(100);
    if (!ReadArticRxFilterMode()) return false;
    WaitOrAbort(100);
    for (;;) {
      ReadINTReg();
      WaitOrAbort(100);
      if (!Set1MesRx()) continue;
      WaitOrAbort(100);
      ReadINTReg();
      WaitOrAbort(100);
      // The result is ignored, as a time-out only leads to the next round.
      ReceiveDataFromSatellite_loop(delaySeconds);
    }
  });
}

bool TPtHessal::LomarMode() {
  return Step("LomarMode", [this] {
    SetRxMode();
    if (!SetTransparentMode() || !ReadArticRxFilterMode() || !Argos3ContinuousRxMode()) return false;
    for (;;) {
      if (!ReadINTReg() || !ReadInterruptLines()) return false;
      if (IsInterruptLineOn(1)) {
        // Read again after the line was seen, so that the bit tested next is not older than the
        // interrupt.
        if (!ReadINTReg()) return false;
        // With the bit set the buffer is not read, but the lines are still cleared, or the same
        // interrupt would be met again in the next round.
        if (!(RegisterINT(1) & kNoReadBit) && !ReadRxBuffer()) return false;
        if (!ClearArticInterruptLines()) return false;
      }
      WaitOrAbort(kRoundMs);
    }
  });
}

// Takes the chip once through reception and back to idle, so the caller has to set its receive
// mode again afterwards. The last register read does not affect the result.
bool TPtHessal::WorkAround() {
  return Step("WorkAround", [this] {
    if (!SetRxMode() || !ReadINTReg() || !Set1MesRx()) return false;
    WaitOrAbort(1);
    if (!ReadINTReg()) return false;
    WaitOrAbort(2000);
    if (!ArticChipIdleMode()) return false;
    WaitOrAbort(1000);
    ReadINTReg();
    return true;
  });
}

}  // namespace velmora
