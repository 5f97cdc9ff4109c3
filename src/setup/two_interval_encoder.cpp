// The register layout of the two-interval family (types 0, 1, 26, 31): two
// alternating intervals, the first in registers 66..72 and the second in 74..80,
// where the recorder, the settings report and the timing decoders read it
// (hours 75..76, minutes 77, seconds 78, count 79..80).
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

struct Interval {
  uint16_t h, m, s, n;
};

uint8_t IntervalCode(const Interval& i) {
  if (i.s > 0) return 1;
  return uint8_t((i.h > 0 ? 4 : 0) | (i.m > 0 ? 2 : 0));
}

void PutInterval(RegisterImage& image, std::size_t first, const Interval& i) {
  PutByte(image, first, IntervalCode(i));
  PutByte(image, first + 1, i.h);
  PutByte(image, first + 2, 0);
  PutByte(image, first + 3, i.m);
  PutByte(image, first + 4, i.s);
  PutWord(image, first + 5, i.n);
}

}  // namespace

void EncodeTwoIntervalSetup(RegisterImage& image, const TMeasurementDefinition& def) {
  PutByte(image, 51, 0);
  PutByte(image, 52, 2);
  PutByte(image, 55, 16);
  PutByte(image, 59, 0);
  PutByte(image, 60, 3);
  Interval a{def.NmsSiH, def.NmsSiM, def.NmsSiS, gDefaultN};
  Interval b = a;
  if (def.NmsMultiInterval) {
    a = {def.NmsMiH1, def.NmsMiM1, def.NmsMiS1, def.NmsMiN1};
    b = {def.NmsMiH2, def.NmsMiM2, def.NmsMiS2, def.NmsMiN2};
  }
  PutInterval(image, 66, a);
  PutInterval(image, 74, b);
}

}  // namespace velmora
