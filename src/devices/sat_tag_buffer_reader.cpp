/*
 * Retrieves each tag buffer into a raw dump file, decodes the dump into rows and writes the rows
 * as data sets named after the caller's file. A read runs in a fixed order: the byte count comes
 * from the RAM header given at construction, the driver fills the dump, the dump is loaded back,
 * and WriteTagDataSet writes the set and then hands it on to be shown. A failed retrieval ends the
 * read before any set is written. Where one buffer yields two sets, both are written before either
 * is shown.
 */
#include "devices/sat_tag_buffer_reader.h"

#include <vector>
#include <algorithm>

#include "core/byte_files.h"
#include "devices/sat_tag_basic.h"

namespace velmora {

namespace {

// Appends to the whole name and keeps its extension: "A.B" gives "A.B.DAD", while WriteTagDataSet
// would replace the "B".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  return std::filesystem::path(file.string() + std::string(suffix));
}

std::vector<std::uint8_t> LoadDump(const std::filesystem::path& dump) {
  std::vector<std::uint8_t> bytes;
  ReadByteListFile(dump, bytes);  // a missing dump gives sets without rows
  return bytes;
}

}  // namespace

std::uint32_t TagBufferByteCount(const TagRamHeader& h, const TagBuffer& b) {
  const std::size_t o = b.countOffset;
  // Low byte first: 00 00 02 00 gives 0x20000. Each byte is widened before its shift, so the top
  // byte cannot run into the sign bit of an int.
  const std::uint32_t count = std::uint32_t(h[o]) | std::uint32_t(h[o + 1]) << 8 | std::uint32_t(h[o + 2]) << 16 |
                              std::uint32_t(h[o + 3]) << 24;
  // Header bytes that are all FF would ask for 4 GB; the cap holds the request to the buffer's own
  // limit.
  return std::min(count, b.cap);
}

std::filesystem::path WriteTagDataSet(const std::filesystem::path& file, std::string_view kind,
                                      std::span<const TagRow> rows, const TagDataSets& sets) {
  // The kind takes the place of the file's extension whole: "COT.DAB" beside "COT".
  std::filesystem::path target = file;
  target.replace_extension();
  target += "." + std::string(kind);
  auto data = std::make_unique<TData>();
  SetupRecorderData(*data, sets.recorder, kind, file.string(), sets.units);
  data->ReserveRows(int(rows.size()));
  // The count is taken before the row is added, so the first cell numbers the rows from 1.
  for (const TagRow& row : rows) data->Add(Cell(double(data->DataCount() + 1)), row.time, row.values);
  data->WriteToFile(sets.fieldSeparator, sets.formats);
  // The receiver becomes the owner of the set; without a receiver it is destroyed on return, and
  // only the file remains.
  if (sets.open) sets.open(std::move(data));
  return target;
}

TPtHessalBufferReader::TPtHessalBufferReader(TPtHessalBasic& driver, TagRamHeader header, TagDataSets sets)
    : driver_(driver), header_(header), sets_(std::move(sets)) {}

bool TPtHessalBufferReader::Retrieve(const std::filesystem::path& dump, const TagBuffer& buffer) {
  return driver_.ReadBufferDataFromLogger(dump, buffer.command, TagBufferByteCount(header_, buffer));
}

bool TPtHessalBufferReader::ReadBufferCalc2Min(const std::filesystem::path& file) {
  const auto dump = WithSuffix(file, ".DAD");
  if (!Retrieve(dump, kTagBulkBuffer)) return false;
  WriteTagDataSet(file, "BUT", BulkRows(LoadDump(dump), sets_.intervalFactor), sets_);
  return true;
}

bool TPtHessalBufferReader::ReadBufferCalcLight(const std::filesystem::path& file) {
  const auto dump = sets_.readFlag ? file : WithSuffix(file, ".DAD");
  if (!sets_.readFlag && !Retrieve(dump, kTagLightBuffer)) return false;
  WriteTagDataSet(file, "LIT", LightRows(LoadDump(dump)), sets_);
  return true;
}

bool TPtHessalBufferReader::ReadBufferCalcStat(const std::filesystem::path& file) {
  // The bytes read are kept beside the data sets, as every other section's are: read into the
  // file itself, they would be overwritten by the "STT" set that takes the same name.
  const auto dump = sets_.readFlag ? file : WithSuffix(file, ".DAD");
  if (!sets_.readFlag && !Retrieve(dump, kTagStatBuffer)) return false;
  // A given file may be replaced by a set: decode both forms before writing either.
  const std::vector<std::uint8_t> bytes = LoadDump(dump);
  const auto stat = StatRows(bytes);
  const auto bins = StatBinRows(bytes);
  auto open = std::move(sets_.open);
  std::vector<std::unique_ptr<TData>> written;
  // Collects the two sets instead of showing them, so that nothing is shown until both files are
  // written.
  sets_.open = [&written](std::unique_ptr<TData> d) { written.push_back(std::move(d)); };
  WriteTagDataSet(file, "STT", stat, sets_);
  WriteTagDataSet(file, "STB", bins, sets_);
  // The real callback is put back before it is called, so the next read through this object finds
  // it in place.
  sets_.open = std::move(open);
  if (sets_.open)
    for (auto& d : written) sets_.open(std::move(d));
  return true;
}

bool TPtHessalBufferReader::ReadBufferTestSurface(const std::filesystem::path& file) {
  const auto dump = WithSuffix(file, ".DAD");
  if (!Retrieve(dump, kTagSurfaceBuffer)) return false;
  WriteTagDataSet(file, "CTT", SurfaceRows(LoadDump(dump)), sets_);
  return true;
}

bool TPtHessalBufferReader::ReadBufferConvertData(const std::filesystem::path& file, TDateTime start) {
  const auto dump = WithSuffix(file, ".DAD");
  if (!Retrieve(dump, kTagConvertBuffer)) return false;
  ConvertCOT(file, start, LoadDump(dump), sets_);
  return true;
}

void TPtHessalBufferReader::ConvertCOT(const std::filesystem::path& file, TDateTime start,
                                       std::span<const std::uint8_t> buffer, const TagDataSets& sets) {
  // Works on a copy because the caller's sets are const: only the copy's callback is exchanged,
  // and nothing has to be restored.
  TagDataSets deferred = sets;
  std::vector<std::unique_ptr<TData>> written;
  deferred.open = [&written](std::unique_ptr<TData> d) { written.push_back(std::move(d)); };
  WriteTagDataSet(file, "COT", ConvertRows(buffer, start, false), deferred);
  WriteTagDataSet(file, "COT.DAB", ConvertRows(buffer, start, true), deferred);
  if (sets.open)
    for (auto& d : written) sets.open(std::move(d));
}

}  // namespace velmora
