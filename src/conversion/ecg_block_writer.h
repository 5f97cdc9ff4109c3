#pragma once
// The ECG blocks of the heart-rate recorders: bursts of a fixed number of sample groups and
// continuous blocks ended by "-ECG-". Their raw values are echoed into the .DAC in frames of
// their own, their samples written to the .HAT with millisecond times.
#include <array>
#include <cstdint>
#include <string>

#include "conversion/measurement_clock.h"
#include "conversion/output_file_set.h"
#include "conversion/raw_data_reader.h"

namespace velmora {

struct EcgSettings {
  uint16_t hrSetting = 0;         // sampling frequency of the bursts, Hz
  uint16_t continuousPeriod = 0;  // seconds of one continuous block
  uint8_t decimalPoint = 1;       // 1 ".", otherwise ","
  char fieldSeparator = '\t';
  char timeSeparator = ':';
  bool separateDateColumn = false;  // date and time in two columns
};

// Four 10-bit samples of one five-value group, in the order they are written (s4 .. s1).
std::array<uint16_t, 4> EcgGroupSamples(std::span<const uint16_t, 5> group);

// Time of day (seconds from midnight) plus `offsetSeconds`, to the millisecond, wrapped at
// midnight: "hh:nn:ss.zzz" with the given separators.
std::string EcgSampleTime(int64_t secondOfDay, long double offsetSeconds, char timeSeparator, char decimal);

class EcgBlockWriter {
 public:
  static constexpr int kShortBurstGroups = 150;
  static constexpr int kLongBurstGroups = 375;
  static constexpr size_t kContinuousCapacity = size_t{1} << 20;

  EcgBlockWriter(OutputText& hat, OutputText& dac, TDadReader& reader, const EcgSettings& settings);

  // One burst after measurement `measNr`; false when the raw data ends inside it.
  bool WriteEcgBurstBlock(bool longBurst, int measNr, const TMeasurementClock& clock);
  // One continuous block up to its end marker or the end of the raw data. Throws OutputFailure
  // when the marker does not come within the block's capacity.
  void WriteEcgContinuousBlock(int measNr, const TMeasurementClock& clock);

 private:
  void WriteHatSamples(uint16_t& index, std::span<const uint16_t, 5> group, long double interval, int measNr,
                       const TMeasurementClock& clock);

  OutputText& hat_;
  OutputText& dac_;
  TDadReader& reader_;
  EcgSettings s_;
};

}  // namespace velmora
