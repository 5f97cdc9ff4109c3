#pragma once
// New firmware for the satellite tag through its boot loader: boot mode at 38400 Bd, flash
// erase, the firmware records sent one by one, the programmed records read back into a text
// file and compared with the firmware, boot mode left at the tag's own rate and the register
// image written back. Every failure is told in a box naming the phase; the link is back at the
// tag's own rate whenever the run ends.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

class LinkSession;

namespace bootloader {
inline constexpr std::uint8_t kRequestBootMode = 139;
inline constexpr std::uint8_t kBootConnection = 200;
inline constexpr std::uint8_t kEraseFlash = 206;
inline constexpr std::uint8_t kWriteRecords = 203;
inline constexpr std::uint8_t kReadRecords = 202;
inline constexpr std::uint8_t kLeaveBootMode = 205;
inline constexpr std::uint8_t kWriteRegisters = 8;
inline constexpr std::uint32_t kBootBaud = 38400;
inline constexpr int kEraseKeyLength = 85;
inline constexpr int kMaxSends = 10;
inline constexpr int kMaxReadBackRecords = 11500;
inline constexpr int kMaxReadBackErrors = 20;
}  // namespace bootloader

// The progress window's phases.
class BootLoaderView {
 public:
  enum class Value { FlashErase, HexToFlash, HxiToPc };
  virtual ~BootLoaderView() = default;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void SetValue(Value value, std::string_view text) = 0;
  // The run is over and the window goes. After a failed transfer it is not called: the window
  // stays up showing the record the run stopped at, and the next run takes it over.
  virtual void Close() = 0;
};

// How a firmware run ended. A failed transfer phase (records sent or read back, boot mode
// left) ends the run but lets the user go on to the next tag; a refused file, a failed erase
// and a failed register write stop the wizard.
enum class BootLoaderOutcome { Ended, PhaseFailed, Stopped };

class BootLoader {
 public:
  // `recorderType` is the tag's model, whose own line rate the link returns to.
  BootLoader(LinkSession& link, int recorderType);

  // Puts the tag in boot mode and opens the boot connection; false (told in a box) on failure.
  bool EnterBootMode();
  // Erases, programs `firmware`, reads it back into `readBack` and compares, leaves boot mode
  // and writes `registers` (the register image from register 1) with the settings command.
  BootLoaderOutcome LoadFirmware(const std::filesystem::path& firmware, const std::filesystem::path& readBack,
                    std::span<const std::uint8_t> registers, BootLoaderView& view);

 private:
  std::uint32_t ownBaud() const;
  void SetLineRate(std::uint32_t baud);
  bool Fail(std::string_view caption, std::string_view text);
  bool SendRecord(std::span<const std::uint8_t> record);
  bool ReadBack(const std::filesystem::path& readBack, std::vector<std::vector<std::uint8_t>>& records,
                BootLoaderView& view);

  LinkSession& link_;
  int type_;
};

}  // namespace velmora
