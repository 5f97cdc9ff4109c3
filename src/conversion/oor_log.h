#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conversion/conversion_settings.h"
#include "conversion/out_of_range.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/cache_line.h"

namespace velmora {

// The measurement a log line belongs to: its number and the clock's texts.
struct OorLineStamp {
  int measNr = 0;
  std::string_view dateText;
  std::string_view timeText;
};

// One summary block: a channel's counters, with or without the two UV lines.
struct OorSummaryBlock {
  std::string_view title;  // e.g. "Temperature OORS"
  const TOOR* oor = nullptr;
  bool withUv = true;
};

// Writes the out-of-range log (.OOR) as text with CR LF line ends into `out`; the output file
// set encodes and stores it.
class alignas(kCacheLine) OorLog {
 public:
  OorLog(std::string& out, const OorSettings& oor, const ConversionSettings& settings, uint8_t decimalPoint);

  void WriteOorHeader(std::string_view fileName, TDateTime conversionTime, const FormatSettings& fs);

  // Each writes a DV line when dvCode ≠ 0 and then a UV line when uvCode ≠ 0. The temperature
  // and pressure of nearly every measurement are in range: those leave here, without a call.
  void WriteOorTempLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                         long double tested, int raw, long double corrected) {
    if (dvCode != 0 || uvCode != 0) TempLines(m, dvCode, uvCode, dvCorrText, tested, raw, corrected);
  }
  void WriteOorTiLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                       long double tested, int raw, long double corrected);
  void WriteOorPressLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                          long double tested, int raw, long double corrected) {
    if (dvCode != 0 || uvCode != 0) PressLines(m, dvCode, uvCode, dvCorrText, tested, raw, corrected);
  }
  void WriteOorCondLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                         long double tested, int raw, long double corrected);
  void WriteOorLightLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                          long double tested, int raw, long double corrected);
  void WriteOorSalLine(const OorLineStamp& m, uint8_t uvCode, long double tested, long double corrected);
  // Angles: the tested value with the angle decimals of the settings, the UV correction text
  // given by the caller.
  void WriteOorLines(const OorLineStamp& m, std::string_view typeText, uint8_t dvCode, uint8_t uvCode,
                     std::string_view dvCorrText, long double tested, int raw, std::string_view uvCorrText);

  void WriteOorSummary(std::span<const OorSummaryBlock> blocks);

 private:
  void DvLine(const OorLineStamp& m, std::string_view type, uint8_t code, int raw, std::string_view corrText);
  void UvLine(const OorLineStamp& m, std::string_view type, uint8_t code, std::string_view testedText,
              std::string_view corrText);
  void Lines(const OorLineStamp& m, std::string_view type, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
             long double tested, int raw, long double corrected, int decimals);
  void Line(std::string_view text);
  void TempLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                 long double tested, int raw, long double corrected);
  void PressLines(const OorLineStamp& m, uint8_t dvCode, uint8_t uvCode, std::string_view dvCorrText,
                  long double tested, int raw, long double corrected);

  std::string& out_;
  const OorSettings& oor_;
  const ConversionSettings& settings_;
  uint8_t decimalPoint_;
};

}  // namespace velmora
