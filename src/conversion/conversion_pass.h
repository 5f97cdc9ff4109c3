#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "conversion/conversion_job.h"
#include "conversion/dac_writer.h"
#include "conversion/data_set_rows.h"
#include "conversion/decoders/decoder_table.h"
#include "conversion/oor_log.h"
#include "conversion/output_file_set.h"
#include "conversion/pass_io.h"
#include "conversion/raw_data_reader.h"
#include "conversion/raw_line_source.h"
#include "conversion/temperature_steps.h"
#include "conversion/value_format.h"
#include "core/range_loaders.h"

namespace velmora {

// The count ranges of the conductivity sensor from `image` (registers from 1), decoded by core.
DecodeCountRangesFn CountRangesOf(std::span<const uint8_t> image, int type);

// One conversion pass over the raw data file: set-up, the record loop with the decoder of the
// pass's kind (from the decoder table), and the end of the pass. Its state lives here, fresh for
// every pass.
class ConversionPass {
 public:
  ConversionPass(const ConversionJob& job, ConversionResult& result, OutputFileSet& files, DataSetRows& rows,
                 bool hasDat, int datSeries, DiveShiftList& diveShift, bool firstPass);
  // True when the loop ran; throws OutputFailure when the set-up cannot open its files.
  bool Run();

 private:
  void SetUp();
  void LoadCalibrationRanges();
  // The conductivity limits; the image they came from (0 none or defaults).
  uint8_t LoadConductivityRange(const RangeImages& images);
  void Loop();
  // The model's records carry no temperature the pass converts.
  bool SkipsTemperature() const;
  // Some slot of the pass's interval settings takes primary/secondary records.
  bool SelectsPrimarySecondary() const;
  bool FormulasStandAlone() const;
  void RecordLoop();
  void EndOfPass();
  void ClosingPressureRow();
  void SetUpDecoder(uint8_t kind, std::string_view modelName);
  bool ReadRecord();
  bool ReadWordRecord();
  // The block recorders: a header announces which of the next eight sub-steps hold a record.
  bool IsBlockRecorder() const;
  void ReadBlockHeader();
  void AdvanceSubStep() { subStep_ = subStep_ >= 8 ? 0 : subStep_ + 1; }
  void EndOfIteration();
  void ExpectRows();
  // The .HAT and .RQI of the heart-rate recorders; the frequency the headers carry.
  void SetUpHeartFiles(HeaderInputs& h, OutputText& dac);

  const ConversionJob& job_;
  ConversionResult& result_;
  OutputFileSet& files_;
  DataSetRows& rows_;
  bool hasDat_;
  int datSeries_;
  DiveShiftList& diveShift_;
  bool firstPass_;

  FormulaContext ctx_;
  IntervalTable intervals_;  // the job's table with the slot settings of the pass
  ConversionOor& oor_;
  std::unique_ptr<RawLineSource> source_;
  std::unique_ptr<TDadReader> reader_;
  std::unique_ptr<TMeasurementClock> clock_;
  std::unique_ptr<TemperatureSteps> steps_;
  std::unique_ptr<OorLog> oorLog_;
  std::unique_ptr<DacWriter> dac_;
  std::optional<ValueFormats> formats_;
  PasteurisationState pu_;
  OutputText* datText_ = nullptr;
  OutputText* dabText_ = nullptr;
  OutputText* oorText_ = nullptr;
  OutputText* btdText_ = nullptr;
  OutputText* bcdText_ = nullptr;
  HeaderInputs header_;  // what the headers of the pass's text files read
  std::string oorBuffer_;
  std::string btdBuffer_;

  DacBlockEnd blockEnd_ = DacBlockEnd::None;
  int gMeasNr = 0;
  RawCounts counts_;
  ChannelOnlyFlags primSec_;
  bool stop_ = false;
  char fieldSep_ = '\t';

  // The block header state: sub-step 0 asks for a header; the pass starts at sub-step 8.
  int subStep_ = 8;
  std::array<bool, 9> present_{};

  // Last: they refer to the state above.
  std::unique_ptr<PassIo> io_;
  std::unique_ptr<HeartOutputs> heart_;
  std::unique_ptr<RecordDecoder> decoder_;
};

}  // namespace velmora
