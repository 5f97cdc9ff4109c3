#include "core/measurement_definition.h"

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"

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

std::string NmsTemplateName, NmsTemplateType;
bool NmsGenIM = false;
std::function<bool()> ExecuteSaveNmsTemplate;
TDateTime gReconStartDate = 0, gReconStartTime = 0;

bool AskSaveNmsTemplate(TDateTime now, const FormatSettings& regional) {
  const TCurrentLogger& l = CurrentLogger();
  std::string d = FormatDateTime("ddddd", now, regional);
  std::string t = FormatDateTime("tt", now, regional);
  StripSeparators(d);
  StripSeparators(t);
  NmsGenIM = NmsMultiInterval;
  const char* suffix = NmsMultiInterval ? "MI" : "SI";
  NmsTemplateName = "MST" + d + TCurrentLogger::GetRecorderLetter(l.TypeNr(), static_cast<uint16_t>(l.SerialNumber())) +
                    t + suffix;
  NmsTemplateType = std::string(gTypeTable[l.TypeNr()].Name);
  return ExecuteSaveNmsTemplate ? ExecuteSaveNmsTemplate() : false;
}

}  // namespace velmora
