/*
 * Copies a logic recorder's interval setup into the template and calculator layers of the
 * definition, so that these agree with the live values. One entry point spreads a single interval
 * over all seven types, the other copies seven live types and their sequence. Both use the same
 * helpers for the calculator records and the two-interval template, and both take the current
 * start date and time as defaults, so these must be set beforehand.
 */
#include "setup/logic_interval_rules.h"

#include "setup/measurement_definition.h"

namespace velmora {

namespace {

// A calculator record of the interval that keeps the options it held.
void LogicIntervalRecord(TCalcInterval& record, const TMeasIT& interval) {
  // Saved first, because the next line replaces the whole record, options included.
  const TCustomSettings options = record.Settings;
  record = MakeCalcInterval(TMeasIT{interval.H, interval.M, interval.S, interval.N, 0, {}}, 0);
  record.Settings = options;
}

void LogicIntervalTemplatePair(TMeasurementDefinition& d, const TMeasIT& first, const TMeasIT& second) {
  SetTemplateTwoIntervals(d, first, second);
  d.NmsIntervalH = first.H, d.NmsIntervalM = first.M, d.NmsIntervalS = first.S;
  d.NmsIntervalPrimary = 0;
  d.NmsIntervalSecondary = 0;
  d.NmsIntervalPrim = {};
}

}  // namespace

void StoreLogicSingleInterval(TMeasurementDefinition& d, SingleInterval interval) {
  d.NmsSiH = interval.h, d.NmsSiM = interval.m, d.NmsSiS = interval.s;
  FormatIntervalText(d);
  const TMeasIT plain{interval.h, interval.m, interval.s, gDefaultN, 0, {}};
  LogicIntervalTemplatePair(d, plain, plain);
  d.NmsTemplateMeasITs.fill(plain);
  d.NmsTemplateIntSeq = TMeasurementDefinition::AllOnes();
  for (TCalcInterval& record : d.NmsIntervals) LogicIntervalRecord(record, plain);
  d.NmsCalcIntSeq = TMeasurementDefinition::AllOnes();
  d.NmsDefaultStartDate = d.NmsStartDate;
  d.NmsDefaultStartTime = d.NmsStartTime;
}

void StoreLogicIntervalTypes(TMeasurementDefinition& d) {
  for (std::size_t i = 0; i < 7; ++i) {
    const TMeasIT& live = d.NmsMeasITs[i];
    d.NmsTemplateMeasITs[i] = TMeasIT{live.H, live.M, live.S, live.N, 0, {}};
    LogicIntervalRecord(d.NmsIntervals[i], live);
  }
  d.NmsTemplateIntSeq = d.NmsIntSeq;
  d.NmsCalcIntSeq = d.NmsIntSeq;
  // The two-interval template has room for the first two types only.
  LogicIntervalTemplatePair(d, d.NmsMeasITs[0], d.NmsMeasITs[1]);
  d.NmsDefaultStartDate = d.NmsStartDate;
  d.NmsDefaultStartTime = d.NmsStartTime;
}

}  // namespace velmora
