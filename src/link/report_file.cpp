/*
 * Joins all lines into one converted text before the file is opened, then writes it in a single
 * call. The stream is checked after closing, because buffered data may fail only then.
 */
#include "link/report_file.h"

#include <fstream>
#include <system_error>

#include "platform/text_codec.h"

namespace velmora {

bool ReportFile::save() const {
  std::error_code ec;
  if (std::filesystem::exists(path_, ec) && !std::filesystem::remove(path_, ec)) return false;
  std::string text;
  for (const auto& l : lines_) {
    text += platform::Utf8ToCp1252(l);
    text += "\r\n";
  }
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
}

}  // namespace velmora
