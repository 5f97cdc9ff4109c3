#pragma once
// The readers of the satellite tag's buffers: each retrieves its buffer with its own
// command into a raw data file, decodes the records, writes the data sets of its kinds
// and hands each finished set to be shown.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "data/data_set.h"
#include "data/setup_recorder_data.h"
#include "devices/sat_tag_records.h"

namespace velmora {

class TPtHessalBasic;

// The RAM status block of the tag: the bytes of its RAM image from byte 39 on.
using TagRamHeader = std::array<std::uint8_t, 26>;

// The tag's buffers: command code, where the RAM header holds the byte count, and its cap.
struct TagBuffer {
  std::uint8_t command;
  std::size_t countOffset;
  std::uint32_t cap;
};
inline constexpr TagBuffer kTagConvertBuffer{52, 6, 0x910000};
inline constexpr TagBuffer kTagSurfaceBuffer{56, 10, 0x20000};
inline constexpr TagBuffer kTagBulkBuffer{53, 14, 0x150000};
inline constexpr TagBuffer kTagStatBuffer{54, 18, 0x30000};
inline constexpr TagBuffer kTagLightBuffer{55, 22, 0x20000};

// The bytes to retrieve of a buffer: the RAM header's 32-bit count, capped.
std::uint32_t TagBufferByteCount(const TagRamHeader& header, const TagBuffer& buffer);

// Where the data sets go and how they are written and shown.
struct TagDataSets {
  RecorderForData recorder;
  UnitSettings units;
  std::string fieldSeparator = "\t";
  FormatSettings formats;
  // Shows a written set (the tabular graph window).
  std::function<void(std::unique_ptr<TData>)> open;
  int intervalFactor = 6;  // the bulk samples' interval factor: 6 × 20 s
  // The buffer bytes already stand in the given file: no retrieval (the Argos import).
  bool readFlag = false;
};

class TPtHessalBufferReader {
 public:
  TPtHessalBufferReader(TPtHessalBasic& driver, TagRamHeader header, TagDataSets sets);

  // Each returns false when the retrieval failed; nothing is written then.
  bool ReadBufferCalc2Min(const std::filesystem::path& file);
  bool ReadBufferCalcLight(const std::filesystem::path& file);
  bool ReadBufferCalcStat(const std::filesystem::path& file);
  bool ReadBufferTestSurface(const std::filesystem::path& file);
  bool ReadBufferConvertData(const std::filesystem::path& file, TDateTime start);
  // Decodes an already retrieved convert section again.
  static void ConvertCOT(const std::filesystem::path& file, TDateTime start, std::span<const std::uint8_t> buffer,
                         const TagDataSets& sets);

 private:
  bool Retrieve(const std::filesystem::path& dump, const TagBuffer& buffer);

  TPtHessalBasic& driver_;
  TagRamHeader header_;
  TagDataSets sets_;
};

// Writes the rows as a data set of `kind` beside `file` (its extension replaced by the kind)
// and hands it to sets.open when it is set. Returns the file written.
std::filesystem::path WriteTagDataSet(const std::filesystem::path& file, std::string_view kind,
                                      std::span<const TagRow> rows, const TagDataSets& sets);

}  // namespace velmora
