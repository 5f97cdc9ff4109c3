#pragma once
// The battery and memory simulation of a measurement definition that has not
// been started yet: measurement by measurement from the start time until the
// battery is empty or the memory full.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/date_time.h"
#include "core/shared_records.h"
#include "setup/calc_recorder.h"
#include "setup/measurement_definition.h"

namespace velmora {

struct TNmsCalcSnapshot {
  int32_t MeasTaken = 0;
  double EnergyUsed = 0;
  double EnergyLeft = 0;
  int64_t MemoryLeft = 0;
  int32_t Count1 = 0, Count2 = 0, Count3 = 0, Count4 = 0;
  int32_t RfCount = 0;
  int32_t AtCount = 0;
};

struct TNmsCalcRow {
  TDateTime Time = 0;
  uint16_t BatteryUsedPct = 0;
  uint16_t MemoryUsedPct = 0;
  int32_t MeasTaken = 0;
  int32_t Count1 = 0, Count2 = 0, Count3 = 0;
  uint8_t Step = 0;
  uint8_t IntervalType = 0;
};

inline constexpr int kNmsCalcMaxRows = 56;

struct TNmsCalcResult {
  bool BatteryEmpty = false;
  TDateTime BatteryEmptyTime = 0;
  int32_t BatteryEmptyDays = 0;
  uint16_t BatteryEmptyHours = 0;
  int32_t BatteryEmptyMemory = 0;
  uint8_t BatteryEmptyStep = 0;
  uint8_t BatteryEmptyInterval = 0;
  int32_t BatteryEmptyCycle = 0;
  int32_t BatteryEmptyMeasurement = 0;
  TNmsCalcSnapshot BatteryEmptySnapshot;
  bool MemoryFull = false;
  TDateTime MemoryFullTime = 0;
  int32_t MemoryFullDays = 0;
  uint16_t MemoryFullHours = 0;
  uint8_t MemoryFullStep = 0;
  uint8_t MemoryFullInterval = 0;
  int32_t MemoryFullCycle = 0;
  int32_t MemoryFullMeasurement = 0;
  TNmsCalcSnapshot MemoryFullSnapshot;
  std::array<TNmsCalcRow, kNmsCalcMaxRows> Rows{};  // Rows[0] is row 1
  uint8_t RowCount = 0;
  int32_t SavedCount = 0;
};

// What the simulation reads besides the recorder.
struct TNmsCalcInputs {
  TCalcIntervals intervals{};      // interval types 1..7 at 0..6
  TIntSeq sequence;                // NmsCalcIntSeq
  TCD_SET setup;                   // gCalcSetup as the dialogs prepared it
  int32_t calcMemorySize = 87236;  // memory when no recorder is selected
  uint8_t nmsCalcType = 10;        // heart-rate sampling setting 1..12
  uint16_t continuousPeriod = 5;   // seconds
  uint8_t reTransmitInterval = 0;  // acoustic retransmission period, minutes
  bool acousticOn = true;
  int32_t dremoTemperature = 25;  // °C, model 37
  uint16_t calcDays = 7;          // experiment period
  TDateTime now = 0;              // the moment of the calculation
};

// Everything one run leaves behind.
struct TNmsSimulation {
  TNmsCalcResult result;
  int32_t totMem = 0;       // gCalcSetup.TotMEM after the run
  int32_t bel = 0;          // gCalcSetup.BEL after the energy before the start
  double usagePerWeek = 0;  // gNmsUsagePerWeek, µAh
  // gCalcBlocks: the last acoustic retransmission count, when one was made.
  std::optional<int32_t> calcBlocks;
  bool periodReached = false;
  TDateTime periodTime = 0;
  TNmsCalcSnapshot periodSnapshot;
  int32_t extraMeasurements = 0, extraRf = 0, extraAt = 0;
  TDateTime extraEmptyTime = 0;
  // Set when the model cannot be simulated; nothing else is then valid.
  std::optional<std::string> unsupported;
};

// The simulation's inputs from the measurement definition and the
// calculator inputs prepared for it.
TNmsCalcInputs NmsCalcInputsFrom(const TMeasurementDefinition& def, const TCD_SET& setup, TDateTime now);

// Runs the simulation for `recorder`. Never loops without end: a pass that
// changes nothing ends the run.
TNmsSimulation SimulateNms(const TCalcRecorder& recorder, const TNmsCalcInputs& inputs);

// The interval type of step `step` of a 14-step type: step 15 wraps to 1.
inline constexpr int kSequenceSteps = 14;

}  // namespace velmora
