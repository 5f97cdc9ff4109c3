#include "shell/register_listing_files.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/utc.h"
#include "link/info_report.h"
#include "shell/register_file_readers.h"

namespace velmora {

namespace fs = std::filesystem;

bool CurrentRecorderRegisterFiles::ReadRegisters(const fs::path& file, RegisterImage& image) {
  return ReadRegisterFile(file, CurrentLogger().TypeNr(), image);
}

bool CurrentRecorderRegisterFiles::ReadRam(const fs::path& file, std::vector<uint8_t>& ram) {
  RamDumpState state;
  return ReadRAMFile(file, CurrentLogger().TypeNr(), CurrentLogger().RecVersion(), ram, state);
}

NameContext CurrentRecorderRegisterFiles::Recorder() { return CurrentNameContext(); }

std::string CurrentRecorderRegisterFiles::NowText() {
  return FormatDateTime("ddddd tt", Now(), FormatSettings::FromUserLocale());
}

ListingsToShow PrepareMeasurementListings(const std::string& base, RegisterListingWriter& writer) {
  const auto with = [&](const char* ext) { return fs::path(base).replace_extension(ext); };
  std::error_code ec;
  const auto exists = [&](const fs::path& p) { return fs::exists(p, ec); };
  ListingsToShow show;
  if (!exists(with(".MET")) && exists(with(".MED"))) writer.WriteMedListing(base);
  show.files.push_back(with(".MET").string());
  if (!exists(with(".MRT")) && exists(with(".MRD"))) writer.WriteMrdListing(base);
  show.files.push_back(with(".MRT").string());
  if (!exists(with(".MDR")) && exists(with(".MDD"))) writer.WriteMddListing(base);
  show.files.push_back(with(".MDR").string());
  if (!exists(with(".DMD")) && exists(with(".MDD"))) writer.WriteMedMddComparison(base);
  if (exists(with(".DMD")) && gCompareErrors > 0) show.files.push_back(with(".DMD").string());
  return show;
}

}  // namespace velmora
