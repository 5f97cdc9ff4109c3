#include "link/retrieval_state.h"

#include "core/recorder_session.h"

namespace velmora {

int64_t& gRetrievePageNr = gProgramSession.gRetrievePageNr;
int32_t& gRetrieveByteCount = gProgramSession.gRetrieveByteCount;
int64_t& gNrDataRetrieved = gProgramSession.gNrDataRetrieved;
std::string& gNrDataRetrievedText = gProgramSession.gNrDataRetrievedText;
int64_t& gNrMeasRetrieved = gProgramSession.gNrMeasRetrieved;
std::string& gNrMeasRetrievedText = gProgramSession.gNrMeasRetrievedText;
int32_t& gUserNrData = gProgramSession.gUserNrData;
bool& gConvNewData = gProgramSession.gConvNewData;

}  // namespace velmora
