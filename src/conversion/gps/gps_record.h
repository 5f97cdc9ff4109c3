#pragma once
// One GPS record of the GPS recorder's raw data: its codes and fixes, read and written to the
// .GPS, .AGF and .POS files.
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/gps/gps_counters.h"
#include "conversion/gps/gps_positions.h"
#include "conversion/gps/gps_raw_stream.h"

namespace velmora {

// What a record leaves for the measurement plan.
struct GpsRecordFlags {
  bool positionRead = false;
  bool goodCode = false;
  bool lowGainEntered = false;
};

struct GpsLineFiles {
  OutputText& gps;
  OutputText& pos;
  OutputText& agf;
};

// The start of a record's lines: measurement number and clock texts.
struct GpsLineStamp {
  int measNr = 0;
  std::string dateTimeField;  // date and time, one field or two
  bool twoFields = false;
  char sep = '\t';
};

class GpsRecordReader {
 public:
  GpsRecordReader(GpsRawStream& raw, GpsLineFiles files, GpsPositionContext positions, uint8_t minSignal,
                  GpsCounters& counters)
      : raw_(raw), files_(files), positions_(positions), minSignal_(minSignal), counters_(counters) {}

  // Reads the record whose first code `c0` has been read.
  GpsRecordFlags Read(uint8_t c0, const GpsLineStamp& stamp);

 private:
  void Status(uint8_t code);
  void Error(uint8_t code, std::string_view expected);
  void Fix(uint8_t code, bool highGain);
  void LowGainPart();
  uint8_t NextCode() { return raw_.ReadByte(); }
  void Good();
  std::string Prefix(bool& first) const;
  void PosLine();

  GpsRawStream& raw_;
  GpsLineFiles files_;
  GpsPositionContext positions_;
  uint8_t minSignal_;
  GpsCounters& counters_;

  GpsLineStamp stamp_;
  std::string firstPrefix_;
  bool gpsFirst_ = true, agfFirst_ = true;
  GpsRecordFlags flags_;
  std::vector<GpsFixBytes> high_, low_;
};

}  // namespace velmora
