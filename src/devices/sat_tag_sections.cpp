/*
 * Fetches one section of the tag's memory into files named after the target. Earlier files of the
 * same section are moved aside first, then the reader for that section, or the driver itself for
 * the log, does the transfer, its length taken from the RAM header. A partial read takes the same
 * path with a changed length in a copy of the header. Failure to move files throws, while the
 * result of the read is returned.
 */
#include "devices/sat_tag_sections.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/file_backups.h"
#include "devices/sat_tag_basic.h"

namespace velmora {

namespace {

struct SectionRow {
  TagSection section;
  std::string_view extension;
  const TagBuffer* buffer;  // where its length stands in the RAM header (none for the log)
  std::uint32_t partBytes;  // the length of a part read (0: none)
  // A further set written beside the section's own from the same bytes, moved aside with it.
  std::string_view alsoWritten = {};
};

// The one place that ties a section to its extension, header field and part length; a new section
// needs a row here and a case in RetrieveSatTagSection.
constexpr SectionRow kSections[] = {
    {TagSection::Bulk, "BUT", &kTagBulkBuffer, 10240},
    {TagSection::Convert, "COT", &kTagConvertBuffer, 40960, "COT.DAB"},
    {TagSection::CTilt, "CTT", &kTagSurfaceBuffer, 0},
    {TagSection::Light, "LIT", &kTagLightBuffer, 1024},
    {TagSection::Log, "LOG", nullptr, 0},
    {TagSection::Statistics, "STT", &kTagStatBuffer, 1024},
};

const SectionRow& SectionRowOf(TagSection s) {
  for (const SectionRow& r : kSections)
    if (r.section == s) return r;
  throw std::invalid_argument("Unknown section of the satellite tag");
}

void MoveEarlierFiles(const TagSectionTarget& t, std::string_view extension, std::string_view alsoWritten = {}) {
  const std::string ext = "." + std::string(extension);
  // All members go into one call, so a section's data file, its ".DAD" and any further set are
  // renamed together.
  std::vector<std::string> members{ext, ext + ".DAD"};
  if (!alsoWritten.empty()) members.push_back("." + std::string(alsoWritten));
  if (!RenamePreviousFilesToTheNextNumber(t.dataFileName.parent_path(), t.dataFileName.filename().string(), t.sequence,
                                          members))
    throw std::runtime_error("The earlier " + std::string(extension) + " files of " + t.dataFileName.string() +
                             " could not be moved aside");
}

}  // namespace

std::string_view TagSectionExtension(TagSection section) { return SectionRowOf(section).extension; }

std::int64_t TagLogByteCount(const TagRamHeader& header) {
  // The header's first two bytes, low byte first, count log records; from the full mark upwards
  // the greatest length is taken instead of the product.
  const std::uint16_t count = std::uint16_t(header[0] | header[1] << 8);
  return count >= kTagLogFullCount ? kTagLogMaxBytes : kTagLogRecordBytes * count;
}

bool RetrieveSatTagSection(TPtHessalBasic& driver, const TagRamHeader& header, const TagDataSets& sets,
                           TagSection section, const TagSectionTarget& target) {
  const std::string_view ext = TagSectionExtension(section);
  // Must come before the read, which writes under the same names; if it throws, nothing has been
  // asked of the tag.
  MoveEarlierFiles(target, ext, SectionRowOf(section).alsoWritten);
  // Statistics have a second set of files under their own extension, moved in a separate call.
  if (section == TagSection::Statistics) MoveEarlierFiles(target, "STB");
  std::filesystem::path file = target.dataFileName;
  file.replace_extension("." + std::string(ext));
  TPtHessalBufferReader reader(driver, header, sets);
  switch (section) {
    case TagSection::Bulk: return reader.ReadBufferCalc2Min(file);
    case TagSection::Convert: return reader.ReadBufferConvertData(file, target.start);
    case TagSection::CTilt: return reader.ReadBufferTestSurface(file);
    case TagSection::Light: return reader.ReadBufferCalcLight(file);
    case TagSection::Log:
      // The log is stored as raw bytes without conversion; the name ends in ".LOG.DAD", one of the
      // members moved aside above.
      return driver.ReadBufferDataFromLogger(file.string() + ".DAD", kTagLogCommand, TagLogByteCount(header));
    case TagSection::Statistics: return reader.ReadBufferCalcStat(file);
  }
  return false;
}

// The header is taken by value, so the length written into it below never reaches the caller's
// copy.
bool RetrieveSatTagSectionPart(TPtHessalBasic& driver, TagRamHeader header, const TagDataSets& sets, TagSection section,
                               const TagSectionTarget& target) {
  const SectionRow& row = SectionRowOf(section);
  // Refuses the log and the surface test before any file is moved.
  if (row.partBytes == 0 || !row.buffer) throw std::invalid_argument("This section has no part read");
  const std::size_t o = row.buffer->countOffset;
  // Overwrites the section's length, low byte first: 10240 becomes 00 28 00 00. The ordinary
  // retrieval then takes this for the amount to read.
  for (int i = 0; i < 4; ++i) header[o + std::size_t(i)] = std::uint8_t(row.partBytes >> (8 * i));
  return RetrieveSatTagSection(driver, header, sets, section, target);
}

}  // namespace velmora
