/*
 * Names, writes, reads and checks the binary register files. The four saves all go through
 * WriteRegisterFile; those for .MED and .MRD also ask for a listing and keep a first copy. The
 * checks work on images in memory, comparing them with a stored checksum or with a second image.
 */
#include "link/recorder_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/checksum.h"
#include "core/model_table.h"

namespace velmora {

namespace fs = std::filesystem;

fs::path RecorderFileBase(const fs::path& dataDir, const std::string& recorderName) { return dataDir / recorderName; }

fs::path SequenceFileBase(const fs::path& dataDir, unsigned sequenceNr, const std::string& recorderName) {
  // No separator is put between them: sequence 12 of recorder "AB" gives "12AB".
  return dataDir / (std::to_string(sequenceNr) + recorderName);
}

fs::path WithExtension(const fs::path& base, const std::string& ext) {
  fs::path p = base;
  // Appends instead of replacing an extension, so a recorder name with a dot stays whole: "12A.B"
  // becomes "12A.B.RID".
  p += ext;
  return p;
}

fs::path XPrefixed(const fs::path& file) { return file.parent_path() / ("x" + file.filename().string()); }

// Written beside the file and renamed over it: a failed write leaves the earlier file whole.
bool WriteRegisterFile(const fs::path& file, std::span<const uint8_t> registers) {
  fs::path temporary = file;
  temporary += ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(registers.data(), 1, registers.size(), f) == registers.size();
  // fclose writes out what is still buffered, so a full disk may show only here. Both results must
  // be good before the earlier file is replaced.
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (written && closed) fs::rename(temporary, file, ec);
  if (!written || !closed || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::vector<uint8_t> ReadRegisterFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SaveRidFile(const fs::path& recorderBase, std::span<const uint8_t> registers) {
  return WriteRegisterFile(WithExtension(recorderBase, ".RID"), registers);
}

bool SaveMidFile(const fs::path& sequenceBase, std::span<const uint8_t> registers) {
  return WriteRegisterFile(WithExtension(sequenceBase, ".MID"), registers);
}

namespace {

// The plain file with its listing, then the first-ever copy of this
// sequence's file, kept untouched by later saves. The save is the plain
// file's: a copy that cannot be made leaves it standing.
template <typename Listing>
bool SaveWithFirstCopy(const fs::path& file, std::span<const uint8_t> bytes, Listing listing) {
  if (!WriteRegisterFile(file, bytes)) return false;
  listing(file);
  const fs::path first = XPrefixed(file);
  std::error_code ec;
  // When exists reports an error, it is unknown whether a first copy is there, so none is written;
  // it might overwrite the one to be kept.
  if (!fs::exists(first, ec) && !ec && WriteRegisterFile(first, bytes)) listing(first);
  return true;
}

}  // namespace

bool SaveMedFile(const fs::path& sequenceBase, std::span<const uint8_t> registers, TRegisterListings& listings) {
  return SaveWithFirstCopy(WithExtension(sequenceBase, ".MED"), registers,
                           [&](const fs::path& f) { listings.WriteMedListing(f); });
}

bool SaveMrdFile(const fs::path& sequenceBase, std::span<const uint8_t> ram, TRegisterListings& listings) {
  return SaveWithFirstCopy(WithExtension(sequenceBase, ".MRD"), ram,
                           [&](const fs::path& f) { listings.WriteMrdListing(f); });
}

bool StoredCrcEquals(std::span<const uint8_t> image, std::size_t crca, uint16_t crc) {
  // Element 0 is unused, so 0 is no valid position, and both bytes must lie inside: an image of 46
  // elements allows crca up to 44.
  if (crca == 0 || crca + 1 >= image.size()) return false;
  // Low byte first: 0x1234 is stored as 0x34 at crca and 0x12 at crca + 1.
  return image[crca] == (crc & 0xFF) && image[crca + 1] == (crc >> 8);
}

bool RidCrcOk(const RegisterImage& image, std::size_t lastRegister, TLoggerType type, const RecorderSession& session) {
  const std::size_t crca = gTypeTable[type].CRCA;
  // The second checksum byte must also be within lastRegister: with CRCA 44, a lastRegister of 44
  // fails and 45 passes.
  if (lastRegister > image.highest() || crca + 1 > lastRegister) return false;
  try {
    return SettingsImageCrc(image, type, session) == StoredImageCrc(image, crca);
  } catch (const std::out_of_range&) {
    return false;  // an image too short for its model cannot pass
  }
}

bool SettingsMatchReadBack(const RegisterImage& settings, const RegisterImage& readBack, std::size_t count) {
  if (count == 0) return true;
  // The loop ends at count, so each image is first asked for that highest register; a short image
  // is a mismatch, not an error.
  if (!settings.contains(count) || !readBack.contains(count)) return false;
  for (std::size_t r = 1; r <= count; ++r)
    if (settings[r] != readBack[r]) return false;
  return true;
}

}  // namespace velmora
