#pragma once
// The binary register files of a recorder (.RID) and of a measurement
// sequence (.MID, .MED, .MRD): registers 1..N of an image, one byte each.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/recorder_session.h"
#include "core/logger_type.h"
#include "core/register_image.h"

namespace velmora {

// Text listings written beside some register files; provided by the register
// listings, which sit above the link.
class TRegisterListings {
 public:
  virtual ~TRegisterListings() = default;
  // Each takes the register file's name and replaces the extension itself.
  virtual bool WriteMedListing(const std::filesystem::path& fileName) = 0;
  virtual bool WriteMrdListing(const std::filesystem::path& fileName) = 0;
};

// Writes no listings.
class TNoRegisterListings final : public TRegisterListings {
 public:
  bool WriteMedListing(const std::filesystem::path&) override { return true; }
  bool WriteMrdListing(const std::filesystem::path&) override { return true; }
};

// gRecorderFileBase: the data folder and the recorder's name.
std::filesystem::path RecorderFileBase(const std::filesystem::path& dataDir, const std::string& recorderName);
// gSequenceFileBase: the data folder, the sequence number in decimal and the
// recorder's name.
std::filesystem::path SequenceFileBase(const std::filesystem::path& dataDir, unsigned sequenceNr,
                                       const std::string& recorderName);
// A base name with an extension such as ".RID" appended.
std::filesystem::path WithExtension(const std::filesystem::path& base, const std::string& ext);
// The same file name with "x" in front, in the same folder.
std::filesystem::path XPrefixed(const std::filesystem::path& file);

// True when every byte was written (an existing file is replaced).
bool WriteRegisterFile(const std::filesystem::path& file, std::span<const uint8_t> registers);
// Registers 1..N as stored; throws std::runtime_error when the file cannot be read.
std::vector<uint8_t> ReadRegisterFile(const std::filesystem::path& file);

// The saves; `registers` are registers 1..register count of the image.
bool SaveRidFile(const std::filesystem::path& recorderBase, std::span<const uint8_t> registers);
bool SaveMidFile(const std::filesystem::path& sequenceBase, std::span<const uint8_t> registers);
// Also writes the listing, and once per sequence an "x"-prefixed copy with its
// listing. False only when the plain file could not be written.
bool SaveMedFile(const std::filesystem::path& sequenceBase, std::span<const uint8_t> registers,
                 TRegisterListings& listings);
// `ram` is the model's MaxRam bytes of the RAM dump.
bool SaveMrdFile(const std::filesystem::path& sequenceBase, std::span<const uint8_t> ram, TRegisterListings& listings);

// The 16-bit settings checksum stored little-endian at registers crca and
// crca + 1 of an image indexed from 1 (element 0 unused).
bool StoredCrcEquals(std::span<const uint8_t> image, std::size_t crca, uint16_t crc);

// The checksum test of a register image read back from the recorder: the
// settings checksum over the image equals the one stored at the model's CRCA.
// lastRegister is the image's last register number.
bool RidCrcOk(const RegisterImage& image, std::size_t lastRegister, TLoggerType type,
              const RecorderSession& session = ProgramSession());

// Compares registers 1..count of the settings image and the image read back; true for count 0.
bool SettingsMatchReadBack(const RegisterImage& settings, const RegisterImage& readBack, std::size_t count);

}  // namespace velmora
