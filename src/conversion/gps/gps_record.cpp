/*
 * Decodes one GPS record as a walk through codes: Read takes the first code from its caller, and
 * each later code decides whether a fix follows, the low gain part begins or the record ends. Up
 * to three high gain fixes (codes 21 to 23) may come before up to three low gain ones (31 to 33).
 * Every fix gets its lines in the two detail files at once and is kept in `high_` or `low_`, from
 * which PosLine compiles the record's summary. Those lists, the flags and the line prefixes belong
 * to one record and are reset by Read.
 */
#include "conversion/gps/gps_record.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

#include "core/number_text.h"

namespace velmora {
namespace {

bool OneOf(uint8_t code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string Hex(uint8_t v) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", v);
  return text;
}

}  // namespace

// Only a record's first line in a file shows the measurement number, attempt and time; later ones
// get blanks of equal width to keep the columns aligned. One 17-wide time field equals two of 8
// with their separator. The caller's flag is cleared here, so each file keeps its own.
std::string GpsRecordReader::Prefix(bool& first) const {
  if (first) {
    first = false;
    return firstPrefix_;
  }
  const std::string sep(1, stamp_.sep);
  std::string p = std::string(5, ' ') + sep + std::string(5, ' ') + sep;
  p += stamp_.twoFields ? std::string(8, ' ') + sep + std::string(8, ' ') + sep : std::string(17, ' ') + sep;
  return p;
}

void GpsRecordReader::Status(uint8_t code) { files_.gps.Line(Prefix(gpsFirst_) + IntToStrWidth(3, code)); }

void GpsRecordReader::Error(uint8_t code, std::string_view expected) {
  const std::string sep(1, stamp_.sep);
  files_.gps.Line(Prefix(gpsFirst_) + IntToStrWidth(3, code) + sep + IntToStrWidth(3, code) + sep +
                  "Wrong LC, expected " + std::string(expected));
}

void GpsRecordReader::Good() {
  flags_.goodCode = true;
  ++counters_.goodCodes;
}

// Reads the eight bytes that follow a fix code. All of them are read before anything is stored,
// counted or written, so data that end inside a fix leave no trace of it here.
void GpsRecordReader::Fix(uint8_t code, bool highGain) {
  const uint8_t hrs = raw_.ReadByte();
  const uint8_t hr1 = raw_.ReadByte();
  const std::array<uint8_t, 3> a = raw_.ReadTriple();
  const std::array<uint8_t, 3> b = raw_.ReadTriple();
  // The fourth position byte arrives at the head of the second triple; the other two bytes form a
  // 16-bit number, high byte first.
  const GpsFixBytes fix{a[0], a[1], a[2], b[0]};
  const int sapl = b[1] * 256 + b[2];
  (highGain ? high_ : low_).push_back(fix);
  ++(highGain ? counters_.highGainCodes : counters_.lowGainCodes);

  const std::string sep(1, stamp_.sep);
  std::string dec, hex;
  for (size_t i = 0; i < fix.size(); ++i) {
    dec += (i ? " " : "") + IntToStrWidth(3, fix[i]);
    hex += (i ? " " : "") + Hex(fix[i]);
  }
  const auto format = static_cast<GpsFormat>(positions_.codes.PRC);
  files_.gps.Line(Prefix(gpsFirst_) + IntToStrWidth(3, code) + sep + IntToStrWidth(4, sapl) + sep +
                  IntToStrWidth(3, hr1) + sep + IntToStrWidth(3, hrs) + sep + dec + sep + hex + sep +
                  GpsPositionText(fix, format, positions_) + sep + GpsErrorCode(fix, hrs, minSignal_));
  // This file shows the fix in all four formats, whichever one the code formats select.
  files_.agf.Line(Prefix(agfFirst_) + IntToStrWidth(3, code) + sep + GpsLatLonPair(fix, GpsFormat::Global, positions_) +
                  sep + GpsLatLonPair(fix, GpsFormat::Fps1, positions_) + sep +
                  GpsLatLonPair(fix, GpsFormat::Fps2, positions_) + sep + GpsIdText(GpsFixId(fix)));
}

// Entered from several points of Read, always with the next code still unread. A status code ends
// the part, and its variant raised by 100 also marks the record good: 15 after the first fix just
// ends it, 115 ends it as good. An unexpected code is reported and ends the part too.
void GpsRecordReader::LowGainPart() {
  flags_.lowGainEntered = true;
  const uint8_t c = NextCode();
  if (OneOf(c, {10, 11, 12, 13, 14, 110, 111, 112, 113, 114})) {
    Status(c);
    // The list above admits no other codes from 110 up, so this test picks out the good variants.
    if (c >= 110) Good();
    return;
  }
  if (c != 31) return Error(c, "10,110,11,111,12,112,13,113,14,114 or 31");
  flags_.positionRead = true;
  Fix(c, false);
  const uint8_t c1 = NextCode();
  if (OneOf(c1, {15, 16, 115, 116})) {
    Status(c1);
    if (c1 >= 115) Good();
    return;
  }
  if (c1 != 32) return Error(c1, "15,115,16,116 or 32");
  Fix(c1, false);
  const uint8_t c2 = NextCode();
  if (OneOf(c2, {17, 18, 117, 118})) {
    Status(c2);
    if (c2 >= 117) Good();
    return;
  }
  if (c2 != 33 && c2 != 133) return Error(c2, "17,117,18,118 or 33");
  Fix(c2, false);
  // The third fix has no status code after it, so its own code, 133 instead of 33, carries the
  // good mark.
  if (c2 == 133) Good();
}

// For example, the codes 21, 6, 31, 115 give one high gain fix, a status line, one low gain fix
// and a good end, then a position line with one fix in each part.
GpsRecordFlags GpsRecordReader::Read(uint8_t c0, const GpsLineStamp& stamp) {
  stamp_ = stamp;
  flags_ = {};
  high_.clear();
  low_.clear();
  gpsFirst_ = agfFirst_ = true;
  ++counters_.attempts;
  if (c0 != 0) ++counters_.soundDetections;
  const std::string sep(1, stamp.sep);
  // Built after the attempt is counted, so the record shows its own number, starting at 1 from
  // fresh counters.
  firstPrefix_ =
      IntToStrWidth(5, stamp.measNr) + sep + IntToStrWidth(5, counters_.attempts) + sep + stamp.dateTimeField + sep;

  if (c0 <= 4) {
    Status(c0);
    // Codes 2 and 4 lead on to the low gain part without any high gain fix; 0, 1 and 3 end the
    // record.
    if (c0 == 2 || c0 == 4) LowGainPart();
  } else if (c0 != 21) {
    Error(c0, "0,1,2,3,4 or 21");
  } else {
    flags_.positionRead = true;
    Fix(c0, true);
    const uint8_t c1 = NextCode();
    if (OneOf(c1, {5, 6, 105})) {
      Status(c1);
      if (c1 == 105) Good();
      if (c1 == 6) LowGainPart();
    } else if (c1 != 22) {
      Error(c1, "5,105,6 or 22");
    } else {
      Fix(c1, true);
      const uint8_t c2 = NextCode();
      if (OneOf(c2, {7, 8, 107})) {
        Status(c2);
        if (c2 == 107) Good();
        if (c2 == 8) LowGainPart();
      } else if (c2 != 23) {
        Error(c2, "7,8 or 23");
      } else {
        Fix(c2, true);
        // After a third high gain fix the low gain part follows directly, with no status code
        // between them.
        LowGainPart();
      }
    }
  }
  // A record that broke off at a wrong code after a fix still gets its position line; one without
  // fixes gets none.
  if (flags_.positionRead) {
    ++counters_.readPositions;
    PosLine();
  }
  return flags_;
}

void GpsRecordReader::PosLine() {
  const std::string sep(1, stamp_.sep);
  // Either part may be empty; it then shows zero counts and a blank position, so the columns stay
  // in place.
  const GpsCompiledPart h = CompileGpsPart(high_, true, positions_);
  const GpsCompiledPart l = CompileGpsPart(low_, false, positions_);
  const auto part = [&](const GpsCompiledPart& p) {
    return IntToStrWidth(2, p.fixes) + sep + IntToStrWidth(2, p.valid) + sep + IntToStrWidth(2, p.agreement) + sep +
           p.position;
  };
  files_.pos.Line(firstPrefix_ + part(h) + sep + part(l));
}

}  // namespace velmora
