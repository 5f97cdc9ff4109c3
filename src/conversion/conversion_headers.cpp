/*
 * Builds the text headers of the converted data files as a run of numbered, tab-separated lines.
 * Each builder fills a local Lines object in file order, opening frame first, then column and
 * channel counts, channel lines and correction remarks, and returns its text. The model number,
 * the sub-type flag and the sensor mode choose the channels, through the small predicates at the
 * top, so the value and raw headers of one recorder agree on what a channel holds. The two .DAT
 * builders also fill the caller's ColumnTitles for the conversion report. Nothing is kept between
 * calls.
 */
#include "conversion/conversion_headers.h"
#include "core/conversion_model_rows.h"

#include <cmath>

#include "core/model_set.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "conversion/header_lines.h"

namespace velmora {
namespace {

using header_lines::ChannelCount;
using header_lines::Columns;
using header_lines::FrameEnd;
using header_lines::FrameStart;
using header_lines::Lines;
using header_lines::MsInterval;

// The ordinal check must come first: it guards the table index against a type outside the table.
bool PressureType(int type) { return IsLoggerTypeOrdinal(type) && gPressureTypes[static_cast<size_t>(type)]; }
// Indexes the type table without a check, so the caller must pass a valid model number.
int NrCh(int type) { return gTypeTable[static_cast<size_t>(type)].NrCh; }

// Formats a correction value with the decimal point chosen for the data files; the value is
// narrowed to double first.
std::string F(const HeaderInputs& in, long double v) {
  return FloatToStrWidth(5, 3, in.choices.decimalPoint, static_cast<double>(v));
}

// Sensor mode 2 counts only while the sub-type is active; the mode alone says nothing.
bool PressureOnly(const HeaderInputs& in) { return in.subTypeActive && in.sensorMode == 2; }

// The QBX CTD in its conductivity-temperature sub-type.
bool QbxCtSubType(const HeaderInputs& in) {
  return IsQbxConductivityModel(in.typeNr) && IsCtSubTypeModel(in.typeNr) && in.subTypeActive;
}
// A QBX CTD recording salinity and conductivity beside temperature and pressure.
bool FullQbxCtd(const HeaderInputs& in) { return IsQbxConductivityModel(in.typeNr) && !QbxCtSubType(in); }
bool TwoAxisCompass(int type) { return IsTwoAxisModel(type) && IsCompassModel(type); }

// The first match wins. QbxCtSubType does not look at the sensor mode, so it must stay ahead of
// PressureOnly: a QBX CTD in its sub-type with mode 2 gets the colours 1 3 3 4, not 2 2 3 4.
std::string LineColours(const HeaderInputs& in) {
  if (QbxCtSubType(in)) return "#19\tLine color:\t1\t3\t3\t4";
  if (PressureOnly(in)) return "#19\tLine color:\t2\t2\t3\t4";
  if (IsInnerTemperatureModel(in.typeNr)) return "#19\tLine color:\t1\t2\t6\t6";
  if (IsLoadModel(in.typeNr)) return "#19\tLine color:\t2\t2\t2\t2";
  return "#19\tLine color:\t1\t2\t3\t4";
}

std::string TrendLine(int type) { return "#30\tTrend Type Number:\t" + std::to_string(TrendTypeNumber(type)); }

void BurstLines(Lines& l, const HeaderInputs& in) {
  l.Add("#34\tHeart Burst\t" + std::to_string(in.heartBurst));
  // A frequency of 0 has no interval.
  if (in.hrSetting != 0) l.Add("#35\tMS interval\t" + std::to_string(static_cast<int64_t>(MsInterval(in))));
  l.Add("#36\tFrequency Hz\t" + std::to_string(in.hrSetting));
}

// A pressure channel line by the pressure unit; false for a unit outside the four.
struct PressureCaption {
  // Goes into the channel line and, unchanged, into the report's column title.
  const char* caption;
  const char* column;
  // 1 for the pressure units, 2 for the depth units; handed to Channel as its last argument.
  int orientation;
};
// The unit's ordinal is the row index, so the rows must keep the order of TPressure with ePSI
// last. The pointer refers to a static table and stays valid; a unit above ePSI gives null, which
// the caller has to test.
const PressureCaption* PressureCaptionFor(TPressure unit) {
  static const PressureCaption kCaptions[] = {{"Pressure(Bar)", "Press(Bar)", 1},
                                              {"Depth(m)", "Depth(m)", 2},
                                              {"Depth(fthm)", "Depth(fthm)", 2},
                                              {"Pressure(psi)", "Press(psi)", 1}};
  return unit <= ePSI ? &kCaptions[unit] : nullptr;
}

// A definition above 2 falls back to the first name: 1 gives "Comp.8p", 7 gives "Comp.4p".
const char* CompassPoints(uint8_t definition) {
  static const char* kNames[] = {"Comp.4p", "Comp.8p", "Comp16p"};
  return kNames[definition <= 2 ? definition : 0];
}

// Column count handed to Columns for the .DAT file. The model tests run from special to general
// and the first match decides. A model that meets none of them gets its channel count plus 2, so 2
// channels give 4 columns, or a fixed 3 when its sub-type is active.
int DatBaseColumns(const HeaderInputs& in) {
  const int t = in.typeNr;
  if (HasThreeBaseColumns(t)) return 3;
  if (IsTwoAxisModel(t)) return 6;
  if (IsQbxConductivityModel(t)) return QbxCtSubType(in) ? 4 : 5;
  if (const int columns = TiltBaseColumns(t); columns != 0) return columns;
  if (IsMagnetometerModel(t)) return 11;
  if (IsHeartRateModel(t)) return 5;
  return in.subTypeActive ? 3 : NrCh(t) + 2;
}

}  // namespace

// Lines appear in the file in the order they are added, which is why channel lines stand between
// the remarks instead of in one block. in.settings must not be null. Titles are only overwritten
// for the channels written here; other entries keep what the caller left in them.
std::string DatHeader(const HeaderInputs& in, const DatHeaderFlags& flags, ColumnTitles& titles) {
  const ConversionSettings& s = *in.settings;
  const int t = in.typeNr;
  Lines l;
  FrameStart(l, in, true);
  Columns(l, in, DatBaseColumns(in));
  if (flags.dataSetSeries >= 0) {
    titles.gConvSeriesCount = flags.dataSetSeries;
  } else {
    // Without a data set the count comes from the model. An active sub-type gives 1 for sensor
    // modes 0 to 2 and 2 from mode 3 on; a heart-rate-only model gives 3. The header and the
    // report get the same number.
    int k = NrCh(t);
    if (in.subTypeActive)
      k = in.sensorMode < 3 ? 1 : 2;
    else if (IsHeartRateOnlyModel(t))
      k = 3;
    ChannelCount(l, k);
    titles.gConvSeriesCount = k;
  }
  FrameEnd(l, in);

  // Stores copies, so a caption built in a local string may be passed. The channel indexes arrays
  // of 13 and has to stay within 1 to 12.
  auto title = [&titles](int ch, std::string_view value, std::string_view raw) {
    titles.gColumnTitles[static_cast<size_t>(ch)] = value;
    titles.gBinColumnTitles[static_cast<size_t>(ch)] = raw;
  };
  // Shared by channel 1 of a pressure-only recorder and channel 2 of an ordinary pressure model.
  // For a unit without a caption no channel line is written and the value title is left alone, but
  // the raw title is still set.
  auto pressureChannel = [&](int ch) {
    if (const PressureCaption* p = PressureCaptionFor(s.gUnitsP.FType)) {
      l.Channel(ch, p->caption, p->column, s.gUnitsP.FDecimals, p->orientation);
      title(ch, p->caption, "Press-bin");
    } else {
      titles.gBinColumnTitles[static_cast<size_t>(ch)] = "Press-bin";
    }
  };

  // Channel 1.
  if (PressureOnly(in)) {
    // With no temperature recorded, pressure moves up to channel 1.
    pressureChannel(1);
  } else if (IsLoadModel(t)) {
    l.Channel(1, "Load(kg)", "Load(kg)", 0, 1);
    title(1, "Load(kg)", "Temp-bin");
  } else if (s.gUnitsT.FType == eFahrenheit) {
    l.Channel(1, "Temperature(°F)", "Temp(°F)", s.gUnitsT.FDecimals, 1);
    title(1, "Temperature(°F)", "Temp-bin");
  } else {
    l.Channel(1, "Temperature(°C)", "Temp(°C)", s.gUnitsT.FDecimals, 1);
    title(1, "Temperature(°C)", "Temp-bin");
  }

  // Channel 2.
  if (PressureType(t) && !in.subTypeActive) {
    // Only with the sub-type off; an active sub-type either has no pressure or has it in channel 1
    // already.
    pressureChannel(2);
  } else if (QbxCtSubType(in)) {
    l.Channel(2, "Salinity(psu)", "Salt(psu)", s.gUnitsS.FSalDecimals, 1);
    l.Channel(2, "Conductivity(mS/cm)", "Con.(mS/cm)", s.gUnitsS.FConDecimals, 1);
    // The report's statistics hold salinity and conductivity in two columns side by side;
    // each column is named for what it holds.
    title(2, "Salinity(psu)", "Conductivity-bin");
    title(3, "Conductivity(mS/cm)", "Conductivity-bin");
  } else if (IsBirdModel(t) && s.gUnitsL.FType == eFootCandle) {
    l.Channel(2, "Light(FootCandle)", "Light(lm/sqft)", s.gUnitsL.FDecimals, 1);
    title(2, "Light(FootCandle)", "Light-bin");
  } else if (IsBirdModel(t)) {
    l.Channel(2, "Light(Lux)", "Light(lx)", s.gUnitsL.FDecimals, 1);
    title(2, "Light(Lux)", "Light-bin");
  } else if (IsHeartRateOnlyModel(t)) {
    l.Channel(2, "Heart rate(bpm)", "HR(bpm)", 0, 1);
    title(2, "HR(bmp)", "HR-bin");
  }

  l.Add(flags.reconvert ? "#11\tReconvertion:\t1" : "#11\tReconvertion:\t0");
  if (flags.reconvert && s.gPressCurChk && PressureType(t)) l.Add("#12\tNo Temperature correction:\t1");
  // In an active sub-type the remark is kept to sensor modes 0 and 2. The offset is written
  // negated: a stored 0.25 goes out as -0.25.
  if (flags.offsetPress && PressureType(t) && (!in.subTypeActive || in.sensorMode == 0 || in.sensorMode == 2))
    l.Add("#13\tPressure offset correction:\t1\t" + F(in, -s.gOffsetP.FValue));

  // Channel 3.
  if (FullQbxCtd(in)) {
    // Both lines carry channel number 3, while the report gives salinity title 3 and conductivity
    // title 4, one for each statistics column.
    l.Channel(3, "Salinity(psu)", "Salinity(psu)", s.gUnitsS.FSalDecimals, 1);
    l.Channel(3, "Conductivity(mS/cm)", "Conduc(mS/cm)", s.gUnitsS.FConDecimals, 1);
    title(3, "Salinity(psu)", "Conductivity-bin");
    title(4, "Conductivity(mS/cm)", "Conductivity-bin");
  } else if (IsPitchRollModel(t)) {
    l.Channel(3, "Pitch(°)", "Pitch(°)", in.angleDecimals, 1);
    title(3, "Pitch(°)", "Pitch-bin");
  } else if (TwoAxisCompass(t)) {
    l.Channel(3, "Comp.Head(°)", "Comp.H(°)", in.angleDecimals, 1);
    title(3, "Comp.Head(°)", "Comp.X-bin");
  } else if (IsQbxTiltModel(t)) {
    l.Channel(3, "Tilt-X(°)", "Tilt-X(°)", in.angleDecimals, 1);
    title(3, "Tilt-X(°)", "TiltX-bin");
  } else if (IsInnerTemperatureModel(t) && s.gUnitsTi.FType == eFahrenheit) {
    l.Channel(3, "Temp.In(°F)", "Ti(°F)", s.gUnitsTi.FDecimals, 1);
    title(3, "Temp.In(°F)", "Ti-bin");
  } else if (IsInnerTemperatureModel(t)) {
    l.Channel(3, "Temp.In(°C)", "Ti(°C)", s.gUnitsTi.FDecimals, 1);
    title(3, "Temp.In(°C)", "Ti-bin");
  } else if (IsHeartRateOnlyModel(t)) {
    l.Channel(3, "QI", "QI", 0, 1);
    title(3, "QI", "QI");
  }

  // The flag after the caption tells whether the correction is on; the reference temperature
  // follows in both cases.
  if (PressureOnly(in))
    l.Add(std::string(s.gTempCorPonly ? "#15\tTemperature Referance:\t1\t" : "#15\tTemperature Referance:\t0\t") +
          F(in, s.gJustPTref));
  // Tested apart from the line above, not as its alternative: this one depends on the model having
  // a pressure sensor, the other on the sensor mode.
  if (PressureType(t) && s.gPressTcorOn) l.Add("#15\tFixed Temperature Ref:\t1\t" + F(in, s.gPressTcorRef));
  if (QbxCtSubType(in)) l.Add("#16\tPressure Referance:\t" + F(in, s.gCTPref));
  if (flags.offsetCond && IsQbxConductivityModel(t))
    l.Add("#17\tConductivity offset correction:\t1\t" + F(in, -s.gOffsetSal.FValue));

  // Channel 4.
  if (IsPitchRollModel(t)) {
    l.Channel(4, "Roll(°)", "Roll(°)", in.angleDecimals, 1);
    title(4, "Roll(°)", "Roll-bin");
  } else if (TwoAxisCompass(t)) {
    // The point name depends on the compass definition. The channel line adds the degree sign to
    // it, the report title takes it bare.
    const std::string c = CompassPoints(in.compassDefinition);
    l.Channel(4, c + "(°)", c + "(°)", in.angleDecimals, 1);
    title(4, c, "Comp.Y-bin");
  } else if (IsQbxTiltModel(t)) {
    l.Channel(4, "Tilt-Y(°)", "Tilt-Y(°)", in.angleDecimals, 1);
    title(4, "Tilt-Y(°)", "TiltY-bin");
  }
  l.Add(LineColours(in));
  // Left out for a pressure-only recorder, whose channel 1 is pressure. Negated like the pressure
  // offset.
  if (flags.offsetTemp && !PressureOnly(in))
    l.Add("#21\tTemperature offset correction:\t1\t" + F(in, -s.gOffsetT.FValue));

  if (IsQbxTiltModel(t)) {
    l.Channel(5, "Tilt-Z(°)", "Tilt-Z(°)", in.angleDecimals, 1);
    title(5, "Tilt-Z(°)", "TiltZ-bin");
  }
  // These headings are written without decimals, whatever angleDecimals says; channels 3 and 4 do
  // follow it.
  if (IsMagneticFieldModel(t)) {
    l.Channel(6, "Comp.Head(°)", "Comp.H(°)", 0, 1);
    title(6, "Comp.Head(°)", "Comp.U-bin");
    const std::string c = CompassPoints(in.compassDefinition);
    l.Channel(7, c + "(°)", c + "(°)", 0, 1);
    title(7, c, "Comp.V-bin");
  }
  if (IsMagnetometerModel(t)) {
    l.Channel(8, "Inclination(°)", "Inc.(°)", 0, 1);
    title(8, "Inclination(°)", "Comp.W-bin");
  }
  const HeaderCorrections& c = in.corrections;
  // The day count is a long double, so it is formatted with 0 decimals; the pressure and time
  // remarks below hold integers.
  if (s.gCondDriftOn && IsQbxConductivityModel(t))
    l.Add("#26\tConductivity linear correction:\tNst\t" +
          FloatToStrWidth(5, 0, in.choices.decimalPoint, static_cast<double>(c.condDriftDays)));
  if (s.gPressDriftOn && PressureType(t))
    l.Add("#27\tPressure linear correction:\t" + IntToStrWidth(5, c.pressDriftAmount) + "\t" +
          IntToStrWidth(5, c.pressDriftDays));
  if (PressureType(t) && s.gOcrLinCalc) l.Add("#28\tPressure Linear Estimation OutSide Cal. Range:\t1");
  if (c.timeLinearOn) l.Add("#29\tTime linear correction:\tNst\t" + IntToStrWidth(5, c.timeLinearDays));
  l.Add(TrendLine(t));
  if (c.condCorrFlag)
    l.Add("#31\tConductivity load correction:\t1\t" + F(in, c.condLoadMeasured) + "\t" + F(in, c.condLoadReal));
  // Channel 9 is added here, apart from channel 8, to fall between the #31 and #33 lines.
  if (IsMagnetometerModel(t)) {
    l.Channel(9, "Mag.vec(nT)", "F(nT)", 1, 1);
    title(9, "Mag.vec(nT)", "F(nT)");
  }
  // At most one #33 line is written, and the clamp wins when both options are set.
  if (s.gTocrClamp)
    l.Add("#33\tLimit Temp. Corr. OTCR:\t1");
  else if (s.gTocrOption2)
    l.Add("#33\tNo Temp. Corr. OTCR:\t1");
  if (IsHeartRateModel(t)) BurstLines(l, in);
  return l.out;
}

// Raw counterpart of DatHeader: it picks channels by the same predicates but writes raw captions,
// leaves out the correction remarks and fills no report titles.
std::string DabHeader(const HeaderInputs& in) {
  const int t = in.typeNr;
  Lines l;
  FrameStart(l, in, false);
  int base;
  if (HasThreeBaseColumns(t))
    base = 3;
  else if (IsTwoAxisModel(t))
    base = 6;
  else if (IsQbxConductivityModel(t))
    base = QbxCtSubType(in) ? 4 : 5;
  else if (IsMagnetometerModel(t))
    base = NrCh(t) + 1;
  else
    base = in.subTypeActive ? 3 : NrCh(t) + 2;
  Columns(l, in, base);
  // Starts from the model's channel count and lowers it. The sensor mode is tested first, so a QBX
  // CTD in its sub-type gives 1 for modes 0 to 2 and reaches the 2 only from mode 3 on. A
  // magnetometer model with 11 channels would give 10.
  int k = NrCh(t);
  if (in.subTypeActive && in.sensorMode < 3)
    k = 1;
  else if (QbxCtSubType(in))
    k = 2;
  else if (IsMagnetometerModel(t))
    k = NrCh(t) - 1;
  ChannelCount(l, k);
  FrameEnd(l, in);

  // Every raw channel has 0 decimals and orientation 1.
  auto ch = [&l](int c, std::string_view caption, std::string_view column) { l.Channel(c, caption, column, 0, 1); };
  if (PressureOnly(in))
    ch(1, "Pressure", "Press");
  else if (IsLoadModel(t))
    ch(1, "Load", "Load");
  else
    ch(1, "Temperature", "Temp");

  if (PressureType(t) && !in.subTypeActive) ch(2, "Pressure", "Press");
  if (QbxCtSubType(in)) ch(2, "Conductivity", "Conduct");
  if (IsBirdModel(t)) ch(2, "Light", "Light");
  if (IsHeartRateOnlyModel(t)) ch(2, "HeartRate", "HR");

  // A full QBX CTD has one line here, where DatHeader writes two: conductivity is listed raw,
  // salinity is not.
  if (FullQbxCtd(in))
    ch(3, "Conductivity", "Conduct");
  else if (IsPitchRollModel(t))
    ch(3, "Pitch-bin", "Pitch");
  else if (TwoAxisCompass(t))
    ch(3, "Comp.X-bin", "Comp.X");
  else if (IsQbxTiltModel(t))
    ch(3, "X-tilt-bin", "X-tilt-bin");
  else if (IsInnerTemperatureModel(t))
    ch(3, "Ti-bin", "Ti");

  if (IsPitchRollModel(t))
    ch(4, "Roll-bin", "Roll");
  else if (TwoAxisCompass(t))
    ch(4, "Comp.Y-bin", "Comp.Y");
  else if (IsQbxTiltModel(t))
    ch(4, "Y-tilt-bin", "Y-tilt-bin");
  l.Add(LineColours(in));
  if (IsQbxTiltModel(t)) ch(5, "Z-tilt-bin", "Z-tilt-bin");
  if (IsMagneticFieldModel(t)) {
    ch(6, "Comp.U-bin", "Comp.U");
    ch(7, "Comp.V-bin", "Comp.V");
  }
  if (IsMagnetometerModel(t)) ch(8, "Comp.W-bin", "Comp.W");
  l.Add(TrendLine(t));
  if (IsHeartRateModel(t)) BurstLines(l, in);
  return l.out;
}

// Writes its opening lines itself instead of calling FrameStart. Date and time in one column go
// with file type 0 and 5 columns, otherwise type 1 and 4. The flag then picks the conductivity or
// temperature captions and trend number 21 or 24; both kinds have two channels, the corrected
// value and its difference.
std::string BinFileHeader(const HeaderInputs& in, bool conductivity) {
  Lines l;
  l.Add("#B\tDate-time:\t" + in.dateTimeText);
  l.Add("#1\tRecorder:\t" + in.recorderText);
  l.Add(in.choices.dateTimeTogether == 1 ? "#2\tFile type:\t0" : "#2\tFile type:\t1");
  l.Add(std::string("#3\tColumns:\t") + (in.choices.dateTimeTogether == 1 ? "5" : "4"));
  ChannelCount(l, 2);
  FrameEnd(l, in);
  if (conductivity) {
    l.Add("#9\tChannel 1:\tCcorbin\tCcor\t0\t1");
    l.Add("#10\tChannel 2:\tCcorbin-Cbin\tCdiff\t0\t1");
    l.Add("#30\tTrend Type Number:\t21");
  } else {
    l.Add("#9\tChannel 1:\tTcorbin\tTcbin\t0\t1");
    l.Add("#10\tChannel 2:\tTcorbin-Tbin\tTdiff\t0\t1");
    l.Add("#30\tTrend Type Number:\t24");
  }
  return l.out;
}

// With the sub-type off there are four channels: temperature, pressure, pasteurisation and CO2.
// With it on, pasteurisation moves up to channel 2 and the other two drop out, giving 2 channels
// and 4 columns instead of 4 and 6. in.settings must not be null.
std::string PuDatHeader(const HeaderInputs& in, const DatHeaderFlags& flags, const TUnitsPu& pu, ColumnTitles& titles) {
  const ConversionSettings& s = *in.settings;
  const bool sub = in.subTypeActive;
  Lines l;
  FrameStart(l, in, true);
  Columns(l, in, sub ? 4 : 6);
  ChannelCount(l, sub ? 2 : 4);
  FrameEnd(l, in);
  // Clears titles of an earlier header, so that the entries not set below are empty in the report.
  titles = {};
  const bool fahrenheit = s.gUnitsT.FType == eFahrenheit;
  const char* temperature = fahrenheit ? "Temperature(°F)" : "Temperature(°C)";
  l.Channel(1, temperature, fahrenheit ? "Temp(°F)" : "Temp(°C)", s.gUnitsT.FDecimals, 1);
  titles.gColumnTitles[1] = temperature;
  titles.gBinColumnTitles[1] = "Temp-bin";
  // Counts the measured channels only, 1 here and 2 once pressure is added, so it is lower than
  // the channel count in the header.
  titles.gConvSeriesCount = 1;
  if (sub) {
    l.Channel(2, "Pasteurisation(PU)", "Pasteur(PU)", pu.FDecimalsPu, 1);
  } else {
    const bool bar = s.gUnitsP.FType == eBar;
    l.Channel(2, bar ? "Pressure(bar)" : "Pressure(psi)", bar ? "Press(bar)" : "Press(psi)", s.gUnitsP.FDecimals, 1);
    titles.gColumnTitles[2] = bar ? "Pressure(bar)" : "Pressure(psi)";
    titles.gBinColumnTitles[2] = "Press-bin";
    titles.gConvSeriesCount = 2;
  }
  l.Add(flags.reconvert ? "#11\tReconvertion:\t1" : "#11\tReconvertion:\t0");
  if (flags.reconvert && s.gPressCurChk) l.Add("#12\tNo Temperature correction:\t1");
  // This header writes the pressure offset with its own sign.
  if (flags.offsetPress && !sub) l.Add("#13\tPressure offset correction:\t1\t" + F(in, s.gOffsetP.FValue));
  if (!sub) l.Channel(3, "Pasteurisation(PU)", "Pasteur(PU)", pu.FDecimalsPu, 1);
  if (sub && PressureOnly(in))
    l.Add(std::string(s.gTempCorPonly ? "#15\tTemperature Referance:\t1\t" : "#15\tTemperature Referance:\t0\t") +
          F(in, s.gJustPTref));
  // The colours follow the channels: pasteurisation keeps colour 3 whether it is channel 3 or
  // channel 2.
  if (!sub) {
    l.Channel(4, "Co2(g/l)", "Co2(g/l)", pu.FDecimalsCo2, 1);
    l.Add("#19\tLine color:\t1\t2\t3\t4");
  } else {
    l.Add("#19\tLine color:\t1\t3\t2\t4");
  }
  // Written with its own sign, as the pressure offset above; DatHeader negates both.
  if (flags.offsetTemp && !PressureOnly(in))
    l.Add("#21\tTemperature offset correction:\t1\t" + F(in, s.gOffsetT.FValue));
  return l.out;
}

}  // namespace velmora
