#include "link/connect_state.h"

namespace velmora {

bool gDeviceFromWizard = false;
bool gCrcTestOnRid = true;
std::string gPcConnectionTime;
bool gTypeSwitched = false;
bool gCrcPassedOnCompare = false;
bool gPowerDownRegistered = false;
bool gConnFlag36 = false;
bool gConnFlag37 = false;
bool gDataRetrieved = false;
bool gNoDataPending = false;
bool gRetrieveByUserDefinition = false;
bool gRecorderOpFailed = false;
bool gRitFlag = false;
bool gCalReportOk = false;
bool gCompareRidInSnms = false;
bool gRid38Is70 = false;
uint8_t gReconState = 0;
int64_t gLastUplNrData = 0;
uint16_t gSequenceNr = 0;
std::string gSequenceNrText;
std::string gRecorderFileBase;
std::string gSequenceFileBase;
uint16_t gExtraTempRaw = 0, gExtraPressRaw = 0, gExtraCondRaw = 0;
bool gExtraTempValid = false, gExtraPressValid = false, gExtraCondValid = false;
TMBC_RES gConnectEstimate;
uint8_t gConnectIntervalMode = 1;

void ResetConnectState() {
  gDeviceFromWizard = false;
  gCrcTestOnRid = true;
  gPcConnectionTime.clear();
  gTypeSwitched = gCrcPassedOnCompare = gPowerDownRegistered = false;
  gConnFlag36 = gConnFlag37 = gDataRetrieved = gNoDataPending = false;
  gRetrieveByUserDefinition = gRecorderOpFailed = gRitFlag = gCalReportOk = false;
  gCompareRidInSnms = gRid38Is70 = false;
  gReconState = 0;
  gLastUplNrData = 0;
  gSequenceNr = 0;
  gSequenceNrText.clear();
  gRecorderFileBase.clear();
  gSequenceFileBase.clear();
  gExtraTempRaw = gExtraPressRaw = gExtraCondRaw = 0;
  gExtraTempValid = gExtraPressValid = gExtraCondValid = false;
  gConnectEstimate = TMBC_RES{};
  gConnectIntervalMode = 1;
}

}  // namespace velmora
