#pragma once
// The sections of the satellite tag that the main window reads one at a time: earlier
// copies of the section's files move to the sequence's numbered folder, then the
// section's reader runs on the measurement's file with the section's extension.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/date_time.h"
#include "devices/sat_tag_buffer_reader.h"

namespace velmora {

enum class TagSection { Bulk = 0, Convert = 1, CTilt = 2, Light = 3, Log = 4, Statistics = 5 };

// BUT, COT, CTT, LIT, LOG, STT.
std::string_view TagSectionExtension(TagSection section);

inline constexpr std::uint8_t kTagLogCommand = 140;
inline constexpr std::int64_t kTagLogRecordBytes = 36;
inline constexpr std::int64_t kTagLogMaxBytes = 655360;
inline constexpr std::uint16_t kTagLogFullCount = 18205;

// The log section's bytes: 36 a record of the RAM header's count, 655,360 from 18,205 on.
std::int64_t TagLogByteCount(const TagRamHeader& header);

// What a section read works on.
struct TagSectionTarget {
  std::filesystem::path dataFileName;  // the measurement's .DAT path
  int sequence = 0;
  TDateTime start = 0;  // the programmed start (convert section)
};

// Reads one section; the reader's result (false: the retrieval failed).
bool RetrieveSatTagSection(TPtHessalBasic& driver, const TagRamHeader& header, const TagDataSets& sets,
                           TagSection section, const TagSectionTarget& target);

// Reads the first part of a section (bulk 10,240, convert 40,960, light and statistics
// 1,024 bytes); the header passed in stays as it was.
bool RetrieveSatTagSectionPart(TPtHessalBasic& driver, TagRamHeader header, const TagDataSets& sets, TagSection section,
                               const TagSectionTarget& target);

}  // namespace velmora
