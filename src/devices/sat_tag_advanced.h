#pragma once
// The satellite tag's radio chip started from the program in the tag's flash, the program
// header written and verified, and the interrupt-line polls the radio sequences build on.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "devices/sat_tag_basic.h"
#include "devices/sat_tag_firmware.h"

namespace velmora {

class TPtHessalAdvanced : public TPtHessalBasic {
 public:
  TPtHessalAdvanced(LinkSession& link, TLayoutRecorder layout, std::filesystem::path programFolder)
      : TPtHessalBasic(link, layout), programFolder_(std::move(programFolder)) {}

  const std::filesystem::path& programFolder() const { return programFolder_; }

  // The program image from the firmware files of the program folder; throws when a memory
  // file is missing or damaged.
  ArticProgramImage LoadArticProgramToBuffer();
  // Writes the header (code 101), reads it back (code 102) and compares.
  bool WriteArticProgramHeaderToLoggerAndVerify(std::span<const std::uint8_t> header);
  // Power on, copy the program from the flash into the chip, reset, wait for line 1; then
  // R1 compares the chip's checksum with the release notes', R2 checks the chip's register.
  bool StartArticR1();
  bool StartArticR2();
  bool RestartArticChip();
  // Polls line 1 once a second, up to `timeout` polls, on a one-second grid.
  bool ReadIntLines(std::uint16_t timeout, bool readRegister);
  // Endless: ends only by Kill.
  [[noreturn]] void DoSatelliteDetection();
  bool SetRxMode();
  bool SetTxMode();
  bool OnlineTakeMeasurement(TPtHessalPrimaryMeasurement& primary, TPtHessalSecondaryMeasurement& secondary);

 private:
  bool StartArtic(bool r1);
  std::filesystem::path programFolder_;
};

}  // namespace velmora
