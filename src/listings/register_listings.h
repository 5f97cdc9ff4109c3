#pragma once
// Text listings of a recorder's binary register files, written beside them:
// .MED -> .MET, .MDD -> .MDR, .RDD -> .RDR (parameter memory) and .MRD -> .MRT
// (RAM dump), one line per register with its number, value and name; and the
// .DMD listing of the registers in which the .MED read at connection differs
// from the .MDD written at the start of the sequence.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/recorder_session.h"
#include "core/register_image.h"
#include "link/recorder_files.h"
#include "listings/register_names.h"

namespace velmora {

// Where the listings get their images, the recorder they belong to and the time.
class RegisterFileSource {
 public:
  virtual ~RegisterFileSource() = default;
  // Loads a parameter-memory file into `image` from register 1 (the image grows
  // to the file's length); false when the file cannot be read. Reading may settle
  // which register layout an older recorder uses.
  virtual bool ReadRegisters(const std::filesystem::path& file, RegisterImage& image) = 0;
  // Loads a RAM dump into `ram` from index 1; false when the file cannot be read.
  virtual bool ReadRam(const std::filesystem::path& file, std::vector<uint8_t>& ram) = 0;
  // The recorder as the names see it, asked after the read.
  virtual NameContext Recorder() = 0;
  // The local date and time as the .RDR header shows it.
  virtual std::string NowText() = 0;
};

class RegisterListingWriter final : public TRegisterListings {
 public:
  explicit RegisterListingWriter(RegisterFileSource& source) : source_(source) {}

  // Each takes any name of the recorder's files and replaces the extension.
  // False when the input cannot be read or the listing not written.
  bool WriteMedListing(const std::filesystem::path& fileName) override;
  bool WriteMrdListing(const std::filesystem::path& fileName) override;
  bool WriteMddListing(const std::filesystem::path& fileName);
  // atStart: written by the start of a sequence (its number and the start time);
  // otherwise the last known sequence number (when above 0) and the creation time.
  bool WriteRddListing(const std::filesystem::path& fileName, unsigned sequenceNumber, bool atStart);
  // Compares the .MED with the .MDD over the model's settings and calibration
  // registers and writes the .DMD when they differ; returns the number of
  // differing registers (0 when either file is missing; no .DMD then), which
  // it also keeps in `session`.
  uint16_t WriteMedMddComparison(const std::filesystem::path& fileName, RecorderSession& session);

 private:
  bool WriteParameterListing(const std::filesystem::path& fileName, const char* inputExt, const char* listingExt);

  RegisterFileSource& source_;
};

// One register line: three blanks, the number in 3 places, four blanks, the
// value in 3 places, four blanks, the name as stored.
std::string RegisterLine(std::size_t reg, unsigned value, const std::string& name);
// One difference line of the comparison: number, .MED value, .MDD value, name.
std::string DifferenceLine(std::size_t reg, unsigned medValue, unsigned mddValue, const std::string& name);

}  // namespace velmora
