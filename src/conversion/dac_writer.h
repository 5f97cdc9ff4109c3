#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/output_file_set.h"
#include "conversion/raw_data_reader.h"
#include "core/cache_line.h"

namespace velmora {

// Which memory-block end the raw echo marks after each record.
enum class DacBlockEnd {
  None,
  Block32K,
  Block64K,
  OneTrailer,
  FirstBlock,
  Block64KFirstTwo,
  Block64KFirstOne,
  NotUsed,
  Tilt
};

struct DacModel {
  int typeNr = 0;
  int recVersion = 0;
  bool type0Fw22 = false;
  bool type3Fw14 = false;
  bool type3Fw30Mode1 = false;
  bool type13Fw11 = false;
  bool oldFwType1 = false;
  bool oldFwType5 = false;
  bool oldFwType16 = false;
};

// The block-end writer of a model.
DacBlockEnd DacBlockEndFor(const DacModel& m);

// The raw echo file (.DAC): the records' raw values line by line, and the memory blocks'
// trailer values and separators.
class EchoStage;

class alignas(kCacheLine) DacWriter {
 public:
  DacWriter(OutputText& out, TDadReader& reader, const DacModel& model);
  ~DacWriter();
  // From here on the text is laid out on a thread of its own (see EchoStage), until
  // FinishLayout. Not for the block recorders: their block headers move the echo's line count.
  void LayOutOnThread();
  // Lays out what is left; rethrows a write error of that thread.
  void FinishLayout();
  void Start();  // the first line of the file
  void WriteRawEcho(int measNr);
  // The record's echo on a line of its own, led by the measurement number and the number of raw
  // values read so far.
  void WriteRecordLine(int measNr);
  void FinishBlock(DacBlockEnd kind);
  void FinishDacFirstBlock();
  // The block header of the block recorders: its value on a line of its own, then the prefix
  // of the block's first measurement.
  void WriteBlockHeader(uint16_t value, int measNr);
  uint8_t gDacBlockNr = 1;

 private:
  void Prefix(std::string& s, int measNr) const { Prefix(s, measNr, r_.gRecordBytes); }
  void Prefix(std::string& s, int measNr, int valuesRead) const;
  // The echo of a record into the file, after the raw values read before it.
  void LayOutEcho(int measNr, int valuesRead, std::string_view echo);
  void Write(std::string_view text);
  void Line(std::string_view text);
  bool ReadTrailer(uint16_t& value);
  void Trailer(uint16_t v);  // T(v)
  void S1();
  void S2();
  void EndBlock(int firstEnd, int laterEnd, bool addOne);
  void EndFirstTwo(int firstEnd);
  void EndFirstOne(int firstEnd);
  void EndOneTrailer();
  void EndNotUsed();

  OutputText& out_;
  TDadReader& r_;
  DacModel m_;
  int perLine_ = 5;
  std::unique_ptr<EchoStage> stage_;  // while the text is laid out on its own thread

 public:
  // The layout's own: on a line of its own, since the layout may run on a thread of its own
  // while the decoding thread reads the members above with every record.
  alignas(kCacheLine) int gDacLastMeasNr = 0;
};

}  // namespace velmora
