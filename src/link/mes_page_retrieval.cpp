/*
 * Fetches MES pages from a transmitter and cuts them into records. Execute sends the start byte,
 * waits for it to come back, then answers each page with an accept or a resend and closes with the
 * end byte. FPage counts the good pages in FBuffer, so Records gives results only after Execute.
 */
#include "link/mes_page_retrieval.h"

#include <algorithm>

#include "core/checksum.h"
#include "link/com_host.h"
#include "link/link_session.h"

namespace velmora {

std::uint8_t MesPageNumber(int page) { return static_cast<std::uint8_t>((page + kMesPageOffset) % 256); }

bool MesPageGood(std::span<const std::uint8_t> bytes, int page) {
  // The length is tested first, as the page number and checksum are read at fixed places behind
  // the data.
  if (bytes.size() != std::size_t(kMesPageSize) || bytes[kMesPageData] != MesPageNumber(page)) return false;
  const std::uint16_t crc = Crc16Range(bytes, kMesPageData, 0);
  return bytes[kMesPageData + 1] == (crc >> 8) && bytes[kMesPageData + 2] == (crc & 0xFF);
}

int MesPagesFor(std::uint32_t byteCount) {
  // Packets that reach past the start of page 85 are shifted on by its extra byte.
  constexpr std::uint64_t kShiftedAt = std::uint64_t(kMesShiftedPage) * kMesPageData;
  // The sum is made in 64 bits so the extra byte cannot overflow a large count.
  const std::uint64_t stored = std::uint64_t(byteCount) + (byteCount > kShiftedAt ? 1 : 0);
  const std::uint64_t pages = (stored + kMesPageData - 1) / kMesPageData;
  // The buffer has kMesPageCount slots, so a larger count must not ask for more pages.
  return static_cast<int>(std::min<std::uint64_t>(pages, kMesPageCount));
}

TRetrieveMESData::TRetrieveMESData(TComHost& com) : FCom(com), FBuffer(std::size_t(kMesPageCount) * kMesPageSize, 0) {}

bool TRetrieveMESData::readPage(int page) {
  const std::span<std::uint8_t> slot(FBuffer.data() + std::size_t(page) * kMesPageSize, kMesPageSize);
  FBufferUsed = FCom.ComportReadBuffer(slot);
  // A negative read result would turn into a huge size; as 0 it simply fails the page test.
  return MesPageGood(slot.first(std::size_t(std::max(FBufferUsed, 0))), page);
}

MesTransfer TRetrieveMESData::Execute(std::uint32_t byteCount) {
  MesTransfer transfer;
  FPage = 0;
  FCom.ClearBuffer();
  const std::uint8_t start[] = {kMesStart};
  FCom.ComportWriteBuffer(start);
  std::uint8_t answer[1] = {0};
  if (FCom.ComportReadBuffer(answer) != 1 || answer[0] != kMesStart) return transfer;
  transfer.started = true;
  const std::uint8_t accept[] = {kAck}, resend[] = {kRefuse}, end[] = {kEndOfTransfer};
  FCom.ComportWriteBuffer(accept);
  transfer.pagesWanted = MesPagesFor(byteCount);
  int badReads = 0;
  while (FPage < transfer.pagesWanted) {
    if (readPage(FPage)) {
      ++FPage;
      badReads = 0;
      FCom.ComportWriteBuffer(accept);
      continue;
    }
    // Counts bad reads in a row, since a good page resets it. A resent page overwrites the same
    // slot, and the transfer gives up once kMesResends resends have failed.
    if (++badReads > kMesResends) {
      transfer.badPage = FPage;
      break;
    }
    FCom.ComportWriteBuffer(resend);
  }
  transfer.pagesRead = FPage;
  FCom.ComportWriteBuffer(end);
  return transfer;
}

std::vector<MesRecord> TRetrieveMESData::Records(std::uint32_t recordCount) const {
  std::vector<MesRecord> records;
  MesRecord record{};
  std::size_t filled = 0;
  for (int page = 0; page < FPage && records.size() < recordCount; ++page) {
    const std::uint8_t* data = FBuffer.data() + std::size_t(page) * kMesPageSize;
    // The record and its fill count live outside the page loop, so a record split over two pages
    // is joined. The shifted page starts with a byte that is no record data. An unfinished last
    // record is dropped.
    for (int i = page == kMesShiftedPage ? 1 : 0; i < kMesPageData && records.size() < recordCount; ++i) {
      record[filled++] = data[i];
      if (filled < record.size()) continue;
      records.push_back(record);
      filled = 0;
    }
  }
  return records;
}

std::string MesTransferReport(const MesTransfer& transfer, std::size_t records, std::uint32_t recordCount) {
  if (!transfer.started) return "The transmitter did not answer the start of the MES transfer";
  // Tested before the record count, because a bad page also leaves too few records and its message
  // tells more.
  if (transfer.badPage >= 0)
    return "MES page " + std::to_string(transfer.badPage) + " was still faulty after " + std::to_string(kMesResends) +
           " resends\r" + std::to_string(records) + " of " + std::to_string(recordCount) + " MES packages retrieved";
  if (records < recordCount)
    return "The page memory holds only " + std::to_string(records) + " of " + std::to_string(recordCount) +
           " MES packages";
  return "Done";
}

}  // namespace velmora
