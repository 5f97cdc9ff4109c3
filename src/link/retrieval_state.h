#pragma once
// What a data retrieval leaves for the reports and the main window: the
// program session's fields under their program-wide names.
#include <cstdint>
#include <string>

namespace velmora {

extern int64_t& gRetrievePageNr;     // packet at which the transfer starts; 1 from the beginning
extern int32_t& gRetrieveByteCount;  // bytes this retrieval requests
extern int64_t& gNrDataRetrieved;    // bytes received
extern std::string& gNrDataRetrievedText;
extern int64_t& gNrMeasRetrieved;  // measurements received
extern std::string& gNrMeasRetrievedText;
extern int32_t& gUserNrData;  // bytes the user chose to retrieve
extern bool& gConvNewData;    // the data files were made from a new retrieval

}  // namespace velmora
