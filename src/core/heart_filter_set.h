#pragma once
// The heart-rate filters a recorder's settings are encoded with: the built-in tables, the
// imported filter and the correction filter of the recorder being set up.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velmora {

// One filter record as the recorder takes it: the actual sampling frequency (low byte first)
// and 27 filter bytes.
using HrFilterRecord = std::array<uint8_t, 29>;

// Three blocks of twelve records (settings 1..12 at index 0..11).
using HrFilterTables = std::array<std::array<HrFilterRecord, 12>, 3>;

// The built-in filter tables. Records whose filter bytes are not known here carry their
// sampling frequency and zero filter bytes; HrFilterRecordKnown tells them apart.
HrFilterTables DefaultHrFilterTables();

struct TImportHeartFilter {
  std::string FileName;
  std::string FilterType;
  uint8_t Version = 0;
  std::string ID;
  uint16_t TargetFrequency = 0;
  std::string Title;
  uint16_t ActFreq = 0;
  std::array<uint8_t, 32> Filter{};  // bytes 1..31; element 0 unused
};

// The heart-filter state of a recorder session: the imported and the correction filter and the
// tables whose setting 12 the imported filter replaces.
struct HeartFilters {
  TImportHeartFilter gImportedHeartFilter;
  TImportHeartFilter gCorrectionHeartFilter;
  uint8_t gHeartFilterChosen = 0;
  HrFilterTables gHrFilterTables = DefaultHrFilterTables();
  bool gImportedFilterApplied = false;  // setting 12 of every block holds the imported filter

  HeartFilters() { SetDefaultImportFilter(); }
  void SetDefaultImportFilter();
  void ApplyImportedFilter();
  // Whether the filter bytes of a record are known: a built-in known record, or setting 12
  // once a filter has been imported.
  bool RecordKnown(int block, int setting) const;
  // The import of a chosen file: only ".FLT" files; on success setting 12 takes the filter.
  // Throws as LoadHeartFilterFile; the filters stay as they were on any failure.
  bool ImportHeartFilterFile(const std::filesystem::path& chosen);
  // Looks in `filtersFolder` for the correction filter of the recorder, newest firmware first.
  bool LoadCorrectionHeartFilter(const std::filesystem::path& filtersFolder, uint8_t oldTypeCode, uint8_t firmware,
                                 uint16_t targetFrequency);
};

}  // namespace velmora
