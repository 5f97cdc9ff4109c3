#pragma once
// The measurement definition of the next sequence of the current recorder:
// what the setup dialogs store and the encoder, the calculators, the INI
// files and the reports read.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/measurement_interval.h"
#include "core/model_blocks.h"

namespace velmora {

// The largest and default count of measurements of an interval.
inline constexpr uint16_t gDefaultN = 65520;
// The name the setup code has used for it.
inline constexpr uint16_t kDefaultMeasurementCount = gDefaultN;

// One interval type as the battery and memory calculators see it; the
// calculators read the fields in this order with these widths.
struct TCalcInterval {
  uint8_t Kind = 0;
  int32_t N = 0;
  uint8_t G = 0;
  uint16_t HmsSum = 0;
  int32_t Seconds = 0;
  TCustomSettings Settings;

  friend bool operator==(const TCalcInterval&, const TCalcInterval&) = default;
};

using TCalcIntervals = std::array<TCalcInterval, 7>;  // interval types 1..7 at 0..6
using TPrimaryChoices = std::array<uint16_t, 7>;      // per interval type 1..7 at 0..6

struct TMeasurementDefinition {
  // ---- live definition ----
  double NmsStartDate = 0;  // whole days of the start (UTC for recorders that keep UTC)
  double NmsStartTime = 0;  // fraction of a day
  double NmsDefaultStartDate = 0;
  double NmsDefaultStartTime = 0;
  bool NmsMultiMode = false;
  bool NmsMultiInterval = false;
  uint16_t NmsCalcDays = 7;

  uint16_t NmsSiH = 0, NmsSiM = 2, NmsSiS = 0;
  uint16_t NmsSiN = gDefaultN;
  uint16_t NmsSiG = 0;
  uint16_t NmsSiPrimary = 0;
  std::string gIntervalText = "00:02:00";

  uint16_t NmsMiH1 = 0, NmsMiM1 = 2, NmsMiS1 = 0, NmsMiN1 = 60;
  uint16_t NmsMiH2 = 0, NmsMiM2 = 2, NmsMiS2 = 0, NmsMiN2 = 60;

  TMeasITs NmsMeasITs = DefaultMeasITs();
  TIntSeq NmsIntSeq = AllOnes();
  TPrimaryChoices NmsMeasPrim{};
  uint16_t NmsMiSetting10 = 10;

  uint8_t gBurstIndex = 0;
  bool gBlinkOn = false;
  bool NmsSaveActBuffer = false;
  bool NmsOrientation = false;
  bool gRechargeChk = false;
  uint8_t NmsMeasShift = 0;

  // ---- calculator hand-over ----
  TCalcIntervals NmsIntervals{};
  TIntSeq NmsCalcIntSeq = AllOnes();

  // ---- template copy (the shape of a definition file) ----
  uint16_t NmsIntervalH = 0, NmsIntervalM = 2, NmsIntervalS = 0;
  uint16_t NmsIntervalPrimary = 0, NmsIntervalSecondary = 0;
  uint16_t NmsI1H = 0, NmsI1M = 1, NmsI1S = 0, NmsI1N = gDefaultN;
  uint16_t NmsI2H = 0, NmsI2M = 1, NmsI2S = 0, NmsI2N = gDefaultN;
  TMeasITs NmsTemplateMeasITs = DefaultMeasITs();
  TPrimaryChoices NmsIntervalPrim{};
  TIntSeq NmsTemplateIntSeq = AllOnes();
  uint16_t NmsGpsGoodTpl = 0, NmsGpsAGTpl = 0, NmsGpsDoSITpl = 0;
  bool NmsTemplateGpsPrim = true;
  TGpsSi NmsTemplateGpsSi{0, 1, 0, 1};
  TGpsCor NmsTemplateGpsCor{};
  TFPS NmsTemplateGpsFps{1, 0, 60, 20, 3};
  std::array<bool, 7> NmsTemplateMgpsPrim{};
  std::array<uint8_t, 7> NmsTemplateMgpsSiDef{};
  std::array<uint8_t, 7> NmsTemplateMgpsAG{};
  std::string NmsTemplateName = "MST121005M1430SI";
  std::string NmsDescription = "Meas.Seq.Template-Date(DDMMYY)-TypeChar+Time(HHMM)-SI (Single Interval)";
  uint16_t NmsGenIM = 0;
  std::string NmsTemplateType;
  int32_t NmsTemplateTypeNr = 0;

  // ---- model-specific blocks ----
  uint16_t NmsGpsGood = 0, NmsGpsAG = 0, NmsGpsDoSI = 0;
  bool NmsGpsPrim = false;
  TGpsSi gGpsSi{0, 0, 1, 60};
  TGpsCor gGpsCor{};
  std::array<bool, 7> gMgpsPrim{};
  std::array<uint8_t, 7> gMgpsSiDef{};
  std::array<uint8_t, 7> gMgpsAG{};
  std::array<TGpsCor, 7> gMgpsCor{};
  TFPS gGpsSettings{};
  uint16_t NmsGpsInterval = 0;
  TLogicType gLogicType = ltCl;
  TLogicSource gLogicSource = lsDisabled;
  int32_t gLogicMValue = 0;
  TSatTagSettings NmsSatTagSettings{};
  TKrestTxPulseConfig NmsKrestTxPulse{};
  bool NmsKrestTestTP = false;
  TDateTime gTransmissionDateTime = 0;

  // ---- options of the sensor-recorder dialogs ----
  uint8_t gContinuousSingle = 0;
  bool gLongEcg = false;
  bool NmsSaveEcg = false;
  bool NmsHeartRf = true;
  bool NmsAcousticOn = true;
  bool NmsUnfilteredAcc = false;
  bool NmsExtraMeasurements = false;
  uint8_t NmsAtOffset = 0;
  uint8_t NmsReTransmitInterval = 0;
  uint8_t gNmsCalcType = 10;
  bool NmsRfTimeShift = true;
  uint16_t NmsRfPeriod = 1;

  TDateTime StartDateTime() const { return NmsStartDate + NmsStartTime; }
  void SetStartDateTime(TDateTime value);

  // What the main window does when it is created and when the definition is
  // reset: the start and the default start become `now` (local), the
  // intervals, sequence and GPS block their reset values.
  void ResetToStartup(TDateTime now);
  void ResetIntervals();

  static TMeasITs DefaultMeasITs();
  static TIntSeq AllOnes();
};

// The definition of this program run: program-wide because there is one at a time, which
// every setup dialog, the estimate, the start and the .NMS files work on in turn.
extern TMeasurementDefinition gMeasurementDefinition;

// The measurement definition's defaults, as the type INI's reader, a model
// change and the start-up set them (gContinuousPeriod included); the start
// dates and the template copy stay.
void ResetMeasurementDefinition();

// "hh:mm:ss" of the single interval into gIntervalText.
void FormatIntervalText(TMeasurementDefinition& def);

// The calculator's view of an interval type.
TCalcInterval MakeCalcInterval(const TMeasIT& it, uint8_t kind);

// The template's first two intervals (NmsI1*, NmsI2*).
void SetTemplateTwoIntervals(TMeasurementDefinition& def, const TMeasIT& first, const TMeasIT& second);

// What a dialog's OK stores in the calculator hand-over and the template
// copy, for the three kinds of definition. The live variables of the kind
// (single interval, the two intervals, or NmsMeasITs/NmsIntSeq) must already
// hold the accepted values.
void StoreSingleIntervalLayers(TMeasurementDefinition& def, uint8_t kind = 0);
void StoreTwoIntervalLayers(TMeasurementDefinition& def);
void StoreMultipleIntervalLayers(TMeasurementDefinition& def, const std::array<uint8_t, 7>& kinds = {});

// The template-description dialog of the measurement setup ("Save NMS as Template"); true on OK.
extern std::function<bool()> ExecuteSaveNmsTemplate;

// Names the template of the definition after the date, the recorder letter and the time, then
// asks for its description; true when the user confirmed.
bool AskSaveNmsTemplate(TDateTime now, const FormatSettings& regional);

}  // namespace velmora
