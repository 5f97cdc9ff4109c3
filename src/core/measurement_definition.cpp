/*
 * Keeps the program-wide measurement definition and copies accepted dialog values into the two
 * layers that other code reads: the calculator hand-over and the template copy. A setup dialog
 * fills the live fields of its kind, then calls the matching Store function. That function
 * converts the intervals with MakeCalcInterval and sets the sequence that tells which of the seven
 * interval types each of the 14 steps uses. The resets work on live fields and leave both layers
 * as they are. AskSaveNmsTemplate names the template and hands over to the dialog hook.
 */
#include "core/measurement_definition.h"

#include <cstdio>

#include "core/current_logger.h"
#include "core/features.h"
#include "core/date_time_text.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/rounding.h"

namespace velmora {

TMeasurementDefinition gMeasurementDefinition;

TMeasITs TMeasurementDefinition::DefaultMeasITs() {
  TMeasITs its;
  for (TMeasIT& it : its) it = TMeasIT{0, 2, 0, 60, 0, {}};
  return its;
}

TIntSeq TMeasurementDefinition::AllOnes() {
  TIntSeq seq;
  seq.steps.fill(1);
  return seq;
}

// Splits the value at the day boundary, and StartDateTime adds the halves again: 39500.25 is kept
// as 39500 and 0.25.
void TMeasurementDefinition::SetStartDateTime(TDateTime value) {
  NmsStartDate = double(DatePart(value));
  NmsStartTime = TimePart(value);
}

void TMeasurementDefinition::ResetToStartup(TDateTime now) {
  NmsStartDate = NmsDefaultStartDate = double(DatePart(now));
  NmsStartTime = NmsDefaultStartTime = TimePart(now);
  ResetIntervals();
}

// NmsSiG, NmsSiPrimary and gIntervalText keep their values here; ResetMeasurementDefinition resets
// them as well.
void TMeasurementDefinition::ResetIntervals() {
  NmsSiH = 0, NmsSiM = 2, NmsSiS = 0, NmsSiN = gDefaultN;
  NmsMiH1 = 0, NmsMiM1 = 2, NmsMiS1 = 0, NmsMiN1 = 60;
  NmsMiH2 = 0, NmsMiM2 = 2, NmsMiS2 = 0, NmsMiN2 = 60;
  NmsMeasITs = DefaultMeasITs();
  NmsIntSeq = AllOnes();
  NmsMeasPrim = {};
  NmsMiSetting10 = 10;
  NmsGpsInterval = 0;
  gGpsSi = TGpsSi{0, 0, 1, 60};
  gGpsCor = {};
  gMgpsCor = {};
}

void ResetMeasurementDefinition() {
  TMeasurementDefinition& d = gMeasurementDefinition;
  d.ResetIntervals();
  d.NmsSiG = 0;
  d.NmsSiPrimary = 0;
  // Has to match the 0, 2, 0 that ResetIntervals stores in NmsSiH, NmsSiM and NmsSiS, since the
  // text is not formatted anew here.
  d.gIntervalText = "00:02:00";
  d.gContinuousSingle = 0;
  d.gLongEcg = false;
  gContinuousPeriod = 1;
}

void FormatIntervalText(TMeasurementDefinition& def) {
  char text[32];
  // The precision pads to two digits but cuts nothing, so 100 hours read "100:00:00". Three 16-bit
  // values and two colons take at most 17 characters, which fits the buffer.
  std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u", unsigned(def.NmsSiH), unsigned(def.NmsSiM), unsigned(def.NmsSiS));
  def.gIntervalText = text;
}

TCalcInterval MakeCalcInterval(const TMeasIT& it, uint8_t kind) {
  TCalcInterval c;
  c.Kind = kind;
  c.N = it.N;
  c.G = uint8_t(it.G);
  // A bare sum of the three fields, not a duration: 1 h 2 min 3 s gives HmsSum 6 but Seconds 3723.
  c.HmsSum = uint16_t(it.H + it.M + it.S);
  c.Seconds = int32_t(it.H) * 3600 + int32_t(it.M) * 60 + int32_t(it.S);
  // The calculators look only at these options.
  c.Settings.Blink = it.Settings.Blink;
  c.Settings.BurstIndex = it.Settings.BurstIndex;
  c.Settings.ContinuousMeasurement = it.Settings.ContinuousMeasurement;
  c.Settings.SaveActBuffer = it.Settings.SaveActBuffer;
  return c;
}

void SetTemplateTwoIntervals(TMeasurementDefinition& d, const TMeasIT& a, const TMeasIT& b) {
  d.NmsI1H = a.H, d.NmsI1M = a.M, d.NmsI1S = a.S, d.NmsI1N = a.N;
  d.NmsI2H = b.H, d.NmsI2M = b.M, d.NmsI2S = b.S, d.NmsI2N = b.N;
}

namespace {

TIntSeq Alternating() {
  TIntSeq seq;
  // TIntSeq counts its steps from 1, so the odd steps take interval type 1 and the even ones type
  // 2: 1, 2, 1, 2 and so on.
  for (std::size_t k = 1; k <= 14; ++k) seq[k] = uint8_t(k % 2 == 1 ? 1 : 2);
  return seq;
}

}  // namespace

void StoreSingleIntervalLayers(TMeasurementDefinition& d, uint8_t kind) {
  TMeasIT it{d.NmsSiH, d.NmsSiM, d.NmsSiS, gDefaultN, d.NmsSiG, {}};
  it.Settings.Blink = d.gBlinkOn;
  it.Settings.BurstIndex = d.gBurstIndex;
  it.Settings.ContinuousMeasurement = d.gContinuousSingle != 0;
  it.Settings.SaveActBuffer = d.NmsSaveActBuffer;
  FormatIntervalText(d);
  d.NmsIntervalH = d.NmsSiH, d.NmsIntervalM = d.NmsSiM, d.NmsIntervalS = d.NmsSiS;
  // The template gets the bare times, while the GPS count and the options in `it` go to the
  // calculators alone.
  const TMeasIT plain{d.NmsSiH, d.NmsSiM, d.NmsSiS, gDefaultN, 0, {}};
  SetTemplateTwoIntervals(d, plain, plain);
  d.NmsTemplateMeasITs.fill(plain);
  d.NmsTemplateIntSeq = TMeasurementDefinition::AllOnes();
  d.NmsIntervals.fill(MakeCalcInterval(it, kind));
  d.NmsCalcIntSeq = TMeasurementDefinition::AllOnes();
}

void StoreTwoIntervalLayers(TMeasurementDefinition& d) {
  const TMeasIT a{d.NmsMiH1, d.NmsMiM1, d.NmsMiS1, d.NmsMiN1, 0, {}};
  const TMeasIT b{d.NmsMiH2, d.NmsMiM2, d.NmsMiS2, d.NmsMiN2, 0, {}};
  SetTemplateTwoIntervals(d, a, b);
  d.NmsTemplateMeasITs.fill(a);
  // Index 1 is interval type 2. The remaining slots repeat the first interval as filler, because
  // the alternating sequence names types 1 and 2 only.
  d.NmsTemplateMeasITs[1] = b;
  d.NmsTemplateIntSeq = Alternating();
  for (std::size_t i = 0; i < 7; ++i) d.NmsIntervals[i] = MakeCalcInterval(d.NmsTemplateMeasITs[i], 0);
  d.NmsCalcIntSeq = Alternating();
}

void StoreMultipleIntervalLayers(TMeasurementDefinition& d, const std::array<uint8_t, 7>& kinds) {
  d.NmsTemplateMeasITs = d.NmsMeasITs;
  d.NmsTemplateIntSeq = d.NmsIntSeq;
  d.NmsIntervalPrim = d.NmsMeasPrim;
  SetTemplateTwoIntervals(d, d.NmsMeasITs[0], d.NmsMeasITs[1]);
  d.NmsIntervalH = d.NmsMeasITs[0].H, d.NmsIntervalM = d.NmsMeasITs[0].M, d.NmsIntervalS = d.NmsMeasITs[0].S;
  // Index i stands for interval type i + 1 in both arrays, so kinds must be in the order of
  // NmsMeasITs.
  for (std::size_t i = 0; i < 7; ++i) d.NmsIntervals[i] = MakeCalcInterval(d.NmsMeasITs[i], kinds[i]);
  d.NmsCalcIntSeq = d.NmsIntSeq;
}

std::function<bool()> ExecuteSaveNmsTemplate;

bool AskSaveNmsTemplate(TDateTime now, const FormatSettings& regional) {
  TMeasurementDefinition& def = gMeasurementDefinition;
  const TCurrentLogger& l = CurrentLogger();
  std::string d = FormatDateTime("ddddd", now, regional);
  std::string t = FormatDateTime("tt", now, regional);
  StripSeparators(d);
  StripSeparators(t);
  def.NmsGenIM = def.NmsMultiInterval ? 1 : 0;
  const char* suffix = def.NmsMultiInterval ? "MI" : "SI";
  // Name and type are stored before the dialog runs, so they stay changed when the user cancels or
  // no dialog is set.
  def.NmsTemplateName =
      "MST" + d + TCurrentLogger::GetRecorderLetter(l.TypeNr(), static_cast<uint16_t>(l.SerialNumber())) + t + suffix;
  def.NmsTemplateType = std::string(gTypeTable[l.TypeNr()].Name);
  return ExecuteSaveNmsTemplate ? ExecuteSaveNmsTemplate() : false;
}

}  // namespace velmora
