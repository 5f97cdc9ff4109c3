#pragma once
// The register listings of the current recorder: its files are read with the
// program's own readers (which settle the layout of older firmware), its names
// follow the current model, firmware and variant flags.
#include <filesystem>
#include <string>
#include <vector>

#include "core/recorder_session.h"
#include "core/register_image.h"
#include "listings/register_listings.h"

namespace velmora {

class CurrentRecorderRegisterFiles : public RegisterFileSource {
 public:
  // The recorder's variant flags come from, and the files' layouts go to, `session`.
  explicit CurrentRecorderRegisterFiles(RecorderSession& session = ProgramSession()) : session_(session) {}

  bool ReadRegisters(const std::filesystem::path& file, RegisterImage& image) override;
  bool ReadRam(const std::filesystem::path& file, std::vector<uint8_t>& ram) override;
  NameContext Recorder() override;
  std::string NowText() override;

 private:
  RecorderSession& session_;
};

// The listing writer of the current recorder, one per caller.
class CurrentRecorderListings {
 public:
  explicit CurrentRecorderListings(RecorderSession& session = ProgramSession()) : files_(session) {}
  RegisterListingWriter& writer() { return writer_; }

 private:
  CurrentRecorderRegisterFiles files_;
  RegisterListingWriter writer_{files_};
};

// What the View items show of the register listings of a measurement: each
// listing that is missing is written first from its binary file when that exists.
struct ListingsToShow {
  std::vector<std::string> files;  // in showing order
};
// Writes the .MET, .MRT and .MDR of `base` that are missing while their binary file exists.
void WriteMissingListings(const std::string& base, RegisterListingWriter& writer);
// .MET, .MRT, .MDR and, when the comparison of its .MED with its .MDD (run anew, its
// count left in `session`) finds differences, .DMD of `base`.
ListingsToShow PrepareMeasurementListings(const std::string& base, RegisterListingWriter& writer,
                                          RecorderSession& session);

}  // namespace velmora
