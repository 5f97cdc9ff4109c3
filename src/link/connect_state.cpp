#include "link/connect_state.h"

#include "core/recorder_session.h"

namespace velmora {

bool& gDeviceFromWizard = gProgramSession.gDeviceFromWizard;
bool& gCrcTestOnRid = gProgramSession.gCrcTestOnRid;
std::string& gPcConnectionTime = gProgramSession.gPcConnectionTime;
bool& gTypeSwitched = gProgramSession.gTypeSwitched;
bool& gCrcPassedOnCompare = gProgramSession.gCrcPassedOnCompare;
bool& gPowerDownRegistered = gProgramSession.gPowerDownRegistered;
bool& gConnFlag36 = gProgramSession.gConnFlag36;
bool& gConnFlag37 = gProgramSession.gConnFlag37;
bool& gDataRetrieved = gProgramSession.gDataRetrieved;
bool& gNoDataPending = gProgramSession.gNoDataPending;
bool& gRetrieveByUserDefinition = gProgramSession.gRetrieveByUserDefinition;
bool& gRecorderOpFailed = gProgramSession.gRecorderOpFailed;
bool& gRitFlag = gProgramSession.gRitFlag;
bool& gCalReportOk = gProgramSession.gCalReportOk;
bool& gCompareRidInSnms = gProgramSession.gCompareRidInSnms;
bool& gRid38Is70 = gProgramSession.gRid38Is70;
uint8_t& gReconState = gProgramSession.gReconState;
int64_t& gLastUplNrData = gProgramSession.gLastUplNrData;
uint16_t& gSequenceNr = gProgramSession.gSequenceNr;
std::string& gSequenceNrText = gProgramSession.gSequenceNrText;
std::string& gRecorderFileBase = gProgramSession.gRecorderFileBase;
std::string& gSequenceFileBase = gProgramSession.gSequenceFileBase;
uint16_t& gExtraTempRaw = gProgramSession.gExtraTempRaw;
uint16_t& gExtraPressRaw = gProgramSession.gExtraPressRaw;
uint16_t& gExtraCondRaw = gProgramSession.gExtraCondRaw;
bool& gExtraTempValid = gProgramSession.gExtraTempValid;
bool& gExtraPressValid = gProgramSession.gExtraPressValid;
bool& gExtraCondValid = gProgramSession.gExtraCondValid;
TMBC_RES& gConnectEstimate = gProgramSession.gConnectEstimate;
uint8_t& gConnectIntervalMode = gProgramSession.gConnectIntervalMode;

}  // namespace velmora
