/*
 * Starts the radio chip and builds the longer radio sequences out of the basic commands.
 * StartArtic is a strict chain in which each step relies on the one before, and its R1 and R2
 * forms differ only in the final check. Pauses go through WaitOrAbort, so a stop request leaves
 * these sequences as an exception, not as a false result.
 */
#include "devices/sat_tag_advanced.h"

#include <chrono>
#include <algorithm>

namespace velmora {

namespace {

constexpr std::uint8_t kChipReady = 0x55;
constexpr int kChipSettleMs = 1000;
constexpr std::uint16_t kStartLinePolls = 10;
constexpr std::uint8_t kIntRegisterR2Bit = 0x02;
constexpr std::uint16_t kDetectionPolls = 70;

}  // namespace

// A missing or damaged memory file would give a header of the wrong sizes, which would
// replace the sound one the tag holds: the start refuses it before it talks to the tag.
ArticProgramImage TPtHessalAdvanced::LoadArticProgramToBuffer() { return LoadArticStartImage(programFolder_); }

bool TPtHessalAdvanced::WriteArticProgramHeaderToLoggerAndVerify(std::span<const std::uint8_t> header) {
  if (!WriteArticProgramHeaderToLogger(header)) return false;
  std::vector<std::uint8_t> back(header.size());
  if (!ReadArticProgramHeaderFromLogger(back)) return false;
  // The four-iterator comparison also compares lengths, and the read resizes the vector to the
  // fixed header size, so a header of another length fails here.
  return std::equal(header.begin(), header.end(), back.begin(), back.end());
}

bool TPtHessalAdvanced::StartArtic(bool r1) {
  const ArticProgramImage image = LoadArticProgramToBuffer();
  if (!WriteArticProgramHeaderToLoggerAndVerify(image.header)) return false;
  if (!ArticChipPowerOn()) return false;
  WaitOrAbort(kChipSettleMs);
  if (Register1(0) != kChipReady) return false;
  if (!FlashArticProgramToArtic()) return false;
  WaitOrAbort(kChipSettleMs);
  if (Register1(0) != kChipReady) return false;
  if (!ClearArticInterruptLines() || !SWReset()) return false;
  WaitOrAbort(kChipSettleMs);
  // The first status byte must be 0x55 after power-on and after the program copy, but 0 after the
  // software reset.
  if (Register1(0) != 0) return false;
  if (!ReadIntLines(kStartLinePolls, true)) return false;
  // Without a checksum in the release notes there is nothing to compare: the start fails.
  if (r1) return CheckArticProgramCrc(image.crc);
  return ReadINTReg() && (RegisterINT(1) & kIntRegisterR2Bit) != 0;
}

bool TPtHessalAdvanced::StartArticR1() {
  return Step("StartArticR1", [this] { return StartArtic(true); });
}

bool TPtHessalAdvanced::StartArticR2() {
  return Step("StartArticR2", [this] { return StartArtic(false); });
}

// If the power-off fails, no start is attempted.
bool TPtHessalAdvanced::RestartArticChip() { return ArticChipPowerOff() && StartArticR1(); }

// A timeout of 10 gives at most ten polls with nine waits between them; 0 returns false without
// polling. A failed exchange uses up its poll and does not end the loop.
bool TPtHessalAdvanced::ReadIntLines(std::uint16_t timeout, bool readRegister) {
  return Step("ReadIntLines", [&] {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (int i = 0; i < timeout;) {
      if (ReadInterruptLines() && IsInterruptLineOn(1)) return true;
      if (readRegister) ReadINTReg();
      ++i;
      if (i < timeout) {
        // The polls stay on a one-second grid however long each exchange takes.
        const auto due = t0 + std::chrono::seconds(i);
        // A late poll gives a negative wait, which returns at once: if the first exchange takes
        // 1.3 s, the second poll follows immediately and the third is still due at 2 s.
        WaitOrAbort(int(std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
      }
    }
    return false;
  });
}

void TPtHessalAdvanced::DoSatelliteDetection() {
  bool detected = false;
  for (;;) {
    // Gives every round a point where a stop can take effect, even when the commands fail at once.
    WaitOrAbort(1);
    // The modes are set again only after a round without a detection; after a detection the next
    // round goes straight to clearing the lines.
    if (!detected && !(SetTransparentMode() && SetRxMode())) continue;
    detected = false;
    if (ClearArticInterruptLines() && SatelliteDetection() && ReadIntLines(kDetectionPolls, true)) detected = true;
  }
}

bool TPtHessalAdvanced::SetRxMode() {
  if (!ArticChipIdleMode()) return false;
  WaitOrAbort(100);
  if (!Argos3RxMode()) return false;
  WaitOrAbort(1);
  return true;
}

bool TPtHessalAdvanced::SetTxMode() {
  if (!ArticChipIdleMode()) return false;
  WaitOrAbort(100);
  if (!Argos3TxMode()) return false;
  WaitOrAbort(1);
  return true;
}

bool TPtHessalAdvanced::OnlineTakeMeasurement(TPtHessalPrimaryMeasurement& primary,
                                              TPtHessalSecondaryMeasurement& secondary) {
  // A false result can still leave primary filled, because the secondary reading comes after it.
  return TakePrimaryMeasurement(primary) && TakeSecondaryMeasurement(secondary);
}

}  // namespace velmora
