/*
 * Hands out the raw bytes in order while hiding the page ends, and echoes what it reads as
 * numbered text. Each read takes its bytes, echoes them, closes the item and then checks the page,
 * so a page break falls only between items.
 */
#include "conversion/gps/gps_raw_stream.h"

#include <array>

#include "core/number_text.h"

namespace velmora {

GpsRawStream::GpsRawStream(std::vector<uint8_t> bytes, GpsPageLayout layout, OutputText& echo)
    : bytes_(std::move(bytes)), layout_(layout), echo_(echo) {
  echo_.Line("------------  1  -----------------------------------");
  echo_.Write(" " + IntToStrWidth(5, 1));
}

uint8_t GpsRawStream::Take() {
  if (AtEnd()) throw GpsEndOfData{};
  last_ = bytes_[next_++];
  ++counter_;
  return last_;
}

void GpsRawStream::NewNumberedLine() { echo_.Write("\r\n " + IntToStrWidth(5, items_ + 1)); }

// Bytes and triples share one item count. A line breaks at multiples of 27 for bytes and 9 for
// triples, 27 raw bytes either way when the kinds are not mixed.
void GpsRawStream::EndItem(int lineEvery) {
  ++items_;
  if (items_ % lineEvery == 0)
    NewNumberedLine();
  else if (lineEvery == 27 && items_ % 3 == 0)
    echo_.Write("    ");
}

uint8_t GpsRawStream::ReadByte() {
  const uint8_t v = Take();
  echo_.Write(" " + IntToStrWidth(3, v));
  EndItem(27);
  PageCheck();
  return v;
}

std::array<uint8_t, 3> GpsRawStream::ReadTriple() {
  // A measurement is read whole or not at all: a partial one at the end of the data is no
  // measurement.
  if (bytes_.size() - next_ < 3) {
    // Drops the remainder so that AtEnd holds afterwards.
    next_ = bytes_.size();
    throw GpsEndOfData{};
  }
  // Braced initialisation evaluates left to right, which keeps the bytes in order.
  std::array<uint8_t, 3> v{Take(), Take(), Take()};
  echo_.Write("    " + IntToStrWidth(3, v[0]) + " " + IntToStrWidth(3, v[1]) + " " + IntToStrWidth(3, v[2]));
  EndItem(9);
  PageCheck();
  return v;
}

void GpsRawStream::PageCheck() {
  const bool first = page_ == 1;
  // A triple can overshoot: with 65134 data bytes in a page of 65136, a count of 65135 leaves one
  // byte to skip and 65136 none.
  if (counter_ < (first ? layout_.firstEnd : layout_.laterEnd)) return;
  // A group that ran past the end leaves nothing more to skip.
  for (int skip = (first ? layout_.firstSize : layout_.laterSize) - counter_; skip > 0 && !AtEnd(); --skip)
    last_ = bytes_[next_++];
  echo_.Write(first ? std::string(" ------------") : "    " + std::to_string(last_) + " ------------");
  counter_ = 0;
  ++page_;
  echo_.Write("\r\n------------  " + std::to_string(page_) + "  -----------------------------------\r\n");
}

void GpsRawStream::Finish() { echo_.Write("\r\n"); }

}  // namespace velmora
