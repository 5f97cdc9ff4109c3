#pragma once
// The page memory of a telemetry transmitter: the 6-byte MES packets it has sent,
// read page by page over the serial port. Each page is 256 data bytes, a page-number
// byte ((page + 171) mod 256) and the CRC-16 of the data, high byte first.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class TComHost;

inline constexpr int kMesPageCount = 341;
inline constexpr int kMesPageData = 256;
inline constexpr int kMesPageSize = kMesPageData + 3;
inline constexpr int kMesRecordSize = 6;
inline constexpr int kMesResends = 4;
inline constexpr int kMesShiftedPage = 85;  // its first byte is not part of the packet stream
inline constexpr std::uint8_t kMesStart = '*';
inline constexpr std::uint8_t kMesPageOffset = 171;

using MesRecord = std::array<std::uint8_t, kMesRecordSize>;

// The page-number byte of a page.
std::uint8_t MesPageNumber(int page);
// Whether `bytes` (what one page read gave) is the good page `page`.
bool MesPageGood(std::span<const std::uint8_t> bytes, int page);
// Pages that hold `byteCount` bytes of packets (with the extra byte of page 85 once the
// packets reach it), at most the memory's pages.
int MesPagesFor(std::uint32_t byteCount);

// How a transfer ended.
struct MesTransfer {
  bool started = false;  // the transmitter answered the start
  int pagesWanted = 0;
  int pagesRead = 0;
  int badPage = -1;  // the page that stayed bad after the resends
  bool Complete() const { return started && pagesRead == pagesWanted; }
};

class TRetrieveMESData {
 public:
  explicit TRetrieveMESData(TComHost& com);

  // Reads the pages that hold `byteCount` bytes (the packet count times 6).
  MesTransfer Execute(std::uint32_t byteCount);
  // The packets in the good pages, in order, at most `recordCount`: the walk stops where
  // the pages read end.
  std::vector<MesRecord> Records(std::uint32_t recordCount) const;

  int FPage = 0;
  int FBufferUsed = 0;

 private:
  bool readPage(int page);

  TComHost& FCom;
  std::vector<std::uint8_t> FBuffer;
};

// What the user is told after the transfer: "Done", or why packets are missing.
std::string MesTransferReport(const MesTransfer& transfer, std::size_t records, std::uint32_t recordCount);

}  // namespace velmora
