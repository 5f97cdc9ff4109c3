#pragma once
#include <filesystem>

namespace velmora {

// Before a new retrieval an earlier raw data file moves to "n#<name>" in its
// folder (n the first free number from 1), and its report (.MIT) to the same
// name with ".MIT". No existing file is ever overwritten: past 99 the numbers
// go on until a free one is found. Throws std::runtime_error naming the file
// when a move fails.
void BackupDataFile(const std::filesystem::path& rawFile);

}  // namespace velmora
