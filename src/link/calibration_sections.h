#pragma once
// The blocks the calibration reports are built from: constant lines, the
// sensor lines and the calibrated range of each sensor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/register_image.h"
#include "core/rid_calibration.h"
#include "link/report_file.h"

namespace velmora {

inline constexpr long double kMetersPerBarDefault = 10.197162129779283L;

// A sensor's calibrated range: the raw bins, where they came from (0 defaults,
// 1 the RID, 2 the backup image) and the engineering values of its ends.
struct RangeSection {
  uint16_t Bin1 = 0, Bin2 = 0;
  int Status = 0;
  long double Low = 0, High = 0;
};

// "\t" + name + ".C" + i + ": " + value for i from first to last.
void WriteConstantLines(ReportFile& rci, const std::string& name, int first, int last, const CalibrationSet& values,
                        const FormatSettings& fs);
// The same over every constant of a converter's set (the satellite tag's).
void WriteConverterConstantLines(ReportFile& rci, const std::string& name, const std::vector<long double>& values,
                                 const FormatSettings& fs);
// The values alone, one a line.
void WriteConstantValues(ReportFile& cat, int first, int last, const CalibrationSet& values, const FormatSettings& fs);
std::string GeneralNumber(long double value, const FormatSettings& fs);

void WriteTemperatureSensorLine(ReportFile& rci, int model);

// The pressure sensor type of the RID, else of the backup image, else 1; the
// type is returned (gCalMinVersion).
uint8_t WritePressureSensorType(ReportFile& rci, int model, const RegisterImage& rid, const RegisterImage* rbd);
// Maximum pressure in bar of sensor type `n` (from 1) of a model.
int MaxSensorPressure(int model, uint8_t n);

void WriteTemperatureRangeSection(ReportFile& rci, const RangeSection& r);
void WriteTiRangeSection(ReportFile& rci, const RangeSection& r);
// The inner-temperature range as the inner-temperature report heads it ("Ti Calibration range:").
void WriteTiReportRangeSection(ReportFile& rci, RangeSection r);
void WriteCondRangeSection(ReportFile& rci, const RangeSection& r);
void WriteLightRangeSection(ReportFile& rci, const RangeSection& r, int model, int datDecimalPoint);
void WriteAngleRangeSection(ReportFile& rci, const std::string& name, const RangeSection& r);

// The pressure range with its depths; returns the resolution in millimetres
// per count, or nothing when the bins give none.
std::optional<int32_t> WritePressureRangeSection(ReportFile& rci, const RangeSection& r, long double depthMin,
                                                 long double depthMax, int datDecimalPoint);

}  // namespace velmora
