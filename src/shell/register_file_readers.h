#pragma once
// Loading a recorder's register files into the register images. Loading also
// settles, from the file's length, which register layout an older recorder uses.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/date_time.h"
#include "core/logger_type.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// What the RAM-dump reader learns beside the bytes themselves.
struct RamDumpState {
  bool gPowerDownRegistered = false;          // the recorder registered a power-down
  std::array<uint8_t, 26> gRamHeaderBlock{};  // the satellite tag's RAM header
  bool extraMeasurementsCleared = false;      // the dump was missing: the report's extra measurements are void
};

// Reads the whole file into `image` from register 1, growing the image when the
// file is longer. A missing file gives false and leaves the image as it was.
// For the models with an older register layout the file length decides it.
bool ReadRegisterFile(const std::filesystem::path& file, TLoggerType type, RegisterImage& image,
                      RecorderSession& session = ProgramSession());

// The session's backup image and older-layout flags as they stand, put back when the keeper
// ends: a backup file read for a moment (to write it into a recorder) leaves the recorder the
// session holds converting as before.
class KeepBackupImage {
 public:
  explicit KeepBackupImage(RecorderSession& session);
  ~KeepBackupImage();
  KeepBackupImage(const KeepBackupImage&) = delete;
  KeepBackupImage& operator=(const KeepBackupImage&) = delete;

 private:
  RecorderSession& session_;
  RegisterImage image_;
  std::array<bool, 4> layoutFlags_{};
};

// The file's modification time, local time, as a date-time value.
std::optional<TDateTime> FileModificationTime(const std::filesystem::path& file);

// Loads a RAM dump (.MRD) into the I/O buffer from index 1 and reads the model's
// power-down marker from it when the dump is complete.
bool ReadRAMFile(const std::filesystem::path& file, TLoggerType type, uint8_t firmware, std::vector<uint8_t>& ioBuffer,
                 RamDumpState& state);

// Position (from 1) of the power-down marker in a RAM dump of the model.
std::size_t PowerDownMarkerByte(TLoggerType type, uint8_t firmware);

}  // namespace velmora
