// The GPS recorder's schedule: special interval and interval corrections.
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

void EncodeSpecialInterval(RegisterImage& image, const TGpsSi& si) {
  // Comes before all other writes: the range also covers the correction registers from 133 on, so
  // PutCorrections must run after this function.
  ZeroRegisters(image, 133, 193);
  uint8_t code = 1;
  // With seconds the code stays 1; otherwise minutes add 2 and hours add 4, so 1:30 gives 6.
  if (si.s == 0) code = uint8_t((si.m > 0 ? 2 : 0) | (si.h > 0 ? 4 : 0));
  PutByte(image, 165, code);
  PutByte(image, 166, si.h);
  PutByte(image, 167, 0);
  PutByte(image, 168, si.m);
  PutByte(image, 169, si.s);
  PutWord(image, 170, si.n);
}

void PutCorrections(RegisterImage& image, std::size_t first, const TGpsCor& cor) {
  PutByte(image, first, cor.CorH);
  PutByte(image, first + 1, cor.CorM);
  PutByte(image, first + 2, cor.CorN0);
  PutByte(image, first + 3, cor.CorN1);
}

}  // namespace

void EncodeGpsSingleSchedule(RegisterImage& image, const TMeasurementDefinition& def) {
  EncodeSpecialInterval(image, def.gGpsSi);
  PutCorrections(image, 133, def.gGpsCor);
}

void EncodeGpsMultiSchedule(RegisterImage& image, const TMeasurementDefinition& def) {
  EncodeSpecialInterval(image, def.gGpsSi);
  // Four registers per type: type 1 starts at 133, type 7 at 157 and ends at 160, below the
  // interval code at 165.
  for (std::size_t i = 1; i <= 7; ++i) PutCorrections(image, 129 + 4 * i, def.gMgpsCor[i - 1]);
}

}  // namespace velmora
