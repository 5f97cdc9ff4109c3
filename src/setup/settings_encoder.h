#pragma once
// Turns the measurement definition into the registers a recorder reads at
// the start of a sequence. The image must already hold the recorder's own
// register image; only the registers of the definition are overwritten.
// A value that does not fit its register raises std::range_error and a
// register outside the image std::out_of_range; the image is then partly
// encoded.
#include <cstdint>

#include "core/register_image.h"
#include "setup/encoder_context.h"
#include "setup/measurement_definition.h"

namespace velmora {

class TCurrentLogger;

// The whole encoding, in the recorder's order: common registers, then the
// two-interval or the general interval encoder, then the satellite-tag or
// transmitter block. Zeroes def.NmsSiG for the transmitter (type 29).
void EncodeMeasurementSetup(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                            const EncoderContext& context);

// The steps, each writing only into the image.
void EncodeTwoIntervalSetup(RegisterImage& image, const TMeasurementDefinition& def);
void EncodeIntervalSetup(RegisterImage& image, TMeasurementDefinition& def, const TCurrentLogger& logger,
                         const EncoderContext& context);
void EncodeGpsSingleSchedule(RegisterImage& image, const TMeasurementDefinition& def);
void EncodeGpsMultiSchedule(RegisterImage& image, const TMeasurementDefinition& def);
void EncodeHeartFilter(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                       const EncoderContext& context);
void EncodeSatelliteTagSetup(RegisterImage& image, const TMeasurementDefinition& def, const EncoderContext& context);
void EncodeTelemetryTxSetup(RegisterImage& image, const TMeasurementDefinition& def, const EncoderContext& context);

// Steps of the calculator sequence that are not 0: count := 14 minus the
// null steps; true when at least one step is 0.
bool CountSequenceSteps(const TIntSeq& sequence, uint8_t& count);

}  // namespace velmora
