/*
 * Turns the bytes of a register image back into setup values and a start date-time. Mid2NtNms
 * works out the start first, by one of two schemes chosen by firmware, then fills the intervals in
 * one of two layouts chosen by model, and hands the start to `writeIni` before returning it. The
 * definition is changed in place, so fields the chosen layout does not cover keep their earlier
 * values.
 */
#include "shell/mid_definition.h"

#include <cmath>

#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/sequence_timing.h"

namespace velmora {
namespace {

// Interval slot j (1 to 7) starts at register 66 + 7 * (j - 1), so the slots fill registers 66 to
// 114.
constexpr int kFirstSlot = 66;
constexpr int kSlotSize = 7;
constexpr double kSecondsPerDay = 86400.0;

bool Bit(uint8_t f, int n) { return (f >> n) & 1; }

// A day or month out of range gives 1 January 2001 without a message. A date that passes that test
// but does not exist, such as 31 February, is reported if wanted and becomes today at midnight,
// since `floor` drops the time of day.
TDateTime StartDate(const RegisterImage& mid, bool show, const MidDecodeServices& s) {
  const int day = mid.at(18), month = mid.at(19), year = mid.at(20);
  if (month == 0 || month > 12 || day == 0 || day > 31) return EncodeDate(2001, 1, 1);
  if (!IsValidDate(2000 + year, month, day)) {
    if (show && s.showError) s.showError("Error in MID start date");
    return std::floor(s.now());
  }
  return EncodeDate(2000 + year, month, day);
}

TDateTime StartTime(const RegisterImage& mid) {
  const int second = mid.at(21), minute = mid.at(22), hour = mid.at(23);
  if (hour > 23 || minute > 59 || second > 59) return EncodeTime(12, 0, 0, 0);
  return EncodeTime(hour, minute, second, 0);
}

TDateTime OldStart(const RegisterImage& mid, TDateTime date, TDateTime time, bool show, const MidDecodeServices& s) {
  const int d = mid.at(63) * 256 + mid.at(62);
  // The word in registers 62 and 63 is an offset in hours: 50 adds 2 days here by integer
  // division, and the remaining 2 hours go in below with the minutes and seconds.
  TDateTime start = date + time + d / 24;
  const int h = d % 24, m = mid.at(64), sec = mid.at(65);
  if (m > 59 || sec > 59) {
    if (show && s.showError) s.showError("Error in recorder MID start date");
  } else {
    start += EncodeTime(h, m, sec, 0);
  }
  // Moves the start to a whole minute: offset seconds 10 plus start seconds 20 make 30, so 30 s
  // are added; 45 plus 25 make 70, so 10 s are taken off.
  const int t = mid.at(65) + mid.at(21);
  if (t != 0 && t != 60) start += (60 - t) / kSecondsPerDay;
  return start;
}

void DecodeAlternating(TMeasurementDefinition& def, const RegisterImage& mid) {
  def.NmsI1H = mid.at(67), def.NmsI1M = mid.at(69), def.NmsI1S = mid.at(70);
  def.NmsI1N = uint16_t(mid.at(72) * 256 + mid.at(71));
  def.NmsI2H = mid.at(75), def.NmsI2M = mid.at(77), def.NmsI2S = mid.at(78);
  def.NmsI2N = uint16_t(mid.at(80) * 256 + mid.at(79));
  def.NmsIntervalH = def.NmsI1H, def.NmsIntervalM = def.NmsI1M, def.NmsIntervalS = def.NmsI1S;
  def.NmsIntervalPrimary = 0, def.NmsIntervalSecondary = 0;
  const bool same =
      def.NmsI1H == def.NmsI2H && def.NmsI1M == def.NmsI2M && def.NmsI1S == def.NmsI2S && def.NmsI1N == def.NmsI2N;
  def.NmsGenIM = same ? 0 : 1;
}

void DecodeSlot(TMeasIT& it, const RegisterImage& mid, int s, int firmware, TLoggerType t) {
  const uint8_t f = mid.at(s);
  if (firmware >= gLayoutMinVersion[t]) {
    it.H = it.M = it.S = 0;
    // The value has one unit, picked by the lowest set bit of 0 to 2: seconds, minutes or hours. A
    // value of 90 in minutes becomes 1 h 30 min; with none of these bits set the interval stays
    // zero. N and G are not written in this layout.
    const uint16_t v = mid.wordAt(s + 1);
    if (Bit(f, 0))
      it.S = v;
    else if (Bit(f, 1))
      it.H = v / 60, it.M = v % 60;
    else if (Bit(f, 2))
      it.H = v;
    return;
  }
  it.N = uint16_t(mid.at(s + 6) * 256 + mid.at(s + 5));
  it.S = mid.at(s + 4);
  if (firmware >= gMsoMinVersion[t]) {
    // From this version on, hours and minutes share one word counted in minutes, so 135 gives 2 h
    // 15 min.
    const int v = mid.at(s + 2) * 256 + mid.at(s + 1);
    it.H = uint16_t(v / 60), it.M = uint16_t(v % 60);
    it.G = mid.at(s + 3);
  } else {
    it.H = mid.at(s + 1), it.M = mid.at(s + 3);
    it.G = mid.at(s + 2);
  }
}

void DecodeSlots(TMeasurementDefinition& def, const RegisterImage& mid, const TCurrentLogger& logger) {
  const TLoggerType t = logger.TypeNr();
  for (int j = 1; j <= 7; ++j) {
    const int s = kFirstSlot + kSlotSize * (j - 1);
    const uint8_t f = mid.at(s);
    def.NmsIntervalPrim[j - 1] = !Bit(f, 3) ? 0 : Bit(f, 4) ? 2 : 1;
    DecodeSlot(def.NmsTemplateMeasITs[j - 1], mid, s, logger.RecVersion(), t);
  }
  const TMeasIT& first = def.NmsTemplateMeasITs[0];
  def.NmsIntervalH = first.H, def.NmsIntervalM = first.M, def.NmsIntervalS = first.S;
  def.NmsIntervalSecondary = first.G;
  def.NmsIntervalPrimary = def.NmsIntervalPrim[0];
  for (int step = 1; step <= 14; ++step) def.NmsTemplateIntSeq[step] = GetSequenceStep(mid, step);
  if (IsGpsModel(t)) {
    def.NmsGpsGoodTpl = mid.at(59);
    for (int j = 1; j <= 7; ++j) {
      const uint8_t f = mid.at(kFirstSlot + kSlotSize * (j - 1));
      def.NmsTemplateMgpsPrim[j - 1] = Bit(f, 3);
      def.NmsTemplateMgpsSiDef[j - 1] = !Bit(f, 4) ? 0 : Bit(f, 7) ? 1 : 2;
      def.NmsTemplateMgpsAG[j - 1] = Bit(f, 5) || Bit(f, 6);
    }
    def.NmsTemplateGpsPrim = def.NmsTemplateMgpsPrim[0];
    def.NmsGpsAGTpl = def.NmsTemplateMgpsAG[0];
    def.NmsGpsDoSITpl = def.NmsTemplateMgpsSiDef[0];
    def.NmsTemplateGpsSi = {mid.at(166), mid.at(168), mid.at(169), uint16_t(mid.at(171) * 256 + mid.at(170))};
  }
  // Stays 0 only when steps 2 to 14 all equal step 1.
  def.NmsGenIM = 0;
  for (int step = 2; step <= 14; ++step)
    if (def.NmsTemplateIntSeq[step] != def.NmsTemplateIntSeq[1]) def.NmsGenIM = 1;
}

}  // namespace

TDateTime Mid2NtNms(TMeasurementDefinition& def, const RegisterImage& mid, const TCurrentLogger& logger,
                    bool showMessage, const MidDecodeServices& services) {
  const TLoggerType t = logger.TypeNr();
  const TDateTime date = StartDate(mid, showMessage, services);
  const TDateTime time = StartTime(mid);
  const TDateTime start = logger.RecVersion() < gRstMinVersion[t] ? OldStart(mid, date, time, showMessage, services)
                                                                  : DecodeStartDateTime(mid, showMessage);
  if (gAltEncoderTypes[t])
    DecodeAlternating(def, mid);
  else
    DecodeSlots(def, mid, logger);
  if (services.writeIni) services.writeIni(start);
  return start;
}

}  // namespace velmora
