/*
 * Turns a recorder's model, firmware and edition into the charges and byte sizes the calculators
 * work with. CalcCharges starts from the per-model tables and lays the adjustments over them in a
 * fixed order. It takes the heart-rate frequency as a parameter, and HrSamplingFrequency derives
 * such a frequency from a setting. ActivityEnergy stands apart and gets its C1 charge from the
 * caller.
 */
#include "setup/calculator_tables.h"

#include "core/per_model_tables.h"
#include "core/setup_model_rows.h"
#include "setup/calc_recorder.h"

namespace velmora {

// Rows are found by position; the numbers in front are only comments, so an inserted row would
// shift every model after it.
const PerModel<TMeasurementBytes> gMeasurementBytes = {{
    /*  0 */ {3, 3, 3},       /*  1 */ {4.5, 3, 3},     /*  2 */ {1.5, 1.5, 1.5},    /*  3 */ {1.5, 1.5, 1.5},
    /*  4 */ {1.5, 1.5, 1.5}, /*  5 */ {4.5, 3, 3},     /*  6 */ {3, 1, 58},         /*  7 */ {3.125, 1, 3},
    /*  8 */ {4.625, 1, 4.5}, /*  9 */ {3, 3, 1},       /* 10 */ {3, 3, 1},          /* 11 */ {6.125, 1, 3},
    /* 12 */ {1.5, 1.5, 1.5}, /* 13 */ {1.5, 1.5, 1.5}, /* 14 */ {3, 6, 1},          /* 15 */ {3, 10, 1},
    /* 16 */ {3, 12, 1},      /* 17 */ {3, 12, 1},      /* 18 */ {1.25, 1.25, 1.25}, /* 19 */ {1.5, 1.5, 750},
    /* 20 */ {1.5, 1.5, 1.5}, /* 21 */ {8, 6, 8},       /* 22 */ {1.5, 1.5, 750},    /* 23 */ {1.5, 1.5, 1.5},
    /* 24 */ {0, 0, 0},       /* 25 */ {1.5, 1.5, 750}, /* 26 */ {4.5, 3, 3},        /* 27 */ {4, 4, 4},
    /* 28 */ {8, 8, 8},       /* 29 */ {2, 2, 750},     /* 30 */ {2, 2, 750},        /* 31 */ {3, 3, 3},
    /* 32 */ {3, 6, 750},     /* 33 */ {1.5, 1.5, 750}, /* 34 */ {1.5, 6, 750},      /* 35 */ {10, 8, 6},
    /* 36 */ {2, 18, 6},      /* 37 */ {2, 2, 750},     /* 38 */ {3, 18, 6},         /* 39 */ {10, 20, 6},
    /* 40 */ {2, 18, 6},      /* 41 */ {3, 18, 6},      /* 42 */ {2, 2, 2},          /* 43 */ {2, 18, 6},
    /* 44 */ {1.5, 1.5, 750},
}};

// A rate of 400 gives 2, so slower sampling raises the charge; 0 counts as 1 Hz instead of
// dividing by zero.
double HrFrequencyFactor(double frequency) { return frequency == 0 ? 800.0 : 800.0 / frequency; }

TCalcCharges CalcCharges(const TCalcRecorder& r, double hrFrequency) {
  TCalcCharges out;
  // An unknown model gets all-zero charges and sizes, which also keeps the table lookups below in
  // range.
  if (r.type < 0 || r.type >= int(kLoggerTypeCount)) return out;
  for (int k = 0; k < 8; ++k) out.C[k] = double(gBatteryCurrents[r.type][k]) / 1000.0;
  out.M = gMeasurementBytes[r.type];
  auto& C = out.C;
  auto scaleFirstThree = [&](double f) {
    for (int k = 0; k < 3; ++k) C[k] *= f;
  };
  // Fixed values are set before the scaling below, so where both apply 0.023 becomes 0.023 * 2.5 =
  // 0.0575.
  if (HasLowFirstCharges(r.type, r.recVersion)) C[0] = C[1] = C[2] = 0.023;
  if (r.edition == atFennick && HasPasteurisationVariant(r.type)) scaleFirstThree(r.recVersion < 21 ? 2.5 : 4.0);
  if (HoldsCtdFw20Flag(r.type) && r.type5Fw20) scaleFirstThree(1.032);
  if (HoldsMagneticFirmwareFlags(r.type) && r.type16Fw8) C[1] = 0.18;
  if (r.isHeartType() && r.recVersion >= gContinuousMinVersion[r.type]) C[7] = 1.73;
  // Placed after the type16Fw8 case, so with both flags set C[1] ends at 1.68 and not 0.18.
  if (HoldsMagneticFirmwareFlags(r.type) && r.oldFwType16) {
    C[0] = 0.0193;
    C[1] = 1.68;
    C[3] = 0.0028;
    C[4] = 0.0028;
    C[6] = 0.0088;
  }
  // The rate-dependent charge sits in C[2] for the measurement-mode models and in C[1] for the
  // other heart types; at 200 Hz it is multiplied by 4.
  if (r.isHeartType()) {
    const double factor = HrFrequencyFactor(hrFrequency);
    if (IsMeasurementModeModel(r.type))
      C[2] *= factor;
    else
      C[1] *= factor;
  }
  return out;
}

// Up to 60 samples the energy follows c1: 30 samples give (60 - 2) / 60, about 0.967 of it. Above
// 60 each range has one fixed value, its upper limit included, and c1 no longer matters.
double ActivityEnergy(double t, double c1) {
  if (t <= 0) return 0;  // an empty burst-list entry samples nothing
  if (t <= 60) return (60 - 60 / t) / 60 * c1;
  if (t <= 300) return 10.833333333333334;
  if (t <= 600) return 12.5;
  if (t <= 1800) return 20.0;
  return 31.666666666666668;
}

}  // namespace velmora

#include <algorithm>

#include "core/heart_filters.h"
#include "core/recorder_families.h"

namespace velmora {

// The model test comes first, so measurement-mode models ignore the firmware version. Setting 0
// reads row 1 and 15 reads row 12. For the other models recorder.type indexes the version table
// directly and must be a valid model number.
uint16_t HrSamplingFrequency(const TCalcRecorder& recorder, int setting) {
  const int row = std::clamp(setting, 1, 12);
  HrFilterBlock block = kHrBlockOldFirmware;
  if (IsMeasurementModeModel(recorder.type))
    block = kHrBlockModels38And41;
  else if (recorder.recVersion >= gContinuousMinVersion[recorder.type])
    block = kHrBlockNewFirmware;
  return HrRecordFrequency(block, row);
}

}  // namespace velmora
