#pragma once
// The telemetry bench-test files: the packet logs test.TXD (transmitter) and
// test.RXD (receiver), and the receiver's test.log, with their line layouts.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "telemetry/packet_statistics.h"

namespace velmora {

inline constexpr std::string_view kTransmitterTestFile = "test.TXD";
inline constexpr std::string_view kReceiverTestFile = "test.RXD";
inline constexpr std::string_view kReceiverLogFile = "test.log";

// First line of test.TXD and test.RXD.
inline constexpr std::string_view kPacketFileHeader = "#\tDate Time\tData\tRec ID\tMeas ID\tTemp\tPress";
// First line of test.log.
inline constexpr std::string_view kReceiverLogHeader =
    "#\tDate Time\tData\tRec ID\tMeas ID\tTemp\tPress\tError\tLost Windows\tLost Packs";

// The six bytes as twelve upper-case hexadecimal digits, first byte first.
std::string PacketHexFirstFirst(std::span<const uint8_t, 6> packet);
// The first `count` bytes as two-digit hexadecimal numbers, last byte first, blank-separated.
std::string PacketHexLastFirst(std::span<const uint8_t, 6> packet, int count);

// One line of test.TXD or test.RXD (without line end): counter, date and time, packet and its
// decoded recorder ID, measurement ID, temperature and pressure.
std::string PacketFileLine(uint64_t counter, TDateTime time, std::span<const uint8_t, 6> packet,
                           const FormatSettings& fs);
// The receiver's time text: "yyyy/mm/dd hh:nn:ss.zzz" with the locale's separators.
std::string ReceiverTimeText(TDateTime time, const FormatSettings& fs);
// The log window line of one received packet.
std::string ReceiverMemoLine(uint32_t total, const std::string& timeText, const std::string& packetText,
                             uint32_t errors);
// One line of test.log.
std::string ReceiverLogLine(uint32_t total, const std::string& timeText, const std::string& packetText,
                            const TStatisticsCounters& c);

// Appends one line to a packet file, which starts with the header when it is new. Each line is
// written and the file closed, so a log survives a crash. Throws std::runtime_error naming the
// file when it cannot be written.
void AppendPacketFileLine(const std::filesystem::path& file, std::string_view line);

// test.log: emptied and given its header when opened, one line per packet, closed with the object.
class ReceiverLog {
 public:
  explicit ReceiverLog(const std::filesystem::path& file);
  void Line(std::string_view line);
  bool IsOpen() const { return out_.is_open(); }

 private:
  std::ofstream out_;
};

}  // namespace velmora
