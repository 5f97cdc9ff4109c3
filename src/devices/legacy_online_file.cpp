/*
 * Builds the text of an online measurement file, header and data lines, and writes it line by
 * line. The formatting functions keep no state: they work from the kind of measurement and the
 * calibration's units, and return UTF-8 text without line ends. LegacyOnlineText is separate from
 * them and only converts a finished line, adds the line end and writes it out. The kind passed for
 * the header must also be used for the data lines, since it decides whether there is a second
 * channel.
 */
#include "devices/legacy_online_file.h"

#include <stdexcept>

#include "core/date_time_text.h"
#include "core/number_text.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

bool Fahrenheit(const LegacyOnlineCalibration& cal) { return cal.gUnitsT.FType == eFahrenheit; }

struct ChannelNames {
  const char* name;
  const char* shortName;
};

ChannelNames PressureNames(TPressure unit) {
  switch (unit) {
    case eMeter: return {"Depth(m)", "Depth(m)"};
    case eFthm: return {"Depth(fthm)", "Depth(fthm)"};
    case ePSI: return {"Pressure(psi)", "Press(psi)"};
    // Bar leaves the switch and shares the return below, which also catches a value outside the
    // listed units.
    case eBar: break;
  }
  return {"Pressure(Bar)", "Press(Bar)"};
}

ChannelNames LightNames(TLight unit) {
  return unit == eFootCandle ? ChannelNames{"Light(Footcandle)", "Light(lm/sqft)"}
                             : ChannelNames{"Light(Lux)", "Light(lx)"};
}

// The key already holds the line number and its own tab, so "#2", "File type:" and "1" end up as
// three tab-separated fields.
std::string OnlineField(const char* key, const std::string& value) { return std::string(key) + '\t' + value; }

// The reading number, the date and the time of a data line, each followed by its tab.
std::string DataLineStart(int64_t number, TDateTime time, const FormatSettings& dat) {
  // A blank joins date and time, so they form one column. With the number and the temperature that
  // makes the 3 columns stated in the header, or 4 with a second channel.
  return IntToStrWidth(5, number) + '\t' + DateToStr(time, dat) + ' ' + TimeToStr(time, dat) + '\t';
}

}  // namespace

std::vector<std::string> LegacyOnlineHeader(const LegacyOnlineHeaderInputs& in, const LegacyOnlineCalibration& cal) {
  const bool single = in.kind == LegacyOnlineKind::Temperature;
  // These ten lines, "#0" to "#9", are written for every kind; line "#10" follows only when there
  // is a pressure or light channel.
  std::vector<std::string> lines = {
      OnlineField("#0\tDate-time:", FormatDateTime("ddddd tt", in.now, in.systemFormat)),
      OnlineField("#1\tRecorder:", in.recorder),
      OnlineField("#2\tFile type:", "1"),
      OnlineField("#3\tColumns:", single ? "3" : "4"),
      OnlineField("#4\tChannels:", std::to_string(in.channels)),
      OnlineField("#5\tField separation:", "0"),
      OnlineField("#6\tDecimal point:", std::to_string(in.decimalPoint)),
      OnlineField("#7\tDate def.:", std::to_string(in.dateFormat) + '\t' + std::to_string(in.dateSeparator)),
      OnlineField("#8\tTime def.:", std::to_string(in.timeSeparator)),
      OnlineField("#9\tChannel 1:", std::string(Fahrenheit(cal) ? "Temperature(°F)\tTemp(°F)" : "Temperature(°C)\tTemp(°C)") +
                                  '\t' + std::to_string(cal.gUnitsT.FDecimals) + "\t1"),
  };
  if (in.kind == LegacyOnlineKind::TemperaturePressure) {
    // The unit picks the names but does not convert anything; the values given to
    // LegacyOnlineDataLine must already be in that unit.
    const ChannelNames n = PressureNames(cal.gUnitsP.FType);
    lines.push_back(OnlineField("#10\tChannel 2:", std::string(n.name) + '\t' + n.shortName + '\t' +
                                                 std::to_string(cal.gUnitsP.FDecimals) + "\t2"));
  } else if (in.kind == LegacyOnlineKind::TemperatureLight) {
    const ChannelNames n = LightNames(cal.gUnitsL.FType);
    lines.push_back(OnlineField("#10\tChannel 2:", std::string(n.name) + '\t' + n.shortName + '\t' +
                                                 std::to_string(cal.gUnitsL.FDecimals) + "\t1"));
  }
  lines.push_back(OnlineField("#11\tReconvertion:", "0"));
  lines.push_back(OnlineField("#30\tTrend Type Number:", "1"));
  return lines;
}

std::string LegacyOnlineDataLine(LegacyOnlineKind kind, int64_t number, TDateTime time, const FormatSettings& dat,
                                 uint8_t decimalPoint, const LegacyOnlineCalibration& cal, long double temperature,
                                 long double second) {
  std::string line =
      DataLineStart(number, time, dat) + FloatToStrWidth(7, cal.gUnitsT.FDecimals, decimalPoint, double(temperature));
  // For the temperature-only kind no tab is added and the value of second is ignored.
  if (kind == LegacyOnlineKind::TemperaturePressure)
    line += '\t' + FloatToStrWidth(0, cal.gUnitsP.FDecimals, decimalPoint, double(second));
  else if (kind == LegacyOnlineKind::TemperatureLight)
    line += '\t' + FloatToStrWidth(0, cal.gUnitsL.FDecimals, decimalPoint, double(second));
  return line;
}

std::string LegacyOnlineRawDataLine(LegacyOnlineKind kind, int64_t number, TDateTime time, const FormatSettings& dat,
                                    uint16_t temperatureCount, uint16_t secondCount) {
  std::string line = DataLineStart(number, time, dat) + std::to_string(temperatureCount);
  // Raw counts are plain integers, so neither units nor decimal settings are needed here. The
  // second count is left out only for the temperature-only kind.
  if (kind != LegacyOnlineKind::Temperature) line += '\t' + std::to_string(secondCount);
  return line;
}

std::string LegacyTemperatureCaption(LegacyOnlineKind kind, const LegacyOnlineCalibration& cal) {
  // The long caption is used when temperature stands alone, the short one when a second channel is
  // shown beside it.
  if (kind == LegacyOnlineKind::Temperature) return Fahrenheit(cal) ? "Temperature(°F)" : "Temperature(°C)";
  return Fahrenheit(cal) ? "Temp(°F)" : "Temp(°C)";
}

std::string LegacySecondCaption(LegacyOnlineKind kind, const LegacyOnlineCalibration& cal) {
  // Pressure captions repeat the short names of PressureNames, while the light captions below
  // repeat the long names of LightNames. The texts are not shared, so a change there does not
  // reach these captions.
  if (kind == LegacyOnlineKind::TemperaturePressure) {
    switch (cal.gUnitsP.FType) {
      case eMeter: return "Depth(m)";
      case eFthm: return "Depth(fthm)";
      case ePSI: return "Press(psi)";
      case eBar: break;
    }
    return "Press(Bar)";
  }
  if (kind == LegacyOnlineKind::TemperatureLight)
    return cal.gUnitsL.FType == eFootCandle ? "Light(Footcandle)" : "Light(Lux)";
  // A kind without a second channel gets an empty caption.
  return {};
}

// Members are initialised in the order of their declaration, so path_ must stay declared before
// out_: the stream opens path_ after the argument has been moved into it.
LegacyOnlineText::LegacyOnlineText(std::filesystem::path path)
    : path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("Cannot create file " + path_.string());
}

void LegacyOnlineText::WriteLine(const std::string& line) {
  // The degree sign takes two bytes in UTF-8 but one in code page 1252. The stream is in binary
  // mode, so CR LF is written just as it stands here.
  out_ << platform::Utf8ToCp1252(line) << "\r\n";
  // The flush comes before the test because a write error may show only when the buffer is
  // emptied. The stream's error state is not cleared, so after a failure later calls throw too.
  out_.flush();
  if (!out_) throw std::runtime_error("Cannot write file " + path_.string());
}

}  // namespace velmora
