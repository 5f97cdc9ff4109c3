#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/channel_statistics.h"
#include "conversion/measurement_clock.h"
#include "conversion/oor_log.h"
#include "conversion/temperature_pressure.h"
#include "conversion/value_pipeline.h"

namespace velmora {

// The channel data sets of a conversion, in their file order.
enum class ConvFileKind { BPD, VOH, DAT, DAB, UPD, CBT, TNR, ACC, ACT, DAX };

// Where the rows of the channel data sets go; a kind the model does not have takes no row.
class ChannelRows {
 public:
  virtual ~ChannelRows() = default;
  virtual bool Has(ConvFileKind kind) const = 0;
  virtual void Add(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) = 0;
};

// The raw counts of one compensated sample and what the conversion made of them.
struct TiCorrectedChannel {
  uint16_t rawTi = 0, rawT = 0, rawP = 0;
  TTiCorrectedSample sample;
  uint8_t temperatureDvCode = 0;  // of the temperature step, where one ran (version-1 records)
};

// Stores the compensated samples of the inner-temperature-compensated models.
class TiCorrectedStore {
 public:
  struct Outputs {
    ChannelRows& rows;
    OorLog* oorLog = nullptr;    // needed when out-of-range lines are asked for
    std::string* btd = nullptr;  // the .BTD text, CR LF lines
    char fieldSeparator = '\t';
  };

  struct SampleOptions {
    bool linearCorrectionTi = false, offsetAdjustTi = false, offsetAdjustPress = false, offsetAdjustTemp = false,
         reconversion = false;
  };

  TiCorrectedStore(TMeasurementClock& clock, TChannelStatistics& statistics, ConversionOor& oor,
                   const ConvertRange& range, bool unitBarCorrection, int serialNumber, const Outputs& outputs)
      : clock_(clock),
        stats_(statistics),
        oor_(oor),
        range_(range),
        unitBarCorrection_(unitBarCorrection),
        serialNumber_(serialNumber),
        out_(outputs) {}

  // Converts and stores both samples of a record (no out-of-range lines, volts and ohms on).
  void ConvertTiCorrectedRecord(FormulaContext& ctx, int& measNr, TiCorrectedChannel& first, TiCorrectedChannel& second,
                                const SampleOptions& options);

  void StoreTiCorrectedSample1(int& measNr, const TiCorrectedChannel& ch, bool writeOor, bool writeVoltsOhms);
  // The second sample also ends the record's primary/secondary cycle.
  void StoreTiCorrectedSample2(int& measNr, const TiCorrectedChannel& ch, bool writeOor, bool writeVoltsOhms);

 private:
  void Store(int& measNr, const TiCorrectedChannel& ch, bool writeOor, bool writeVoltsOhms);
  void AddRow(ConvFileKind kind, int measNr, std::initializer_list<double> values);

  TMeasurementClock& clock_;
  TChannelStatistics& stats_;
  ConversionOor& oor_;
  ConvertRange range_;
  bool unitBarCorrection_;
  int serialNumber_;
  Outputs out_;
};

}  // namespace velmora
