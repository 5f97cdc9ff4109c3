#pragma once
// The makers of the decoders, one in each decoder file; decoder_table.cpp registers them by kind.
#include <memory>

#include "conversion/decoders/record_decoder.h"

namespace velmora {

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
std::unique_ptr<RecordDecoder> MakeBirdDecoder();

}  // namespace velmora
