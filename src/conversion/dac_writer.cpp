/*
 * Writes a text echo of a recorder's raw data while a reader works through it, with trailers and
 * separator lines where a memory block ends. The reader r_ collects each record's echo and counts;
 * WriteRawEcho passes them on, and LayOutEcho decides on prefixes and line breaks, counting from
 * gDacLastMeasNr. DacBlockEndFor derives from model and firmware how blocks end, and FinishBlock
 * sends that kind to the method that compares r_.gDadLineNr with the block's end, restarts it at 0
 * and moves gDacBlockNr on. Between LayOutOnThread and FinishLayout the text passes through a
 * stage instead of going straight to the output.
 */
#include "conversion/dac_writer.h"

#include "conversion/echo_stage.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include "core/conversion_model_rows.h"

#include "core/model_set.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

// `value` right-aligned in `width` characters at `out`, as IntToStrWidth gives it, without a
// string of its own: the echo's prefixes come every few records. `out` has room for 24 more
// characters than `width`.
char* DacRightAligned(char* out, size_t width, int64_t value) {
  char digits[24];
  const auto n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  // A number wider than `width` gets no padding and is written in full, never cut, which is why
  // the caller's buffer needs the spare characters.
  for (size_t i = n; i < width; ++i) *out++ = ' ';
  std::memcpy(out, digits, n);
  return out + n;
}

int FEEnd(int type) { return gTypeTable[static_cast<size_t>(type)].FEEnd; }
int DataEnd(int type) { return gTypeDataEnd[static_cast<size_t>(type)]; }

}  // namespace

// The order of the tests decides: a type without block ends leaves first, and types 3 and 13 are
// reached only if no family test took them. For example, type 13 with type13Fw11 and a large
// memory gives NotUsed, without that firmware None, and with a small memory FirstBlock either way.
// typeNr indexes the table unchecked, so it must be a valid type.
DacBlockEnd DacBlockEndFor(const DacModel& m) {
  const int t = m.typeNr;
  const bool large = m.recVersion >= gCapacityMinVersion[static_cast<size_t>(t)] || m.type3Fw14;
  if (HasNoDacBlockEnd(t)) return DacBlockEnd::None;
  if (HasSixteenBitModeFirmware(t) && m.type3Fw30Mode1) return DacBlockEnd::None;
  if (IsLogicModel(t)) return large ? DacBlockEnd::Block64K : DacBlockEnd::Block32K;
  if (HasDacFirstTwoBlocks(t)) return large ? DacBlockEnd::Block64KFirstTwo : DacBlockEnd::FirstBlock;
  if (HasDacFirstOneBlock(t)) {
    if (large) return DacBlockEnd::Block64KFirstOne;
    return HasWideTemperatureFirmware(t) && m.type0Fw22 ? DacBlockEnd::OneTrailer : DacBlockEnd::FirstBlock;
  }
  if (IsQbxTiltModel(t)) return DacBlockEnd::Tilt;
  if (t == 3 || (t == 13 && m.type13Fw11)) return large ? DacBlockEnd::NotUsed : DacBlockEnd::FirstBlock;
  if (t == 13) return large ? DacBlockEnd::None : DacBlockEnd::FirstBlock;
  return DacBlockEnd::FirstBlock;
}

DacWriter::DacWriter(OutputText& out, TDadReader& reader, const DacModel& model)
    : out_(out), r_(reader), m_(model), perLine_(DacMeasurementsPerLine(model.typeNr)) {}

// Defined here, where EchoStage is a complete type, because the smart pointer needs that to delete
// it.
DacWriter::~DacWriter() = default;

// Both callbacks hold `this`, so the writer must stay at its address while the stage exists.
void DacWriter::LayOutOnThread() {
  stage_ = std::make_unique<EchoStage>(
      [this](int measNr, int valuesRead, std::string_view echo) { LayOutEcho(measNr, valuesRead, echo); },
      [this](std::string_view text) { out_.Write(text); });
}

void DacWriter::FinishLayout() {
  if (!stage_) return;
  // Finish comes before the reset; once stage_ is empty, Write and WriteRawEcho use the output
  // directly again.
  stage_->Finish();
  stage_.reset();
}

// While a stage exists, text must take the same route as the echoes, or it could land ahead of
// echoes still waiting there.
void DacWriter::Write(std::string_view text) {
  if (stage_)
    stage_->Text(text);
  else
    out_.Write(text);
}

void DacWriter::Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void DacWriter::Start() { Line("------------  1  -----------------------------------"); }

void DacWriter::Prefix(std::string& s, int measNr, int valuesRead) const {
  // Made whole first and added in one piece.
  char text[2 + 5 + 7 + 2 * 24];
  char* p = text;
  *p++ = '\t';
  p = DacRightAligned(p, 5, measNr);
  *p++ = ' ';
  p = DacRightAligned(p, 7, valuesRead);
  s.append(text, static_cast<size_t>(p - text));
}

void DacWriter::WriteRawEcho(int measNr) {
  if (stage_)
    stage_->Echo(measNr, r_.gRecordBytes, r_.gRecordEcho.view());
  else
    LayOutEcho(measNr, r_.gRecordBytes, r_.gRecordEcho.view());
  // The stage is given only a view of this echo, so it must have taken the characters before Echo
  // returns.
  r_.gRecordEcho.clear();
}

void DacWriter::LayOutEcho(int measNr, int valuesRead, std::string_view echo) {
  std::string& b = out_.buffer();
  const int t = m_.typeNr;
  // Most records have no prefix of their own: the head stays empty, without a string.
  std::string head;
  // Measurement 0 gets a prefix only until gDacLastMeasNr is 1, so further records numbered 0
  // follow without one.
  if (measNr == 1 || (measNr == 0 && gDacLastMeasNr != 1)) {
    gDacLastMeasNr = 1;
    Prefix(head, measNr, valuesRead);
  }
  if (measNr > 1 && HasDacPrefixEach(t)) {
    gDacLastMeasNr = measNr;
    Prefix(head, measNr, valuesRead);
    head += "    ";
  }
  // The head can be left out here: wherever one was made, gDacLastMeasNr is no longer below
  // measNr, so the conditions leading here fail.
  const auto newLineWithPrefix = [&] {
    b += "\r\n";
    Prefix(b, measNr, valuesRead);
    b += echo;
    gDacLastMeasNr = measNr;
  };
  if (IsLogicModel(t)) {
    if (!head.empty()) b += head;
    b += echo;
  } else if (HasDacLinePerMeasurement(t)) {
    if (!head.empty()) b += head;
    b += echo;
    b += "\r\n";
  } else if (HasWideTemperatureFirmware(t) && m_.type0Fw22) {
    // Ten measurements a line: the five-a-line rule of the other types does not apply here.
    if (measNr > gDacLastMeasNr && (measNr - gDacLastMeasNr) % 10 == 0) {
      newLineWithPrefix();
    } else {
      b += head;
      b += echo;
    }
  } else if (t == 5 && (valuesRead / 3) % 3 == 0) {
    if (!head.empty()) b += head;
    b += echo;
    b += "\r\n";
    Prefix(b, measNr, valuesRead);
    gDacLastMeasNr = measNr;
  } else if (t != 5 && measNr > gDacLastMeasNr && (measNr - gDacLastMeasNr) % perLine_ == 0) {
    newLineWithPrefix();
  } else {
    if (!head.empty()) b += head;
    b += echo;
  }
  out_.FlushWhenFull();
}

void DacWriter::WriteRecordLine(int measNr) {
  std::string b;
  b += '\t';
  b += IntToStrWidth(5, measNr);
  b += ' ';
  b += IntToStrWidth(7, r_.gDadLineNr);
  b += "  ";
  b += r_.gRecordEcho.view();
  b += "\r\n";
  r_.gRecordEcho.clear();
  Write(b);
}

void DacWriter::WriteBlockHeader(uint16_t value, int measNr) {
  std::string b;
  b += "\r\n\t    ";
  b += IntToStrWidth(3, value);
  b += "\r\n";
  // The collected echo is dropped, not written; the header takes its place, and line breaks count
  // from this measurement on.
  r_.gRecordEcho.clear();
  gDacLastMeasNr = measNr;
  Prefix(b, measNr);
  Write(b);
}

// On failure `value` stays untouched and only the missing count rises; a trailer that was read
// also counts in gRecordBytes, which the prefixes show.
bool DacWriter::ReadTrailer(uint16_t& value) {
  uint16_t v = 0;
  if (!r_.ReadDadWord(v)) {
    ++r_.report.missingTrailers;
    return false;
  }
  ++r_.gRecordBytes;
  value = v;
  return true;
}

void DacWriter::Trailer(uint16_t v) { Write("    " + std::to_string(v) + " "); }
void DacWriter::S1() { Line(" ------------"); }
void DacWriter::S2() { Line("------------  " + std::to_string(gDacBlockNr) + "  -----------------------------------"); }

// Two trailers at the block end, then S1 and S2; a missing trailer is reported and skipped.
void DacWriter::EndBlock(int firstEnd, int laterEnd, bool) {
  const int end = gDacBlockNr == 1 ? firstEnd : laterEnd;
  // With an end of 32767 nothing happens below 32765. The second trailer is read only if the line
  // number stands at 32766 by then, so a block entered there has just one, and from 32767 on none
  // is read.
  if (r_.gDadLineNr < end - 2) return;
  uint16_t v = 0;
  if (r_.gDadLineNr == end - 2 && ReadTrailer(v)) Trailer(v);
  if (r_.gDadLineNr == end - 1 && ReadTrailer(v)) Trailer(v);
  r_.gDadLineNr = 0;
  // Raised before S2, which prints the number of the block that begins.
  ++gDacBlockNr;
  S1();
  S2();
}

// Reads a trailer. Where the raw data ends inside a block there is none: it is reported and
// left out of the echo rather than made up from another value.
static std::optional<uint16_t> TrailerOrMissing(TDadReader& r) {
  uint16_t v = 0;
  if (!r.ReadDadWord(v)) {
    ++r.report.missingTrailers;
    return std::nullopt;
  }
  ++r.gRecordBytes;
  return v;
}

static std::string TextOf(const std::optional<uint16_t>& v) { return v ? std::to_string(*v) : std::string(); }

void DacWriter::EndFirstTwo(int firstEnd) {
  if (gDacBlockNr == 1) {
    if (r_.gDadLineNr < firstEnd - 2) return;
    // Both words are read before either is printed; only the first block has trailers, later ones
    // close at 65534 with a plain separator.
    const auto t1 = TrailerOrMissing(r_);
    const auto t2 = TrailerOrMissing(r_);
    if (t1) Trailer(*t1);
    Line(TextOf(t2) + " ------------");
    gDacBlockNr = 2;
  } else {
    if (r_.gDadLineNr < 65534) return;
    Line("     ------------");
    ++gDacBlockNr;
  }
  r_.gDadLineNr = 0;
  S2();
}

void DacWriter::EndFirstOne(int firstEnd) {
  if (gDacBlockNr == 1) {
    if (r_.gDadLineNr < firstEnd - 2) return;
    const auto t = TrailerOrMissing(r_);
    // The leading dashes stay even when the trailer is missing, so the block end remains visible.
    Line(t ? "-- " + TextOf(t) + " ------------" : "-- ------------");
    gDacBlockNr = 2;
  } else {
    if (r_.gDadLineNr < 65534) return;
    Line("     ------------");
    ++gDacBlockNr;
  }
  r_.gDadLineNr = 0;
  S2();
}

void DacWriter::EndOneTrailer() {
  if (gDacBlockNr == 1) {
    // The first block ends at 32558 with no trailer; later blocks end at 32766 and read one.
    if (r_.gDadLineNr < 32558) return;
    gDacBlockNr = 2;
  } else {
    if (r_.gDadLineNr < 32766) return;
    Line("    " + TextOf(TrailerOrMissing(r_)) + " ------------");
    ++gDacBlockNr;
  }
  r_.gDadLineNr = 0;
  S2();
}

void DacWriter::EndNotUsed() {
  if (gDacBlockNr != 1 || r_.gDadLineNr < 65214 || m_.type3Fw30Mode1) return;
  Line("");
  Line("----- Not used ------------");
  const auto t1 = TrailerOrMissing(r_);
  const auto t2 = TrailerOrMissing(r_);
  if (t1) Trailer(*t1);
  Line(TextOf(t2));
  gDacBlockNr = 2;
  r_.gDadLineNr = 0;
  S2();
}

void DacWriter::FinishDacFirstBlock() {
  // Only the first block is closed here; later calls return at once because the block number is
  // then 2.
  if (gDacBlockNr != 1) return;
  const int t = m_.typeNr;
  int end;
  enum { kNone, kS1, kTwo } trailers;
  if (HasDacTableEnd(t) || (t == 5 && !m_.oldFwType5)) {
    end = t == 1 && m_.oldFwType1 ? 32370 : FEEnd(t);
    trailers = HasNoDacTrailers(t) ? kNone : kTwo;
  } else {
    end = t == 5 && m_.oldFwType5 ? 32292 : FEEnd(t);
    trailers = HasDacS1Trailer(t) ? kS1 : kTwo;
  }
  // Unlike EndBlock, `end` is compared as it stands, so trailers are read after that line, not
  // within the last two.
  if (r_.gDadLineNr < end) return;
  if (trailers == kTwo) {
    const auto t1 = TrailerOrMissing(r_);
    const auto t2 = TrailerOrMissing(r_);
    if (t1) Trailer(*t1);
    Line(TextOf(t2) + " ------------");
  } else if (trailers == kS1) {
    S1();
  }
  r_.gDadLineNr = 0;
  gDacBlockNr = 2;
  S2();
}

void DacWriter::FinishBlock(DacBlockEnd kind) {
  const int t = m_.typeNr;
  switch (kind) {
    case DacBlockEnd::None: return;
    case DacBlockEnd::Block32K: return EndBlock(FEEnd(t), 32767, true);
    case DacBlockEnd::Block64K: return EndBlock(DataEnd(t), 65535, true);
    case DacBlockEnd::Tilt: return EndBlock(t == 16 && m_.oldFwType16 ? 64960 : FEEnd(t), 65535, true);
    case DacBlockEnd::OneTrailer: return EndOneTrailer();
    case DacBlockEnd::FirstBlock: return FinishDacFirstBlock();
    case DacBlockEnd::Block64KFirstTwo: return EndFirstTwo(DataEnd(t));
    case DacBlockEnd::Block64KFirstOne: return EndFirstOne(DataEnd(t));
    case DacBlockEnd::NotUsed: return EndNotUsed();
  }
}

}  // namespace velmora
