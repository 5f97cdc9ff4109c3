#pragma once
#include <string>

namespace velmora {

// The measurement number of the first full line among the last 200 bytes of a data file (of
// the second line when the file is shorter); 0 when there is none or it is not a number. The
// wait window's bar runs up to it while a data file is converted or read.
int GetNumberOfMeasurements(const std::string& fileName);

}  // namespace velmora
