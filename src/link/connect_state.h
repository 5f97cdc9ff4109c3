#pragma once
// What a connection found out, kept for the reports, the retrieval and the
// main window: the program session's fields under their program-wide names.
#include <cstdint>
#include <string>

#include "core/shared_records.h"

namespace velmora {

extern bool& gDeviceFromWizard;         // the link was chosen on a connection-wizard tile
extern bool& gCrcTestOnRid;             // "Perform CRC test when retrieving RID"
extern std::string& gPcConnectionTime;  // "ddddd tt" of this connection
extern bool& gTypeSwitched;             // the worker switched the main window's model
extern bool& gCrcPassedOnCompare;       // both checksum tests failed but two reads agreed
extern bool& gPowerDownRegistered;
extern bool& gConnFlag36;     // the recorder holds data and is not in power-saving sleep
extern bool& gConnFlag37;     // the recorder was in measurement mode
extern bool& gDataRetrieved;  // its data was already retrieved
extern bool& gNoDataPending;  // no unretrieved data waits in the recorder
extern bool& gRetrieveByUserDefinition;
extern bool& gRecorderOpFailed;
extern bool& gRitFlag;  // a .MDD file of this sequence exists
extern bool& gCalReportOk;
extern bool& gCompareRidInSnms;  // the start sequence compares its settings with this RID
extern bool& gRid38Is70;         // model 39: RID register 38 holds 70
extern uint8_t& gReconState;     // reconversion state; a connection starts it afresh
extern int64_t& gLastUplNrData;  // measurements in the recorder's memory
extern uint16_t& gSequenceNr;
extern std::string& gSequenceNrText;
extern std::string& gRecorderFileBase;  // data path + recorder name
extern std::string& gSequenceFileBase;  // data path + sequence number + recorder name

// Extra measurement that some recorders report with their registers.
extern uint16_t &gExtraTempRaw, &gExtraPressRaw, &gExtraCondRaw;
extern bool &gExtraTempValid, &gExtraPressValid, &gExtraCondValid;

// The battery and memory estimate made at the connection, and the interval
// mode of the definition it was made for (1 one interval, 2 two).
extern TMBC_RES& gConnectEstimate;
extern uint8_t& gConnectIntervalMode;

}  // namespace velmora
