#pragma once
// The 90° tilt file of a conversion pass: the raw and the 90°-sum corrected angles of every
// converted accelerometer sample.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/channel_file.h"

namespace velmora {

class OutputFileSet;
class OutputText;
struct TTiltPassState;

// What the .A90 file of a pass is named and written with.
struct A90Settings {
  std::string recorderText;  // sequence number text followed by the recorder name
  int decimals = 1;          // 0 in the Quorra edition, else the angle decimals
  ChannelFileFormat format;
};

// The decimals of the .A90 values: none in the Quorra edition, else the angle decimals.
int A90Decimals(uint8_t applicationType, int angleDecimals);

// Lives for one pass, beside the decoder that converts the tilt samples.
class TiltA90Output {
 public:
  explicit TiltA90Output(A90Settings settings);
  ~TiltA90Output();

  // After each ConvertTiltSample: the first call of the pass creates the pass's .A90 output
  // with its header; a sample inside the user's convert range adds its line.
  void Sample(OutputFileSet& files, bool inRange, int measNr, std::string_view timeText, const TTiltPassState& tilt);
  // The line of one sample (without its line end).
  std::string Line(int measNr, std::string_view timeText, const TTiltPassState& tilt) const;

 private:
  A90Settings settings_;
  std::unique_ptr<TA90File> file_;
  OutputText* text_ = nullptr;
};

}  // namespace velmora
