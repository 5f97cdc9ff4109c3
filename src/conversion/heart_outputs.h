#pragma once
// What a pass of a heart-rate recorder writes besides its data: the heart-rate quality lines
// (.RQI) and the ECG blocks (.HAT, framed in the .DAC).
#include <memory>
#include <string>

#include "conversion/ecg_block_writer.h"
#include "conversion/output_file_set.h"

namespace velmora {

struct HeartOutputs {
  OutputText* rqi = nullptr;
  std::unique_ptr<EcgBlockWriter> ecg;
  // A burst was read for the measurement in hand (the heart-rate decoders clear it per record).
  bool gHrBurstRead = false;

  // The measurement number, the raw heart rate and its quality index.
  void RqiLine(int measNr, uint16_t heartRate, uint16_t qualityIndex, char separator) {
    rqi->Line(std::to_string(measNr) + separator + std::to_string(heartRate) + separator +
              std::to_string(qualityIndex));
  }
};

}  // namespace velmora
