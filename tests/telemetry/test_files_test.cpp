/*
 * Checks the text that telemetry packets leave in files: the appended packet file, the receiver
 * log and the receiver's memo line. Formatting functions build each line, and AppendPacketFileLine
 * or ReceiverLog writes it with a header and CRLF endings. The tests compare whole files, so a
 * changed tab, column or line ending fails them.
 */
#include "telemetry/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/date_time.h"
#include "shell/temp_dir.h"
#include "read_file.h"

namespace velmora {
namespace {

using Packet = std::array<uint8_t, 6>;

using test::ReadAll;

// The 45 ms show which formats keep milliseconds: the packet line drops them, the receiver time
// prints .045.
TDateTime At() { return EncodeDate(2026, 12, 14) + EncodeTime(10, 20, 30, 45); }

TEST(TelemetryTestFiles, PacketLineDecodesThePacket) {
  // 12 34 56 78 9A BC: recorder 2; ID 1 + 0x34·8 + 6·1024 = 6561;
  // temperature (5 + 0x78·8) · 2 = 1930; pressure (13 + 28·64) · 2 = 3610.
  const Packet p{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  // Bytes 0x12, 0x34, 0x56 and 0x78 lack the 0x80 marker, yet the line is decoded: formatting does
  // not validate.
  EXPECT_EQ(PacketFileLine(7, At(), p, FormatSettings::Invariant()),
            "7\t2026-12-14 10:20:30\t123456789ABC\t2\t6561\t1930\t3610");
  EXPECT_EQ(PacketHexLastFirst(p, 6), "BC 9A 78 56 34 12");
  // The count selects bytes from the front, and only those are reversed.
  EXPECT_EQ(PacketHexLastFirst(p, 2), "34 12");
}

TEST(TelemetryTestFiles, NewFileStartsWithHeaderAndLaterLinesAppend) {
  test::TempDir dir;
  const auto file = dir.path() / "test.TXD";
  AppendPacketFileLine(file, "1\ta");
  AppendPacketFileLine(file, "2\tb");
  EXPECT_EQ(ReadAll(file), "#\tDate Time\tData\tRec ID\tMeas ID\tTemp\tPress\r\n1\ta\r\n2\tb\r\n");
  // A missing directory is not created; the call throws.
  EXPECT_THROW(AppendPacketFileLine(dir.path() / "missing" / "test.TXD", "x"), std::runtime_error);
}

TEST(TelemetryTestFiles, ReceiverLogIsEmptiedWithItsHeader) {
  test::TempDir dir;
  const auto file = dir.path() / "test.log";
  { std::ofstream(file) << "old"; }
  {
    // The enclosing block destroys the log before the file is read back. Opening it must discard
    // "old", unlike the packet file, which grows.
    ReceiverLog log(file);
    TStatisticsCounters c;
    // The values all differ, so two swapped columns would show up in the expected line.
    c.FLastID = 3, c.FLastCount = 9, c.FLastTemp = 10, c.FLastPress = 12, c.FErrors = 1;
    c.FPackLostError = 2, c.FPackLostCountError = 4;
    FormatSettings fs;
    fs.dateSeparator = '.';
    const std::string time = ReceiverTimeText(At(), fs);
    EXPECT_EQ(time, "2026.12.14 10:20:30.045");
    log.Line(ReceiverLogLine(5, time, "20 80", c));
    EXPECT_EQ(ReceiverMemoLine(5, time, "20 80", 1), "5 2026.12.14 10:20:30.045 20 80 1");
  }
  EXPECT_EQ(ReadAll(file),
            "#\tDate Time\tData\tRec ID\tMeas ID\tTemp\tPress\tError\tLost Windows\tLost Packs\r\n"
            "5\t2026.12.14 10:20:30.045\t20 80\t3\t9\t10\t12\t1\t2\t4\r\n");
}

}  // namespace
}  // namespace velmora
