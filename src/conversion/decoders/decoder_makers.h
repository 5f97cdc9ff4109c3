/*
 * Lets callers create decoders without seeing their classes: a maker returns a new object through
 * the RecordDecoder base, owned by the caller.
 */
#pragma once
// The makers of the decoders, one in each decoder file; decoder_table.cpp registers them by kind.
#include <memory>

#include "conversion/decoders/record_decoder.h"

namespace velmora {

// The makers take no arguments because DecoderRow stores them as plain function pointers of this
// type; what a decoder needs from the job it reads later, from the PassIo handed to its methods.
std::unique_ptr<RecordDecoder> MakeBasicDecoder();
std::unique_ptr<RecordDecoder> MakeSubType2Decoder();
std::unique_ptr<RecordDecoder> MakeTdEquivalentDecoder();
std::unique_ptr<RecordDecoder> MakeTiVersion1Decoder();
std::unique_ptr<RecordDecoder> MakeTiCorrectedDecoder();
std::unique_ptr<RecordDecoder> MakeLoadCellDecoder();
std::unique_ptr<RecordDecoder> MakeDefaultDecoder();
std::unique_ptr<RecordDecoder> MakeCtSampleDecoder();
std::unique_ptr<RecordDecoder> MakeCtdFrameDecoder();
std::unique_ptr<RecordDecoder> MakeTarvikCtdDecoder();
std::unique_ptr<RecordDecoder> MakeTarvikTdDecoder();
std::unique_ptr<RecordDecoder> MakeZellUsbDecoder();
std::unique_ptr<RecordDecoder> MakeTarvikTiltDecoder();
std::unique_ptr<RecordDecoder> MakeTarvikCompassDecoder();
std::unique_ptr<RecordDecoder> MakeTiltCompassDecoder();
// Registered for two kinds, ckActivityG2 and ckWiskActivity, so a change to this decoder affects
// both.
std::unique_ptr<RecordDecoder> MakeActivityG2Decoder();
std::unique_ptr<RecordDecoder> MakeHeartActivityG2Decoder();
std::unique_ptr<RecordDecoder> MakeActivityG1Decoder();
std::unique_ptr<RecordDecoder> MakeHeartActivityG1Decoder();
std::unique_ptr<RecordDecoder> MakeHeartOldDecoder();
std::unique_ptr<RecordDecoder> MakeHeartDecoder();
std::unique_ptr<RecordDecoder> MakePitchRollDecoder();
std::unique_ptr<RecordDecoder> MakeCompassDecoder();
std::unique_ptr<RecordDecoder> MakeBirdDecoder();
std::unique_ptr<RecordDecoder> MakeSatTagDecoder();

}  // namespace velmora
