#pragma once
// The radio program of the satellite tag's radio chip, built from the firmware files in
// the program folder's Artic folder: the three memory files (hexadecimal pairs after an
// 8-character prefix on each line) and the release notes (version and checksum).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

inline constexpr std::size_t kArticBlockBytes = 256;
inline constexpr std::size_t kArticCrcBytes = 9;

// The memory files and the release notes, relative to the program folder.
struct ArticFiles {
  static std::filesystem::path Pmem(const std::filesystem::path& dir) { return dir / "Artic" / "p1.c.x.PMEM"; }
  static std::filesystem::path Xmem(const std::filesystem::path& dir) { return dir / "Artic" / "p1.c.x.XMEM"; }
  static std::filesystem::path Ymem(const std::filesystem::path& dir) { return dir / "Artic" / "p1.c.x.YMEM"; }
  static std::filesystem::path Notes(const std::filesystem::path& dir) { return dir / "Artic" / "Release_README.txt"; }
};

// One radio program as it goes to the tag.
struct ArticProgramImage {
  std::vector<std::uint8_t> header;   // 6 bytes: PMEM, XMEM, YMEM byte counts, low byte first
  std::vector<std::uint8_t> program;  // PMEM, XMEM, YMEM, zeros up to a multiple of 256
  std::vector<std::uint8_t> crc;      // 9 bytes from the release notes (empty without them)
  std::uint8_t majorVersion = 255, minorVersion = 255;
};

// The bytes of a memory file: from the 9th character of each line, pairs of hexadecimal
// digits (a pair that is not hexadecimal gives 0, an odd last digit is ignored). A file
// that cannot be opened gives no bytes.
std::vector<std::uint8_t> ReadArticFile(const std::filesystem::path& file);

// Version and checksum of the release notes. The versions start at 255; the first line's
// "_0v" number up to the line's last "_" gives major (n div 100) and minor (n mod 100).
// True when a "CRC checksum values:" line with three value lines after its two heading
// lines was found; crc then holds the three 24-bit values, most significant byte first.
// A missing file or a value that is not a number throws.
bool ReadArticReleaseNotes(const std::filesystem::path& file, std::vector<std::uint8_t>& crc,
                           std::uint8_t& majorVersion, std::uint8_t& minorVersion);

// The image from the three memory parts and the release notes' values.
ArticProgramImage BuildArticProgramImage(const std::vector<std::uint8_t>& pmem, const std::vector<std::uint8_t>& xmem,
                                         const std::vector<std::uint8_t>& ymem, std::vector<std::uint8_t> crc,
                                         std::uint8_t majorVersion, std::uint8_t minorVersion);

// The image as the files in `dir` give it, read leniently.
ArticProgramImage LoadArticProgramImage(const std::filesystem::path& dir);

// The image whose header a chip start writes into the tag: the memory files as strictly as
// for a flash write (the header must describe the program the flash holds), the release
// notes as read leniently (their checksum may be absent). Throws with the reason before
// anything is sent to the tag.
ArticProgramImage LoadArticStartImage(const std::filesystem::path& dir);

// The image for a flash write: every memory file present and not empty, every pair of
// every line hexadecimal, every part within 65,535 bytes, the release notes with a
// complete checksum block whose three values fit 24 bits. Anything else throws with the
// reason, before anything is sent to the tag.
ArticProgramImage LoadValidatedArticProgramImage(const std::filesystem::path& dir);

}  // namespace velmora
