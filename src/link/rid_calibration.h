#pragma once
// The calibration a recorder carries in its register image: the constant sets
// of its sensors and, per sensor, the raw bins that bound the calibrated range,
// turned into engineering ranges and out-of-range limits.
#include <functional>
#include <string>
#include <vector>

#include "core/recorder_session.h"
#include "core/range_loaders.h"
#include "core/register_image.h"
#include "core/rid_calibration.h"
#include "link/calibration_sections.h"

namespace velmora {

// The calibration of the current recorder from its register image `rid` into
// the session's gRidCalibration and range records; `rbd` is the backup image
// when one is loaded. Unreadable sets are reported once each.
void CheckCalibrationConstants(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session);

// Hands the bins' status of the session's calibration to its range records.
void SyncRangeStatus(RecorderSession& session);

// Two 12-bit counts in three registers from `reg`.
RangeBins DecodePackedRangeBins(const RegisterImage& image, int reg);
// Two words from `reg`, their order by model. For the USB line's pressure
// models it also takes the pressure sensor's calibration level into the
// session's gCalMinVersion: the image's, else the backup image's `rbd` when
// one is loaded, else 1.
RangeBins DecodeWordRangeBins(const RegisterImage& image, int reg, int model, RecorderSession& session,
                              const RegisterImage* rbd = nullptr);
bool RangeBinsValid(const RangeBins& b, int lower, int upper);

// Range loaders into the session's calibration (the shared loaders of
// core/range_loaders.h, whose results the conversion takes too); true when the
// range came from the RID or the backup image.
bool LoadTemperatureRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session);
bool LoadPressureRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session);
bool LoadTiRange(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session);
bool LoadLightRange(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session);
bool LoadCondRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session);
bool LoadAngleRange(const RegisterImage& rid, const RegisterImage* rbd, int axis, RecorderSession& session);
void LoadTiltRangeWords(const RegisterImage& rid, RecorderSession& session, const RegisterImage* rbd = nullptr);
void LoadMagneticRangeWords(const RegisterImage& rid, RecorderSession& session, const RegisterImage* rbd = nullptr);
void ComputeTiltXYSpans(RecorderSession& session);
void ComputeTiltAxisSpans(RecorderSession& session);
void ComputeMagneticSpans(RecorderSession& session);

// The satellite tag's ranges, from 16-bit words, each converted by its own set.
bool LoadTemperatureRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                            RecorderSession& session);
bool LoadPressureRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                         RecorderSession& session);
bool LoadTiRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                   RecorderSession& session);
bool LoadLightRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                      RecorderSession& session);

// The magnetometer's temperature compensation from the RID; false when the
// image is too short for it. A value that is no usable number reads as 0.
bool LoadMagneticCompensation(const RegisterImage& rid, RecorderSession& session);

// The sets of the inner-temperature-compensated models (1 from firmware 2, 26)
// with the inner-temperature range, and the load cell's set (31). The conversion
// engine checks the same sets and tells the user of faulty ones; these keep what
// the calibration reports print.
void LoadTiCorrectedCalibration(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session);
void LoadLoadCellCalibration(const RegisterImage& rid, RecorderSession& session);

// The satellite tag's single-precision sets and the ranges they give. The
// conversion engine checks the same sets (and tells the user of faulty ones);
// this keeps what the calibration report prints.
void LoadSatelliteTagCalibration(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session);
// The set of that name in the session's calibration, or nullptr.
const SingleConstantSet* SatelliteTagSet(const std::string& name, const RecorderSession& session);
// Sum of values[i]·x^i; 0 when the sum is not a finite number.
long double SinglePolynomial(const std::vector<long double>& values, long double x);

// c[0] + c[1]·x + ... + c[degree]·x^degree.
long double CalibrationValue(const CalibrationSet& c, int degree, long double x);

}  // namespace velmora
