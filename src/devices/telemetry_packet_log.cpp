/*
 * Builds the path and the text line of a packet log and appends the line to the file. The file is
 * opened and closed for each line, so no handle stays open between packets.
 */
#include "devices/telemetry_packet_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/date_time_text.h"
#include "devices/online_files.h"

namespace velmora {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string PacketLogPath(const std::string& dataFileName, std::string_view extension) {
  return std::filesystem::path(dataFileName).replace_extension(extension).string();
}

std::string PacketLogLine(TDateTime time, std::span<const uint8_t, 6> packet, const FormatSettings& fs) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = DateTimeToStr(time, fs) + "\t";
  for (uint8_t b : packet) {
    // The high half comes first: 0xA5 gives "A5", and six bytes give twelve digits.
    line += kDigits[b >> 4];
    line += kDigits[b & 0x0F];
  }
  return line + "\r\n";
}

void AppendPacketLog(const std::string& path, std::string_view line) {
  // Binary mode writes the line's own "\r\n" unchanged.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "ab"));
  if (!file) throw OnlineError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  // Buffered bytes may reach the disk only at fclose, so both results count. The release keeps
  // FileCloser from closing the file twice.
  const bool written = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size();
  // Closed even when the write failed; a failed close loses the line as well.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) throw OnlineError("Cannot write file \"" + path + "\". " + std::strerror(errno));
}

}  // namespace velmora
