#pragma once
// The measurement-definition values that the setup dialogs fill and the recorder rules and
// reports read (without validating them).

#include <cstdint>
#include <functional>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/measurement_interval.h"

namespace velmora {

extern bool NmsMultiInterval;  // two alternating intervals instead of one
extern uint16_t NmsSiH, NmsSiM, NmsSiS;  // the single interval
extern uint16_t NmsMiH1, NmsMiM1, NmsMiS1, NmsMiN1;  // alternating interval 1 and its count
extern uint16_t NmsMiH2, NmsMiM2, NmsMiS2, NmsMiN2;  // alternating interval 2 and its count
extern TMeasITs NmsMeasITs;  // the seven interval types
extern TIntSeq NmsIntSeq;    // the 14-step interval sequence
extern uint8_t gNmsCalcType; // heart-rate setting 1..12 (12: the imported filter)

// Puts every value above back to its start.
void ResetMeasurementDefinitionValues();

// The template being saved: its file name, recorder type and whether it has multiple intervals.
extern std::string NmsTemplateName, NmsTemplateType;
extern bool NmsGenIM;
// The template-description dialog of the measurement setup ("Save NMS as Template"); true on OK.
extern std::function<bool()> ExecuteSaveNmsTemplate;

// Names the template after the date, the recorder letter and the time, then asks for its
// description; true when the user confirmed.
bool AskSaveNmsTemplate(TDateTime now, const FormatSettings& regional);

// Start date and time chosen for a reconversion.
extern TDateTime gReconStartDate, gReconStartTime;

}  // namespace velmora
