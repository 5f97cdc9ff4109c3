/*
 * Maps a conversion kind to the function that makes its decoder. The table is a compile-time
 * constant, and one search serves both the question whether a kind is supported and the creation
 * itself. Decoders are made anew on request, so burst or frame state left in one cannot reach
 * another.
 */
#include "conversion/decoders/decoder_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "conversion/conversion_kind.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

// The order of the rows does not matter as long as each kind appears once; of two rows with the
// same kind, the search would reach only the first.
constexpr auto kDecoders = std::to_array<DecoderRow>({
    {ckBasic, MakeBasicDecoder},
    {ckSubType2, MakeSubType2Decoder},
    {ckTdEquivalent, MakeTdEquivalentDecoder},
    {ckTiVersion1, MakeTiVersion1Decoder},
    {ckTiCorrected, MakeTiCorrectedDecoder},
    {ckLoadCell, MakeLoadCellDecoder},
    {ckDefault, MakeDefaultDecoder},
    {ckCtdSubType, MakeCtSampleDecoder},
    {ckCtd, MakeCtdFrameDecoder},
    {ckTarvikCtd, MakeTarvikCtdDecoder},
    {ckTarvikTD, MakeTarvikTdDecoder},
    {ckTarvikZellUsb, MakeZellUsbDecoder},
    {ckTiltCompass, MakeTiltCompassDecoder},
    {ckTarvikTilt, MakeTarvikTiltDecoder},
    {ckTarvikCompass, MakeTarvikCompassDecoder},
    {ckActivityG2, MakeActivityG2Decoder},
    {ckWiskActivity, MakeActivityG2Decoder},
    {ckHeartActivityG2, MakeHeartActivityG2Decoder},
    {ckActivity, MakeActivityG1Decoder},
    {ckHeartActivity, MakeHeartActivityG1Decoder},
    {ckHeartOld, MakeHeartOldDecoder},
    {ckHeart, MakeHeartDecoder},
    {ckPitchRoll, MakePitchRollDecoder},
    {ckCompass, MakeCompassDecoder},
    {ckBird, MakeBirdDecoder},
    {ckPTHessal, MakeSatTagDecoder},
});

// Returns null for a kind without a row. The pointer leads into the constant table, so it stays
// valid for the whole run.
const DecoderRow* Find(uint8_t kind) {
  const auto it =
      std::find_if(kDecoders.begin(), kDecoders.end(), [kind](const DecoderRow& r) { return r.kind == kind; });
  return it == kDecoders.end() ? nullptr : &*it;
}

}  // namespace

std::span<const DecoderRow> DecoderTable() { return kDecoders; }

bool HasDecoder(uint8_t kind) { return Find(kind) != nullptr; }

// Throws UnsupportedKindError rather than returning null, so a caller that wants to avoid the
// exception asks HasDecoder first. The model name appears only in the message and plays no part in
// the choice.
std::unique_ptr<RecordDecoder> DecoderFor(uint8_t kind, std::string_view modelName) {
  if (const DecoderRow* row = Find(kind)) return row->make();
  throw UnsupportedKindError("Conversion of " + std::string(modelName) + " recorders is not supported yet");
}

}  // namespace velmora
