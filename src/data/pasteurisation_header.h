#pragma once
#include <string>

#include "data/data_environment.h"

namespace velmora {

// Takes the pasteurisation and CO2 blocks of a data file's conversion report (the file with
// ".CIT", in any case) into `pu`, before the data file is opened. Without a report the block is not shown;
// a report that cannot be read leaves `pu` as it was.
void ReadPasteurisationHeader(const std::string& dataFileName, PuHeader& pu);

}  // namespace velmora
