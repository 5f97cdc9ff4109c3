#pragma once
#include <string>
#include <string_view>

namespace velmora::platform {

// Recorder files, reports and data files are Windows-1252 with CR LF line ends; strings inside
// the program are UTF-8. These convert at the file boundary.
std::string Utf8ToCp1252(std::string_view utf8);  // characters outside the code page become '?'
std::string Cp1252ToUtf8(std::string_view cp1252);

// LF or CR LF line ends to CR LF, and back to LF.
std::string ToCrLf(std::string_view text);
std::string FromCrLf(std::string_view text);

}  // namespace velmora::platform
