/*
 * Formats packets as text lines and writes them to disk. PacketFileLine feeds
 * AppendPacketFileLine, which opens and closes the packet file for each line, while
 * ReceiverLogLine feeds a ReceiverLog that stays open. The line builders add no line end; the two
 * writers append CR LF, and they throw when a write fails.
 */
#include "telemetry/test_files.h"

#include <stdexcept>

#include "core/date_time_text.h"
#include "core/mes_packet.h"

namespace velmora {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr std::string_view kLineEnd = "\r\n";

void AppendHex(std::string& text, uint8_t b) {
  text += kDigits[b >> 4];
  text += kDigits[b & 0x0F];
}

}  // namespace

std::string PacketHexFirstFirst(std::span<const uint8_t, 6> packet) {
  std::string text;
  for (uint8_t b : packet) AppendHex(text, b);
  return text;
}

std::string PacketHexLastFirst(std::span<const uint8_t, 6> packet, int count) {
  std::string text;
  // A count above 6 is cut to the packet's size and 0 gives an empty text; the bytes 12 34 with
  // count 2 become "34 12".
  for (int i = std::min(count, 6) - 1; i >= 0; --i) {
    AppendHex(text, packet[std::size_t(i)]);
    if (i > 0) text += ' ';
  }
  return text;
}

std::string PacketFileLine(uint64_t counter, TDateTime time, std::span<const uint8_t, 6> packet,
                           const FormatSettings& fs) {
  const TMesPacket p = DecodeMesPacket(packet);
  return std::to_string(counter) + "\t" + DateToStr(time, fs) + " " + TimeToStr(time, fs) + "\t" +
         PacketHexFirstFirst(packet) + "\t" + std::to_string(p.RecId) + "\t" + std::to_string(p.MeasId) + "\t" +
         std::to_string(p.Temp) + "\t" + std::to_string(p.Press);
}

std::string ReceiverTimeText(TDateTime time, const FormatSettings& fs) {
  return FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", time, fs);
}

std::string ReceiverMemoLine(uint32_t total, const std::string& timeText, const std::string& packetText,
                             uint32_t errors) {
  return std::to_string(total) + " " + timeText + " " + packetText + " " + std::to_string(errors);
}

std::string ReceiverLogLine(uint32_t total, const std::string& timeText, const std::string& packetText,
                            const TStatisticsCounters& c) {
  // The ten fields follow the column order of kReceiverLogHeader.
  return std::to_string(total) + "\t" + timeText + "\t" + packetText + "\t" + std::to_string(c.FLastID) + "\t" +
         std::to_string(c.FLastCount) + "\t" + std::to_string(c.FLastTemp) + "\t" + std::to_string(c.FLastPress) +
         "\t" + std::to_string(c.FErrors) + "\t" + std::to_string(c.FPackLostError) + "\t" +
         std::to_string(c.FPackLostCountError);
}

void AppendPacketFileLine(const std::filesystem::path& file, std::string_view line) {
  std::error_code ec;
  // Asked before the stream is opened, because opening creates the file.
  const bool fresh = !std::filesystem::exists(file, ec);
  // Binary mode keeps the CR LF as written; text mode on Windows would add a second CR.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) throw std::runtime_error("Cannot open " + file.string() + " for writing");
  if (fresh) out << kPacketFileHeader << kLineEnd;
  out << line << kLineEnd;
  // Closing writes out what is still buffered, so the check after it also catches a full disk.
  out.close();
  if (!out) throw std::runtime_error("Cannot write " + file.string());
}

ReceiverLog::ReceiverLog(const std::filesystem::path& file) : out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("Cannot open " + file.string() + " for writing");
  Line(kReceiverLogHeader);
}

void ReceiverLog::Line(std::string_view line) {
  out_ << line << kLineEnd;
  // Flushed per line so that a failure shows at the line that caused it.
  out_.flush();
  if (!out_) throw std::runtime_error("Cannot write test.log");
}

}  // namespace velmora
