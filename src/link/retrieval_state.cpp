#include "link/retrieval_state.h"

namespace velmora {

int64_t gRetrievePageNr = 1;
int32_t gRetrieveByteCount = 0;
int64_t gNrDataRetrieved = 0;
std::string gNrDataRetrievedText;
int64_t gNrMeasRetrieved = 0;
std::string gNrMeasRetrievedText;
int32_t gUserNrData = 0;
bool gConvNewData = false;

void ResetRetrievalState() {
  gRetrievePageNr = 1;
  gRetrieveByteCount = 0;
  gNrDataRetrieved = gNrMeasRetrieved = 0;
  gNrDataRetrievedText.clear();
  gNrMeasRetrievedText.clear();
  gUserNrData = 0;
  gConvNewData = false;
}

}  // namespace velmora
