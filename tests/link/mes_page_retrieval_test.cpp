// The transmitter's page memory over the serial port: page numbers, CRC byte order,
// the resends, the end byte, and the packet walk that skips the first byte of page 85.
#include "link/mes_page_retrieval.h"

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "sim/sim_models.h"

namespace velmora::test {
namespace {

// Data bytes 0..255; their CRC-16 (polynomial 0x8005, augmented) worked out apart: 0x3B7A.
std::vector<uint8_t> CountingPage(uint8_t number) {
  // The page is 259 bytes long: 256 data bytes, the page number at index 256, then the CRC high
  // byte at 257 and the low byte at 258. One CRC serves every number passed in, because the number
  // is not part of the checked data.
  std::vector<uint8_t> page(256);
  for (int i = 0; i < 256; ++i) page[i] = uint8_t(i);
  page.insert(page.end(), {number, 0x3B, 0x7A});
  return page;
}

// The expected number byte is the page index plus 171, modulo 256, so index 253 needs (253 + 171)
// - 256 = 168. A page is refused for a wrong number, swapped CRC bytes, a flipped data bit or a
// missing last byte.
TEST(MesPageTest, APageIsGoodOnlyWithItsNumberAndItsCrcHighByteFirst) {
  EXPECT_TRUE(MesPageGood(CountingPage(171), 0));
  EXPECT_TRUE(MesPageGood(CountingPage(0), 85)) << "(85 + 171) mod 256";
  EXPECT_TRUE(MesPageGood(CountingPage(168), 253));
  EXPECT_FALSE(MesPageGood(CountingPage(172), 0)) << "number of the next page";
  std::vector<uint8_t> swapped = CountingPage(171);
  std::swap(swapped[257], swapped[258]);
  EXPECT_FALSE(MesPageGood(swapped, 0)) << "low byte first";
  std::vector<uint8_t> corrupt = CountingPage(171);
  corrupt[10] ^= 1;
  EXPECT_FALSE(MesPageGood(corrupt, 0));
  const std::vector<uint8_t> page = CountingPage(171);
  EXPECT_FALSE(MesPageGood(std::span(page).first(258), 0)) << "short";
}

TEST(MesPageTest, PagesForAByteCount) {
  // From page 85 on the packets sit one byte later: 3712 packets (22272 bytes, 87 whole pages of
  // data) end in the first byte of page 87, the 88th page.
  const std::pair<uint32_t, int> cases[] = {{0, 0},      {1, 1},       {256, 1},      {257, 2},
                                            {21760, 85}, {21761, 86},  {22016, 87},   {22200, 87},
                                            {22272, 88}, {87296, 341}, {100000, 341}, {0xFFFFFFFF, 341}};
  // Past 21760 bytes the extra byte counts as well: 22016 bytes would fill exactly 86 pages, but
  // 22017 stored bytes need 87. The result is capped at 341 pages, even for the largest 32-bit
  // count.
  for (const auto& [bytes, pages] : cases) EXPECT_EQ(MesPagesFor(bytes), pages) << bytes;
}

// Packet k is six bytes k*6 .. k*6+5 (mod 251); page 85 opens with a byte 0xEE of its own.
MesRecord Packet(int k) {
  MesRecord r{};
  // The pattern repeats after 251 bytes rather than 256, so data taken from the wrong page or
  // shifted by one byte does not match.
  for (int i = 0; i < 6; ++i) r[i] = uint8_t((k * 6 + i) % 251);
  return r;
}
std::vector<uint8_t> PageMemory(int packets) {
  std::vector<uint8_t> data;
  for (int k = 0; k < packets; ++k)
    for (uint8_t b : Packet(k)) {
      // The test sits inside the byte loop because packet 3626 straddles the boundary: it starts
      // at 3626 * 6 = 21756, four bytes before page 85. Checking once per packet would miss the
      // exact size of 21760.
      if (data.size() == 85 * 256) data.push_back(0xEE);
      data.push_back(b);
    }
  return data;
}

class MesTransferTest : public LinkTest {
 protected:
  MesTransferTest() : LinkTest(sim::SimModelFor(KrestTxNr)) { link.SelectModel(KrestTxNr); }

  // Returns the last n bytes the transmitter received, after checking that the transfer has ended.
  // The length is clamped so that a short capture comes back whole instead of forming an iterator
  // before its beginning.
  std::vector<uint8_t> Tail(std::size_t n) {
    EXPECT_TRUE(recorder.MesTransferEnded());
    const std::vector<uint8_t> got = recorder.ReceivedBytes();
    return {got.end() - std::ptrdiff_t(std::min(n, got.size())), got.end()};
  }
};

TEST_F(MesTransferTest, NoPacketsReadsNoPageAndEndsAfterTheStart) {
  recorder.SetMesPages({}, 0);
  Open();
  TRetrieveMESData reader(link.Form2);
  const MesTransfer t = reader.Execute(0);
  EXPECT_TRUE(t.Complete());
  EXPECT_TRUE(recorder.MesTransferEnded());
  // The single 0x55 belongs to the start; an accepted page would have added another one before
  // 0xCC.
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{'*', 0x55, 0xCC}));
  EXPECT_TRUE(reader.Records(0).empty());
}

TEST_F(MesTransferTest, PacketsCrossPagesAndPage85StartsAtItsSecondByte) {
  constexpr int kPackets = 3700;  // 22200 bytes: 87 pages
  recorder.SetMesPages(PageMemory(kPackets), 87);
  Open();
  TRetrieveMESData reader(link.Form2);
  const MesTransfer t = reader.Execute(kPackets * 6);
  EXPECT_TRUE(t.Complete());
  EXPECT_EQ(t.pagesRead, 87);
  const std::vector<MesRecord> records = reader.Records(kPackets);
  ASSERT_EQ(records.size(), std::size_t(kPackets));
  // Packet 3626 starts at byte 252 of page 84: four bytes there, two from page 85 after its 0xEE.
  EXPECT_EQ(records[3626], Packet(3626));
  // Comparing every packet shows that the one-byte shift goes on after page 85 and does not affect
  // the pages before it.
  for (int k = 0; k < kPackets; ++k) ASSERT_EQ(records[k], Packet(k)) << k;
  EXPECT_EQ(Tail(2), (std::vector<uint8_t>{0x55, 0xCC}));
  EXPECT_EQ(recorder.ReceivedBytes().size(), 2u + 87u + 1u) << "'*', then 'U' for the start and each page, 0xCC";
}

TEST_F(MesTransferTest, AFaultyPageIsAskedForAgainUpToFourTimes) {
  // Page 1 is sent wrongly four times and correctly on the fifth send. The 100 packets take 600
  // bytes, hence three pages.
  recorder.SetMesPages(PageMemory(100), 3).SetBadSends(1, 4);
  Open();
  TRetrieveMESData reader(link.Form2);
  EXPECT_TRUE(reader.Execute(100 * 6).Complete());
  ASSERT_TRUE(recorder.MesTransferEnded());
  // After the start, page 0 is answered with 0x55, the four bad sends of page 1 with '3', and then
  // pages 1 and 2 with 0x55 again.
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{'*', 0x55, 0x55, '3', '3', '3', '3', 0x55, 0x55, 0xCC}));
  EXPECT_EQ(reader.Records(100).size(), 100u);
}

TEST_F(MesTransferTest, AFifthFaultyReadEndsTheTransferAndTheWalkStopsThere) {
  // One bad send more than in the test above: the fifth faulty read is answered with the end byte
  // instead of another '3', so page 2 is never taken.
  recorder.SetMesPages(PageMemory(100), 3).SetBadSends(1, 5);
  Open();
  TRetrieveMESData reader(link.Form2);
  const MesTransfer t = reader.Execute(100 * 6);
  EXPECT_FALSE(t.Complete());
  EXPECT_EQ(t.badPage, 1);
  EXPECT_EQ(t.pagesRead, 1);
  ASSERT_TRUE(recorder.MesTransferEnded());
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{'*', 0x55, 0x55, '3', '3', '3', '3', 0xCC}));
  // Page 0 holds 42 packets in 252 bytes. Its last four bytes begin a packet that needs page 1, so
  // that packet is dropped rather than returned half filled.
  const std::vector<MesRecord> records = reader.Records(100);
  EXPECT_EQ(records.size(), 42u) << "the 42 whole packets of page 0; nothing of the faulty page";
  EXPECT_EQ(MesTransferReport(t, records.size(), 100),
            "MES page 1 was still faulty after 4 resends\r42 of 100 MES packages retrieved");
}

TEST_F(MesTransferTest, MoreRecordsThanPagesHoldAreNotReadFromBeyondThePages) {
  recorder.SetMesPages(PageMemory(14549), 341);
  Open();
  TRetrieveMESData reader(link.Form2);
  // 65535 packets would need 393210 bytes, but 341 pages hold 87296. The transfer still counts as
  // complete, and the shortfall shows up in the record count and the report.
  const MesTransfer t = reader.Execute(65535u * 6);
  EXPECT_TRUE(t.Complete());
  EXPECT_EQ(t.pagesRead, 341);
  const std::vector<MesRecord> records = reader.Records(65535);
  EXPECT_EQ(records.size(), 14549u) << "(341 * 256 - 1) / 6 whole packets";
  EXPECT_EQ(records.back(), Packet(14548));
  EXPECT_EQ(MesTransferReport(t, records.size(), 65535), "The page memory holds only 14549 of 65535 MES packages");
}

TEST_F(MesTransferTest, ATransmitterThatDoesNotAnswerTheStartGetsNothingMore) {
  Open();  // no page memory: the start goes unanswered
  TRetrieveMESData reader(link.Form2);
  const MesTransfer t = reader.Execute(600);
  // Without an answer to '*' not even the end byte goes out, and the report names the missing
  // answer instead of a page or a packet count.
  EXPECT_FALSE(t.started);
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{'*'}));
  EXPECT_EQ(MesTransferReport(t, 0, 100), "The transmitter did not answer the start of the MES transfer");
}

}  // namespace
}  // namespace velmora::test
