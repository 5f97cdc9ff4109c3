#pragma once
// Measurement files are named by the sequence number and the recorder name
// ("12T0125.MID"); opening one makes that sequence current.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct MeasurementFileName {
  int32_t sequenceNr = -1;
  std::string recorderName;  // from the letter code on, at most 10 characters
};

// Reads the sequence number and recorder name from a file name without extension.
// `letter` is the model's letter code; model 19 also accepts "V". Nothing when the
// code is missing or the text before it is not a decimal number.
std::optional<MeasurementFileName> ParseMeasurementFileName(std::string_view stem, std::string_view letter,
                                                            bool acceptV);

}  // namespace velmora
