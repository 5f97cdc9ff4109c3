#pragma once
#include <cstdint>
#include <vector>

namespace velmora {

// The decoder family of a pass.
enum ConversionKindId : uint8_t {
  ckBasic = 1,
  ckSubType2 = 2,
  ckCtdSubType = 3,
  ckCtd = 4,
  ckPitchRoll = 6,
  ckCompass = 7,
  ckTiltCompass = 9,
  ckBird = 10,
  ckTiVersion1 = 11,
  ckTarvikCtd = 12,
  ckHeartOld = 13,
  ckHeart = 14,
  ckTdEquivalent = 15,
  ckTiCorrected = 16,
  ckTarvikTD = 17,
  ckPTHessal = 18,
  ckLoadCell = 19,
  ckDefault = 20,
  ckHeartActivity = 21,
  ckActivity = 22,
  ckTarvikTilt = 23,
  ckActivityG2 = 24,
  ckHeartActivityG2 = 25,
  ckTarvikCompass = 26,
  ckWiskActivity = 27,
  ckTarvikZellUsb = 28,
};

struct KindInputs {
  int typeNr = 0;
  bool subTypeActive = false;
  int recVersion = 0;
  uint8_t sensorMode = 0;
  bool type0Fw22 = false;
};

// The first rule of the kind table that matches.
uint8_t DeriveConversionKind(const KindInputs& in);

// Every kind the kind table derives, each once, in the order of its rules.
std::vector<uint8_t> ConversionKinds();

}  // namespace velmora
