#pragma once
// Text inputs of the calibration rig: opened with the program's own error, read line by line
// without the line ends of either convention.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmora {

// std::runtime_error "Cannot open file <name>" when the file cannot be read.
std::ifstream OpenTextInput(const std::filesystem::path& file);
bool ReadTextLine(std::istream& in, std::string& line);

// The next whitespace-separated number of a text input; a word that is not a number raises
// std::invalid_argument, the end of the input std::out_of_range.
long double ReadNumber(std::istream& in, const std::filesystem::path& file);
long long ReadInteger(std::istream& in, const std::filesystem::path& file);

// A number with "." as decimal point, blanks around it allowed; std::invalid_argument otherwise.
long double ParseNumber(std::string_view text);

}  // namespace velmora
