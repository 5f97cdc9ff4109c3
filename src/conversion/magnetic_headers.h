#pragma once
// The headers of the magnetic buffer files of the compass-tilt and magnetic recorders: .MNR,
// .MHN, .MAG, .BMD and .BAD.
#include <string>

#include "conversion/conversion_headers.h"

namespace velmora {

// Each returns the header's lines, CR LF ended, UTF-8.
std::string WriteMnrHeader(const HeaderInputs& in);
std::string WriteMhnHeader(const HeaderInputs& in);
std::string WriteMagHeader(const HeaderInputs& in);
std::string WriteBmdHeader(const HeaderInputs& in);
std::string WriteBadHeader(const HeaderInputs& in);

}  // namespace velmora
