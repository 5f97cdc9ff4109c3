#include "core/measurement_definition.h"

namespace velmora {

bool NmsMultiInterval = false;
uint16_t NmsSiH = 0, NmsSiM = 0, NmsSiS = 0;
uint16_t NmsMiH1 = 0, NmsMiM1 = 0, NmsMiS1 = 0, NmsMiN1 = 0;
uint16_t NmsMiH2 = 0, NmsMiM2 = 0, NmsMiS2 = 0, NmsMiN2 = 0;
TMeasITs NmsMeasITs{};
TIntSeq NmsIntSeq{};
uint8_t gNmsCalcType = 1;

void ResetMeasurementDefinitionValues() {
  NmsMultiInterval = false;
  NmsSiH = NmsSiM = NmsSiS = 0;
  NmsMiH1 = NmsMiM1 = NmsMiS1 = NmsMiN1 = 0;
  NmsMiH2 = NmsMiM2 = NmsMiS2 = NmsMiN2 = 0;
  NmsMeasITs = {};
  NmsIntSeq = {};
  gNmsCalcType = 1;
}

}  // namespace velmora
