#pragma once
// Where the two battery and memory calculators part ways in one measurement
// round: the estimate of a running sequence (EstimateReplay) and the
// simulation of a new one for the .NMS report (NmsSimulator) follow the
// same family rules (family_steps.h) but for the points of this table, one
// row each.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/conversion_model_rows.h"
#include "core/setup_model_rows.h"

namespace velmora {

// Where the C3 charge of a CTD measurement is paid.
enum class TCtdWriteCharge : uint8_t {
  WithMeasurement,   // in the measurement's own sum, then the save rule A
  AfterMeasurement,  // added on its own after the measurement, then the save rule A
  AtBlockWrite,      // only when 25 measurements (32 with the sub-type) fill a block
};

struct TCtdRule {
  uint8_t largeFrom, largeTo;  // sensor modes whose regular measurement stores M1
  TCtdWriteCharge writeCharge;
  bool channel1FollowsTotals;  // channel 1 holds the measurements taken and the memory used
};

// What a GPS round measures on an interval Kind.
enum class TGpsKind : uint8_t {
  None,         // the round counts only
  Both,         // both channels every time
  FirstEvery,   // channel 1 every time, channel 2 every G-th time
  SecondEvery,  // channel 2 every time, channel 1 every G-th time
};

struct TStepRules {
  // Types 0, 1, 26: a round takes a pair of measurements in high resolution
  // (true), or else on the low-resolution models that count twice.
  bool highResTakesPairs;
  TCtdRule ctd;        // type 5
  TCtdRule tarvikCtd;  // type 21
  // GPS: the first round pays for the fixes the recorder reports (true), or
  // measures channel 1.
  bool gpsStartsWithFixes;
  std::array<TGpsKind, 4> gpsKinds;  // by Kind 0, 1, 2 and any other
  // Logic types: the rounds follow the in-water and on-deck phases (true),
  // or only count and sleep, the measurements being paid at the stop.
  bool logicByPhases;
  // Two sensors: a burst at the G-th measurement leaves the secondary
  // counter running.
  bool burstKeepsSecondary;
  // Temperature and pressure: the models of the 16-bit mode, whether it
  // counts on channel 1, and the charge of a second-sensor-only measurement.
  bool (*sixteenBitModel)(int type);
  bool sixteenBitCountsChannel1;
  uint8_t secondSensorCharge;
  // Heart rate: the first measurement's charge in one sum, the RF option
  // charged only on a radio model, and the blink before the buffer.
  bool heartStartInOneSum;
  bool heartRfNeedsRadioModel;
  bool heartBlinkBeforeBuffer;
  // Heart rate with activity (type 32): the charges of the first measurement
  // in the order they are added, and Kind 2 measured as Kind 1.
  std::string_view heartActivityStart;
  bool heartActivityKind2AsKind1;
  // Telemetry transmitter: the charges of a measurement, and the blink
  // before the save rule.
  std::string_view transmitterCharges;
  bool transmitterBlinkFirst;
  // Activity with sampled bursts: the share of C1 in the first measurement,
  // the M0 bytes of a Kind-1 round towards a block, whether a round of any
  // other Kind measures the temperature, and the blink at the round's end.
  double activityStartC1Share;
  bool activityKind1CountsM0;
  bool activityOtherKindMeasures;
  bool activityBlinks;
  // Heart rate with activity, newer: the first measurement's charge in one sum.
  bool heartActivityBurstStartInOneSum;
};

inline constexpr TStepRules kEstimateStepRules{
    .highResTakesPairs = false,
    .ctd = {3, 255, TCtdWriteCharge::WithMeasurement, true},
    .tarvikCtd = {3, 255, TCtdWriteCharge::WithMeasurement, false},
    .gpsStartsWithFixes = true,
    .gpsKinds = {TGpsKind::Both, TGpsKind::FirstEvery, TGpsKind::SecondEvery, TGpsKind::None},
    .logicByPhases = false,
    .burstKeepsSecondary = true,
    .sixteenBitModel = HasSixteenBitModeFirmware,
    .sixteenBitCountsChannel1 = true,
    .secondSensorCharge = 0,
    .heartStartInOneSum = false,
    .heartRfNeedsRadioModel = true,
    .heartBlinkBeforeBuffer = true,
    .heartActivityStart = "0134726",
    .heartActivityKind2AsKind1 = true,
    .transmitterCharges = "01345",
    .transmitterBlinkFirst = true,
    .activityStartC1Share = 1.0,
    .activityKind1CountsM0 = false,
    .activityOtherKindMeasures = true,
    .activityBlinks = false,
    .heartActivityBurstStartInOneSum = false,
};

inline constexpr TStepRules kSimulationStepRules{
    .highResTakesPairs = true,
    .ctd = {3, 3, TCtdWriteCharge::AfterMeasurement, false},
    .tarvikCtd = {4, 4, TCtdWriteCharge::AtBlockWrite, false},
    .gpsStartsWithFixes = false,
    .gpsKinds = {TGpsKind::FirstEvery, TGpsKind::SecondEvery, TGpsKind::None, TGpsKind::None},
    .logicByPhases = true,
    .burstKeepsSecondary = false,
    .sixteenBitModel = TakesSixteenBitMode,
    .sixteenBitCountsChannel1 = false,
    .secondSensorCharge = 1,
    .heartStartInOneSum = true,
    .heartRfNeedsRadioModel = false,
    .heartBlinkBeforeBuffer = false,
    .heartActivityStart = "0123467",
    .heartActivityKind2AsKind1 = false,
    .transmitterCharges = "013",
    .transmitterBlinkFirst = false,
    .activityStartC1Share = 0.75,
    .activityKind1CountsM0 = true,
    .activityOtherKindMeasures = false,
    .activityBlinks = true,
    .heartActivityBurstStartInOneSum = true,
};

}  // namespace velmora
