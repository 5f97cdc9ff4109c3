/*
 * Ties the listing writer to the recorder held in the session and decides which text listings of a
 * measurement are written and shown. Files are read by the current model's rules. Preparing
 * listings first fills in the missing ones, then compares the register pair, and the resulting
 * error count decides whether the comparison joins the list.
 */
#include "shell/register_listing_files.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/utc.h"
#include "link/info_report.h"
#include "shell/register_file_readers.h"

namespace velmora {

namespace fs = std::filesystem;

bool CurrentRecorderRegisterFiles::ReadRegisters(const fs::path& file, RegisterImage& image) {
  return ReadRegisterFile(file, CurrentLogger(session_).TypeNr(), image, session_);
}

bool CurrentRecorderRegisterFiles::ReadRam(const fs::path& file, std::vector<uint8_t>& ram) {
  // The state lives only for this call: a power-down marker found while listing does not reach the
  // session.
  RamDumpState state;
  return ReadRAMFile(file, CurrentLogger(session_).TypeNr(), CurrentLogger(session_).RecVersion(), ram, state);
}

NameContext CurrentRecorderRegisterFiles::Recorder() { return CurrentNameContext(session_); }

std::string CurrentRecorderRegisterFiles::NowText() {
  return FormatDateTime("ddddd tt", Now(), FormatSettings::FromUserLocale());
}

namespace {

bool ListingExists(const fs::path& file) {
  // With the error code, a path that cannot be queried counts as missing instead of throwing.
  std::error_code ec;
  return fs::exists(file, ec);
}

}  // namespace

void WriteMissingListings(const std::string& base, RegisterListingWriter& writer) {
  const auto with = [&](const char* ext) { return fs::path(base).replace_extension(ext); };
  // A listing already there is kept as it is, even when its binary file is newer.
  if (!ListingExists(with(".MET")) && ListingExists(with(".MED"))) writer.WriteMedListing(base);
  if (!ListingExists(with(".MRT")) && ListingExists(with(".MRD"))) writer.WriteMrdListing(base);
  if (!ListingExists(with(".MDR")) && ListingExists(with(".MDD"))) writer.WriteMddListing(base);
}

ListingsToShow PrepareMeasurementListings(const std::string& base, RegisterListingWriter& writer,
                                          RecorderSession& session) {
  const auto with = [&](const char* ext) { return fs::path(base).replace_extension(ext); };
  WriteMissingListings(base, writer);
  ListingsToShow show;
  // These three are named even when neither listing nor binary file exists.
  for (const char* ext : {".MET", ".MRT", ".MDR"}) show.files.push_back(with(ext).string());
  // The pair listed is compared every time: the count another recorder's connection or
  // another file's listing left behind would show this pair's comparison or hide it at random.
  writer.WriteMedMddComparison(base, session);
  // A .DMD left from an earlier comparison stays hidden when this one counts no errors.
  if (ListingExists(with(".DMD")) && session.gCompareErrors > 0) show.files.push_back(with(".DMD").string());
  return show;
}

}  // namespace velmora
