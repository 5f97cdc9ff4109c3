#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "conversion/conversion_job.h"
#include "conversion/dac_writer.h"
#include "conversion/heart_outputs.h"
#include "conversion/data_set_rows.h"
#include "conversion/measurement_clock.h"
#include "conversion/oor_log.h"
#include "conversion/output_file_set.h"
#include "conversion/raw_data_reader.h"
#include "conversion/storing_stage.h"
#include "conversion/temperature_steps.h"
#include "conversion/value_format.h"
#include "conversion/value_pipeline.h"

namespace velmora {

// What a decoder reads and writes of its pass: the job and its formulas, the clock, the record
// and its counts, and the pass's outputs (rows, text lines, out-of-range lines, raw echo) and
// statistics. The pass owns all of it and sets this up once its files and clock are ready.
struct PassIo {
  const ConversionJob& job;
  ConversionResult& result;
  FormulaContext& ctx;
  ConversionOor& oor;
  const IntervalTable& intervals;  // with the slot settings of the pass
  TMeasurementClock& clock;
  TDadReader& reader;
  DacWriter& dac;
  TemperatureSteps& steps;
  const RawCounts& counts;          // of the record in hand
  const ChannelOnlyFlags& primSec;  // of the record in hand
  int& gMeasNr;

  DataSetRows& rows;
  OorLog& oorLog;
  const ValueFormats& formats;
  PasteurisationState& pu;
  OutputText* datText;  // null where data sets write the data files
  OutputText* dabText;
  OutputText* btdText;     // the compensated recorders' .BTD only
  std::string& btdBuffer;  // its lines of the record in hand
  OutputText* bcdText;     // the conductivity recorders' .BCD only
  OutputText* oorText;     // where the out-of-range lines go
  char fieldSep;
  OutputFileSet* files = nullptr;            // for the files a decoder opens itself
  const HeaderInputs* header = nullptr;      // and their headers
  HeartOutputs* heart = nullptr;             // the heart-rate recorders only
  DacBlockEnd blockEnd = DacBlockEnd::None;  // how the raw memory's blocks end
  StoringStage* storing = nullptr;           // while the record loop stores on a thread of its own

  void Next(bool text) { clock.NextMeasurement(gMeasNr, true, text); }
  bool InRange() const;
  // A measurement of a column into the statistics, through the storing stage while there is one.
  void AddStatistic(int column, uint16_t raw, long double value) {
    if (storing != nullptr)
      storing->AddStatistic(column, raw, value);
    else
      result.statistics.AddChannelStatistic(column, raw, value);
  }
  OorLineStamp Stamp() const;
  void DabLine(std::initializer_list<std::string_view> fields);
  void DatLine(std::initializer_list<std::string_view> fields, std::string_view tail = {});
  void AddDatRow(std::initializer_list<double> values, TDateTime when);
  void WriteTemperature(const TemperatureChannel& ch, std::string_view puText);
  void WritePressure(uint16_t raw, const TTemperatureCorrectPressure& p, std::string_view puText);
  // The pasteurisation text of a measurement; empty outside the pasteurisation variant.
  std::string PuText(long double pressureBar, long double celsius, bool noCo2 = false);
  void WriteBtdLines();
  void RecordLast();
};

}  // namespace velmora
