// The writers a pass lends its decoders: data lines and rows, out-of-range lines and statistics.
#include "conversion/pass_io.h"

#include <algorithm>
#include <array>

#include "data/data_set.h"
#include "platform/text_codec.h"

namespace velmora {

OorLineStamp PassIo::Stamp() const { return {gMeasNr, clock.gDateText, clock.gTimeText}; }

bool PassIo::InRange() const { return InUserConvertRange(job.range, gMeasNr, clock.gMeasDateTime); }

namespace {

// gMeasNr, the joined date-time text and the fields, separated by the field separator.
void WriteLine(OutputText& text, int measNr, const std::string& dateTime, char separator,
               std::initializer_list<std::string_view> fields, std::string_view tail) {
  // The line is appended in pieces and the full-buffer check comes once at its end, so a block is
  // not cut inside a line. Number 12 with the separator ; and the field 2045 gives
  // 12;date-time;2045.
  std::string& b = text.buffer();
  b += std::to_string(measNr);
  b += separator;
  b += dateTime;
  for (std::string_view f : fields) {
    b += separator;
    b += f;
  }
  // The tail gets no separator in front, so it must bring its own.
  b += tail;
  b += "\r\n";
  text.FlushWhenFull();
}

}  // namespace

void PassIo::DabLine(std::initializer_list<std::string_view> fields) {
  // dabText is null where data sets write the data files, so WriteTemperature and WritePressure
  // ask rows.Has first.
  WriteLine(*dabText, gMeasNr, clock.gDateTimeText, fieldSep, fields, {});
}

void PassIo::DatLine(std::initializer_list<std::string_view> fields, std::string_view tail) {
  WriteLine(*datText, gMeasNr, clock.gDateTimeText, fieldSep, fields, tail);
}

void PassIo::RecordLast() {
  result.statistics.lastCountedMeas = clock.gCountedMeas;
  result.statistics.lastMeasNr = gMeasNr;
  result.gMeasConvertedCount = clock.gCountedMeas;
  result.gMeasReadCount = gMeasNr;
}

std::string PassIo::PuText(long double pressureBar, long double celsius, bool noCo2) {
  if (!pu.applies) return {};
  // Slots count from 1: slot 0 is taken as 1 and slot 9 as 7, which keeps the index within 0 to 6.
  const int slot = std::clamp(clock.gCurrentSlot, 1, 7);
  return PasteurisationAndCo2(pu, clock.gDateText, clock.gTimeText, noCo2,
                              intervals.gIntervalSeconds[static_cast<size_t>(slot - 1)], pressureBar, celsius);
}

// The DAT row of a measurement; in the pasteurisation variant followed by the running PU total
// and, without the sub-type, the CO2 (a temperature alone leaves the pressure cell empty).
void PassIo::AddDatRow(std::initializer_list<double> values, TDateTime when) {
  // Six cells bound the input: up to six values fit outside the pasteurisation variant, five with
  // the sub-type and four without it.
  std::array<double, 6> row{};
  size_t n = 0;
  for (double v : values) row[n++] = v;
  if (pu.applies) {
    // Keeps the PU total in the third column: a temperature of 20.5 with a total of 12 and no CO2
    // becomes 20.5, null, 12, null.
    if (!pu.subTypeActive && n == 1) row[n++] = kNullValue;
    row[n++] = static_cast<double>(pu.puTotal);
    if (!pu.subTypeActive) row[n++] = pu.hasCo2 ? static_cast<double>(pu.co2) : kNullValue;
  }
  rows.Add(ConvFileKind::DAT, gMeasNr, std::span<const double>(row.data(), n), when);
}

// One temperature measurement of a temperature-only record: log lines, rows or lines, statistic.
void PassIo::WriteTemperature(const TemperatureChannel& ch, std::string_view puText) {
  // The user's range limits only the log, rows and lines; the statistic after this block takes
  // measurements outside it as well.
  if (InRange()) {
    oorLog.WriteOorTempLines(Stamp(), ch.dvCode, ch.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, ch.raw,
                             ch.sample.Display);
    const TDateTime when = clock.gMeasDateTime;
    if (rows.Has(ConvFileKind::DAB)) {
      const double v[] = {static_cast<double>(ch.raw)};
      rows.Add(ConvFileKind::DAB, gMeasNr, v, when);
    } else {
      DabLine({std::to_string(ch.raw)});
    }
    if (rows.Has(ConvFileKind::DAT)) {
      // puText goes unused on this path because AddDatRow reads the total and the CO2 from pu
      // itself.
      AddDatRow({static_cast<double>(ch.sample.Display)}, when);
    } else {
      DatLine({formats.FormatTemperature(ch.sample.Display)}, puText);
    }
  }
  AddStatistic(1, ch.raw, ch.sample.Display);
}

void PassIo::WritePressure(uint16_t raw, const TTemperatureCorrectPressure& p, std::string_view puText) {
  if (InRange()) {
    oorLog.WriteOorPressLines(Stamp(), p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                              p.PressureUnit);
    const TDateTime when = clock.gMeasDateTime;
    const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
    // BPD rows have no text counterpart here, so they are handed over without asking rows.Has.
    rows.Add(ConvFileKind::BPD, gMeasNr, bpd, when);
    if (rows.Has(ConvFileKind::DAB)) {
      // The null cell, like the ____ text below, holds the temperature's place so that the
      // pressure stays in the second column.
      const double v[] = {kNullValue, static_cast<double>(raw)};
      rows.Add(ConvFileKind::DAB, gMeasNr, v, when);
    } else {
      DabLine({std::string_view("____"), std::to_string(raw)});
    }
    if (rows.Has(ConvFileKind::DAT)) {
      AddDatRow({kNullValue, static_cast<double>(p.PressureUnit)}, when);
    } else {
      DatLine({std::string_view("____"), formats.FormatPressure(p.PressureUnit)}, puText);
    }
  }
  // The statistic takes PR, not the PressureUnit value that goes to the DAT output.
  AddStatistic(2, raw, p.PR);
}

void PassIo::WriteBtdLines() {
  // An empty buffer also returns before btdText is used, which is null for recorders without a
  // .BTD.
  if (btdBuffer.empty()) return;
  // The buffer is read as UTF-8, while OutputText takes text that is Windows-1252 already.
  btdText->Write(platform::Utf8ToCp1252(btdBuffer));
  btdBuffer.clear();
}

}  // namespace velmora
