#pragma once
// The GPS recorder's raw data, read byte by byte across its memory pages, and its raw echo.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/output_file_set.h"

namespace velmora {

// The raw data ran out in the middle of a measurement or record: the conversion ends there.
struct GpsEndOfData {};

// Where the pages of the memory end: the bytes after a page's end carry no data.
struct GpsPageLayout {
  int firstEnd = 65134, firstSize = 65136;
  int laterEnd = 65533, laterSize = 65535;
  static GpsPageLayout Older() { return {32366, 32368, 32765, 32767}; }
};

class GpsRawStream {
 public:
  GpsRawStream(std::vector<uint8_t> bytes, GpsPageLayout layout, OutputText& echo);

  bool AtEnd() const { return next_ >= bytes_.size(); }
  // One byte (a code or a fix byte), echoed as one item; throws GpsEndOfData at the end.
  uint8_t ReadByte();
  // Three bytes echoed as one item (a measurement or a part of a fix).
  std::array<uint8_t, 3> ReadTriple();
  // Skips the bytes that end a page once the page's last data byte has been read.
  void PageCheck();
  // Ends the echo's last line.
  void Finish();

 private:
  uint8_t Take();
  void EndItem(int lineEvery);
  void NewNumberedLine();

  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
  GpsPageLayout layout_;
  OutputText& echo_;
  int page_ = 1;
  int counter_ = 0;  // bytes of the page in hand
  int items_ = 0;
  uint8_t last_ = 0;
};

}  // namespace velmora
