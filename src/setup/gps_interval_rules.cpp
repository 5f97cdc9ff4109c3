/*
 * Checks and corrects the intervals of a GPS recorder and works out where the STDI falls in them.
 * CheckGpsInterval returns a corrected copy with flags, and GpsFlagMessage turns a flag into box
 * texts. For multiple intervals, ReadGpsIntervalTypes goes first and fills gMgpsCor type by type;
 * ValidateGpsSequence then overwrites those entries according to the step that precedes each type.
 * The two Store functions write the live definition first and derive the template and calculator
 * copies from it, so their order matters. RowsFrom goes the other way, from a stored definition
 * back to rows.
 */
#include "setup/gps_interval_rules.h"

#include <algorithm>

#include "core/recorder_rules.h"

namespace velmora {

namespace {

// 10 s x 6 = 60 passes, 10 s x 7 = 70 does not. The cast matters: two large uint16_t values would
// otherwise be multiplied as int and could overflow it.
bool WholeMinutes(uint16_t s, uint16_t n) { return (uint32_t(s) * n) % 60 == 0; }

// The clamp keeps the count at 1 or more and within uint16_t, so the narrowing loses nothing.
uint16_t RoundedCount(uint16_t s, uint16_t n) { return uint16_t(std::clamp(RoundCountToWholeMinute(s, n), 1, 65535)); }

// Keeps a flag from being listed twice, so that one rule gives one box.
void Raise(std::vector<GpsFlag>& flags, GpsFlag f) {
  if (std::find(flags.begin(), flags.end(), f) == flags.end()) flags.push_back(f);
}

// Sorts by enumerator value, which makes the declaration order of GpsFlag the box order.
void SortFlags(std::vector<GpsFlag>& flags) { std::sort(flags.begin(), flags.end()); }

// Where the STDI fits into a single interval of h:m when it runs after every
// good fix; the flag when it does not.
void PlaceStdiInInterval(uint16_t h, uint16_t m, uint32_t d, TGpsCor& cor, std::vector<GpsFlag>& flags) {
  // The STDI must end at least two minutes before the interval does: with 0:30, 28 minutes fit and
  // 29 are too big. Typed seconds do not reach this function, since the caller's seconds rules
  // block the placement.
  const uint32_t total = uint32_t(h) * 60 + m;
  bool tooBig = total <= d + 1;
  if (!tooBig && h > 0 && d >= 60) {
    // Hours and minutes are placed separately. For 90 minutes in 3:45, t = 1 and u = 30, which
    // gives CorH = 1 and CorM = 30, as 30 + 2 <= 45.
    const uint32_t t = d / 60, u = d % 60;
    if (h > t) {
      cor.CorH = uint16_t(t);
      if (m > 0 && u > 0) {
        if (u + 2 <= m)
          cor.CorM = uint16_t(u);
        else
          Raise(flags, GpsFlag::kMismatch);
      }
    } else {
      // The hour part must be smaller than the interval's hours even when the total would fit: 125
      // minutes in 2:30 gives t = 2, not below h = 2, so it is a mismatch.
      Raise(flags, GpsFlag::kMismatch);
    }
  } else if (!tooBig && h > 0) {
    // With hours only and an STDI under an hour, the minutes may run to 58, which leaves two
    // minutes of that hour.
    if (m == 0) {
      if (d > 58)
        tooBig = true;
      else
        cor.CorM = uint16_t(d);
    } else if (d == 0 || d + 1 < m) {
      cor.CorM = uint16_t(d);
    } else {
      // The minutes are compared with the interval's minute part, not its total: 30 minutes do not
      // fit 1:20, because 31 < 20 fails.
      tooBig = true;
    }
  } else if (!tooBig) {
    // Minutes only: the total test above has already shown that d is at most m - 2, and CorH stays
    // 0.
    cor.CorM = uint16_t(d);
  }
  if (tooBig) Raise(flags, GpsFlag::kTooBig);
}

std::string StepText(int step, int type) {
  return "sequence.nr/interval.nr: " + std::to_string(step) + "/" + std::to_string(type);
}

}  // namespace

// Seconds take precedence over hours and minutes, and the division drops a partial minute: 10 s x
// 6 is 1 minute, 10 s x 5 is 0. Without seconds the whole h:m is multiplied, so 0:05 x 3 is 15.
uint32_t StdiMinutes(const GpsStdi& stdi) {
  if (stdi.s > 0) return uint32_t(stdi.s) * stdi.n / 60;
  return (uint32_t(stdi.h) * 60 + stdi.m) * stdi.n;
}

bool CorrectStdiSingle(GpsStdi& stdi) {
  // The rules test the values as read, so one correction does not set off the next within the same
  // call.
  const GpsStdi read = stdi;
  if (read.s > 0 && (read.h > 0 || read.m > 0))
    stdi.s = 0;
  else if (read.h == 0 && read.m == 0 && read.s == 0)
    stdi.s = 10;
  // Independent of the branches above: the count is rounded from the seconds as read even when
  // those seconds have just been cleared. CorrectStdiMultiple differs here, as its rounding is an
  // alternative to clearing.
  if (read.s > 0 && !WholeMinutes(read.s, read.n)) stdi.n = RoundedCount(read.s, read.n);
  return !(stdi == read);
}

bool CorrectStdiMultiple(GpsStdi& stdi) {
  const GpsStdi read = stdi;
  if (read.s > 0 && (read.h > 0 || read.m > 0)) {
    stdi.s = 0;
  } else if (read.h == 0 && read.m == 0 && read.s == 0) {
    stdi.s = 10;
    // Six spins go with the ten seconds to make exactly one whole minute, so the replacement
    // itself meets the count rule.
    stdi.n = 6;
  } else if (read.s > 0 && !WholeMinutes(read.s, read.n)) {
    stdi.n = RoundedCount(read.s, read.n);
  }
  return !(stdi == read);
}

bool GpsIntervalCheck::Has(GpsFlag f) const { return std::find(flags.begin(), flags.end(), f) != flags.end(); }

GpsIntervalCheck CheckGpsInterval(const GpsIntervalRow& typed, uint32_t stdiMinutes, bool roundCount) {
  GpsIntervalCheck c;
  c.row = typed;
  GpsIntervalRow& row = c.row;
  // The typed values drive the rules below, while primary and stdi are read from the row being
  // corrected. A null interval thus gets row.s = 10 but keeps s = 0 here, and the seconds rules
  // for GPS do not act on it until the corrected row is checked again.
  const uint16_t h = typed.h, m = typed.m, s = typed.s, g = typed.g;
  // Seconds stand alone; a null interval becomes ten seconds.
  if (s > 0 && (h > 0 || m > 0)) {
    row.s = 0;
    Raise(c.flags, GpsFlag::kIntervalCleared);
  } else if (h == 0 && m == 0 && s == 0) {
    row.s = 10;
    Raise(c.flags, GpsFlag::kIntervalSetTo10);
  } else if (roundCount && s > 0 && !WholeMinutes(s, typed.n)) {
    row.n = RoundedCount(s, typed.n);
    Raise(c.flags, GpsFlag::kIntervalCleared);
  }
  // A GPS fix takes longer than a seconds interval.
  if (s > 0 && row.primary) {
    // One GPS correction per pass: the primary fix is dropped and the seconds stay. If g is set as
    // well, the branch below acts when the corrected row is checked again.
    row.primary = false;
    Raise(c.flags, GpsFlag::kPrimary);
  } else if (!row.primary && s > 0 && g > 0) {
    row.s = 0;
    Raise(c.flags, GpsFlag::kSecondary);
  }
  // An interval such as 2:01 with a fix scheduled loses its hours and becomes 0:01.
  if (h > 0 && m == 1 && (row.primary || g > 0)) {
    row.h = 0;
    Raise(c.flags, GpsFlag::kHour);
  }
  // Uses primary after correction, so a primary fix that was just dropped no longer counts as
  // scheduled.
  const bool scheduled = row.primary || g > 0;
  // After a correction h and m may no longer match the row, so neither the placement nor the
  // no-GPS rule is applied. kTooBig and kMismatch are not in the list because they can be raised
  // only by the placement itself.
  const bool blocked = c.Has(GpsFlag::kIntervalSetTo10) || c.Has(GpsFlag::kIntervalCleared) ||
                       c.Has(GpsFlag::kPrimary) || c.Has(GpsFlag::kSecondary) || c.Has(GpsFlag::kHour);
  if (scheduled && row.stdi == kStdiAlways && !blocked) PlaceStdiInInterval(h, m, stdiMinutes, c.cor, c.flags);
  if (!scheduled && row.stdi != kStdiNever && !blocked) {
    row.stdi = kStdiNever;
    Raise(c.flags, GpsFlag::kNoGps);
  }
  SortFlags(c.flags);
  return c;
}

GpsSingleCheck CheckGpsSingle(const GpsIntervalRow& typed, const GpsStdi& stdi) {
  GpsSingleCheck c;
  c.stdi = stdi;
  const bool stdiCorrected = CorrectStdiSingle(c.stdi);
  // The interval is measured against the STDI as typed, not as corrected: 10 s x 7 counts as 1
  // minute. The false is there because a single interval has no count to round.
  c.interval = CheckGpsInterval(typed, StdiMinutes(stdi), false);
  c.flags = c.interval.flags;
  // Appended last although kStdi sorts before the GPS flags, which is why the list is sorted
  // again. The flags in c.interval stay without it.
  if (stdiCorrected) Raise(c.flags, GpsFlag::kStdi);
  SortFlags(c.flags);
  return c;
}

// The dialog kind changes only the captions of kStdi and kTooBig. A value outside the enum falls
// through to an empty message.
IntervalMessage GpsFlagMessage(GpsFlag flag, bool multipleDialog) {
  switch (flag) {
    case GpsFlag::kIntervalSetTo10:
      return {"Interval correction", "All interval parameters where nill", "Sec. was changed to 10"};
    case GpsFlag::kIntervalCleared:
      return {"Interval correction", "Only the combinations hour, min, sec or hour-min is allowed", "Sec. was cleared"};
    case GpsFlag::kStdi:
      return {multipleDialog ? "SI interval correction" : "Interval correction",
              "Only the combinations hour, min, sec or hour-min is allowed",
              "Sec times number must be multiples of 60"};
    case GpsFlag::kSecondary:
      return {"GPS secondary correction", "GPS measurements are not allowed with sec",
              "GPS secondary measurement def. was cleared"};
    case GpsFlag::kPrimary:
      return {"GPS primary meas. def. correction", "Primary GPS measurements are not allowed with sec",
              "S measurement def. was cleared"};
    case GpsFlag::kTooBig:
      return {multipleDialog ? "Interval correction" : "Error in SI definition",
              "SI = always, and too big to fit in meas. interval", "Max SI is Meas.interval - 2min."};
    case GpsFlag::kMismatch:
      return {"Error in SI definition", "SI = always, and hour/minute mismatch", "Max SI hour = Meas.interval h - 1h."};
    case GpsFlag::kNoGps:
      return {"Error in SI definition", "No GPS measurements scheduled and SI <> Never", "SI changed to never"};
    case GpsFlag::kHour:
      return {"Hour meas. def. correction", "GPS measurements are not allowed with H > 0 and M = 1",
              "hour measurement def. was cleared"};
  }
  return {};
}

// Stops at the first type with a flag. Types before it are already stored in def, the failing one
// keeps its old NmsMeasITs entry, and later ones are untouched. Another call starts again from
// type 1.
GpsTypesCheck ReadGpsIntervalTypes(TMeasurementDefinition& def, GpsRows& rows, uint32_t stdiMinutes) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Clears the whole entry, including the skipped-measurement counts that an earlier
    // ValidateGpsSequence may have left; the check below supplies hours and minutes only.
    def.gMgpsCor[i] = TGpsCor{};
    const GpsIntervalCheck c = CheckGpsInterval(rows[i], stdiMinutes, true);
    def.gMgpsCor[i].CorH = c.cor.CorH;
    def.gMgpsCor[i].CorM = c.cor.CorM;
    if (!c.flags.empty()) {
      rows[i] = c.row;
      return {int(i + 1), c.flags};
    }
    TMeasIT& it = def.NmsMeasITs[i];
    // Assigned field by field so that the type's option bits survive.
    it.H = c.row.h, it.M = c.row.m, it.S = c.row.s, it.N = c.row.n, it.G = c.row.g;
  }
  return {};
}

namespace {

// The STDI placement of the type of step k after step j, or the texts of why it does not fit.
struct StepPlacement {
  TGpsCor cor;
  std::vector<GpsSequenceMessage> messages;
};

// Step j with type e comes before step k with type d; both types must be 1 to 7, as they index
// rows. A fix and its STDI in the earlier step run into this step, so the placement is computed
// for row d from the choices of row e.
StepPlacement PlaceStep(const GpsRows& rows, int j, int e, int k, int d, uint32_t stdiMinutes) {
  StepPlacement p;
  const GpsIntervalRow& prev = rows[std::size_t(e - 1)];
  const GpsIntervalRow& row = rows[std::size_t(d - 1)];
  if (!prev.primary && prev.g == 0) return p;  // no fix before this step: nothing to place
  const uint32_t D = stdiMinutes;
  const uint32_t h = row.h, m = row.m, s = row.s, n = row.n;
  // Length of the whole step in minutes, all n measurements included: 0:10 x 6 is 60.
  const uint32_t V = s > 0 ? s * n / 60 : (h * 60 + m) * n;
  const uint32_t t = D / 60;
  const std::string before = StepText(j, e), here = StepText(k, d);
  if (h > 0 && m == 1)
    p.messages.push_back(
        {"Not allowed to have GPS meas. in " + before, "and followed by (H > 0) and (M = 1) in " + here});
  if (h == 0 && (m == 1 || s == 60) && n < 2)
    p.messages.push_back(
        {"Not allowed to have GPS meas. in " + before, "and followed by (H=0)&(M=1)/(S=60)& (N=1) in " + here});
  if (prev.stdi == kStdiOnlyOnce && row.stdi == kStdiAlways)
    p.messages.push_back(
        {"Not allowed to have \"SI=Only Once\" in " + before, "and followed by \"SI=Always\" in " + here});
  // The checks above concern the fix itself and apply even when no STDI follows it. Without an
  // STDI the placement stays zero.
  if (!p.messages.empty() || prev.stdi == kStdiNever) return p;

  // Starting values that the branches below adjust; a branch that leaves corH alone means the full
  // hours of the STDI.
  uint32_t corH = t, corM = D, count = 0;
  // Records the text without returning, so a refused step still gets a cor; the caller looks at
  // the messages first and does not store it.
  const auto refuse = [&](const char* first) { p.messages.push_back({first, here}); };
  // Two minutes of the whole step must remain: of 60 minutes, an STDI of 58 fits and one of 59
  // does not. A step of zero length is refused here too.
  if (D + 2 > V) {
    refuse("SI interval is too big to be corrected in ");
  } else if (h > 0 && m == 0 && s == 0) {
    if (t < 1 || D % 60 != 0) {
      refuse("SI interval does not fit hours only correction in");
    } else if (h > t) {
      corM = 0;
    } else if (t / h >= n) {
      refuse("SI interval does not fit hours only correction in");
    } else {
      // The STDI may span several measurements. With 2 h x 3 and an STDI of 5 h, count = 2
      // measurements are passed and corH = 1 hour falls into the third.
      count = t / h, corH = t % h, corM = 0;
    }
  } else if (s > 0) {
    // In a seconds interval the STDI is expressed in measurements alone: 5 minutes at 10 s gives
    // 30.
    count = D * 60 / s, corH = 0, corM = 0;
  } else if (h > 0) {  // hours and minutes
    // With hours and minutes the STDI must fit into one measurement, so count stays 0 and each
    // part is compared with its own counterpart. 20 minutes are refused for 2:10, since 22 > 10.
    const uint32_t w = D % 60;
    if (t == 0) {
      if (w + 2 > m)
        refuse("Minutes part in SI interval too big for correction in");
      else
        corM = w;
    } else if (w == 0) {
      if (t + 1 > h)
        refuse("Hours in SI interval can not be corrected in");
      else
        corM = 0;
    } else if (t + 1 <= h && w + 2 < m) {
      corM = w;
    } else {
      refuse("Hours and minutes in SI interval can not be corrected in");
    }
  } else {  // minutes only
    if (D + 2 <= m) {
      corH = 0;
    } else {
      // Here m cannot be zero, because a null step was refused above. For 10 minutes x 6, an STDI
      // of 25 gives q = 2 and r = 5: two measurements passed and five minutes into the third. An
      // STDI of 29 leaves r = 9, too close to the next measurement.
      const uint32_t q = D / m, r = D % m;
      if (q + 1 <= n && r == 0)
        count = q, corH = 0, corM = 0;
      else if (q + 1 <= n && r + 2 <= m)
        count = q, corH = 0, corM = r;
      else
        refuse("Minutes and number of measurements in SI interval can not be corrected in");
    }
  }
  // The count is split into low and high byte: 300 becomes 44 and 1.
  p.cor = {uint16_t(corH), uint16_t(corM), uint16_t(count % 256), uint16_t(count > 255 ? count / 256 : 0)};
  return p;
}

}  // namespace

std::vector<GpsSequenceMessage> ValidateGpsSequence(TMeasurementDefinition& def, const GpsRows& rows,
                                                    const TIntSeq& sequence, uint32_t stdiMinutes) {
  for (int k = 1; k <= 14; ++k) {
    // The sequence repeats, so step 14 comes before step 1. Steps are counted from 1, which leaves
    // element 0 of the sequence unread.
    const int j = k == 1 ? 14 : k - 1;
    const int d = sequence[std::size_t(k)], e = sequence[std::size_t(j)];
    // A step without a type (a recorder's null interval) has no placement.
    if (d < 1 || d > 7 || e < 1 || e > 7) continue;
    StepPlacement p = PlaceStep(rows, j, e, k, d, stdiMinutes);
    if (!p.messages.empty()) return p.messages;
    // Stored per type, not per step: a type used in several steps keeps the placement of the last
    // one. Steps before a failing one have already been stored.
    def.gMgpsCor[std::size_t(d - 1)] = p.cor;
  }
  return {};
}

void ResetMultiIntervalDefaults(TMeasurementDefinition& def) {
  for (std::size_t i = 0; i < 6; ++i) {
    TMeasIT& it = def.NmsMeasITs[i];
    // One-second types last 10, 20 and up to 60 minutes (600 x 6 = 3600 s), all whole minutes as
    // the count rule asks.
    it.H = 0, it.M = 0, it.S = 1, it.N = uint16_t(600 * (i + 1)), it.G = 0;
  }
  TMeasIT& last = def.NmsMeasITs[6];
  last.H = 24, last.M = 0, last.S = 0, last.N = 700, last.G = 0;
  def.NmsIntSeq = TMeasurementDefinition::AllOnes();
  def.NmsMiSetting10 = 10;
  def.gMgpsPrim = {};
  def.gMgpsSiDef = {};
  def.gMgpsAG = {};
}

namespace {

// The length of one spin; the count goes to SINTDM separately. The result can hold at most
// 18:12:15, which is 65535 s.
uint16_t StdiSeconds(const GpsStdi& s) { return uint16_t(uint32_t(s.h) * 3600 + uint32_t(s.m) * 60 + s.s); }

TGpsSi ToGpsSi(const GpsStdi& s) { return TGpsSi{s.h, s.m, s.s, s.n}; }

}  // namespace

void StoreGpsSingleSettings(TMeasurementDefinition& d, TCD_SET& calc, const GpsSingleChoices& c) {
  const GpsIntervalRow& r = c.interval;
  d.gGpsCor = c.cor;
  d.NmsGpsPrim = r.primary;
  d.NmsGpsGood = c.good, d.NmsGpsAG = c.afterGood, d.NmsGpsDoSI = r.stdi;
  d.gGpsSi = ToGpsSi(c.stdi);
  d.NmsSiH = r.h, d.NmsSiM = r.m, d.NmsSiS = r.s, d.NmsSiG = r.g;
  FormatIntervalText(d);
  if (d.NmsMultiMode) d.NmsGpsInterval = d.NmsSiG;
  d.gGpsSettings = c.position;

  d.NmsIntervalH = r.h, d.NmsIntervalM = r.m, d.NmsIntervalS = r.s;
  d.NmsIntervalSecondary = d.NmsSiG;
  d.NmsIntervalPrimary = d.NmsGpsPrim ? 1 : 0;
  d.NmsTemplateGpsPrim = d.NmsGpsPrim;
  d.NmsGpsGoodTpl = d.NmsGpsGood, d.NmsGpsAGTpl = d.NmsGpsAG, d.NmsGpsDoSITpl = d.NmsGpsDoSI;
  d.NmsTemplateGpsSi = d.gGpsSi;
  d.NmsTemplateGpsCor = d.gGpsCor;
  d.NmsTemplateGpsFps = d.gGpsSettings;
  d.NmsI1H = d.NmsI2H = r.h, d.NmsI1M = d.NmsI2M = r.m, d.NmsI1S = d.NmsI2S = r.s;
  d.NmsI1N = d.NmsI2N = gDefaultN;

  // A single interval is stored as seven equal types with default count and empty options, and the
  // sequence below points every step at type 1, so code that reads the multiple form finds the
  // same schedule.
  const TMeasIT it{r.h, r.m, r.s, gDefaultN, d.NmsIntervalSecondary, {}};
  d.NmsTemplateMeasITs.fill(it);
  d.NmsIntervalPrim.fill(d.NmsIntervalPrimary);
  d.NmsIntervals.fill(MakeCalcInterval(it, uint8_t(d.NmsIntervalPrimary)));
  d.NmsTemplateIntSeq = d.NmsCalcIntSeq = TMeasurementDefinition::AllOnes();
  d.NmsTemplateMgpsPrim.fill(d.NmsTemplateGpsPrim);
  d.NmsTemplateMgpsSiDef.fill(uint8_t(d.NmsGpsDoSITpl));
  d.NmsTemplateMgpsAG.fill(uint8_t(d.NmsGpsAGTpl));

  calc.SINTDM = c.stdi.n;
  calc.SITTS = StdiSeconds(c.stdi);
  // One STDI for "only once", one per fix for "always", otherwise none. NGPS is read and not set
  // here, so it must be up to date before the call.
  calc.NSI = r.stdi == kStdiOnlyOnce ? 1 : r.stdi == kStdiAlways ? calc.NGPS : 0;
}

// Takes only the GPS choices from c.rows; the intervals themselves come from NmsMeasITs, where
// ReadGpsIntervalTypes put them.
void StoreGpsMultipleSettings(TMeasurementDefinition& d, TCD_SET& calc, const GpsMultipleChoices& c) {
  const uint8_t first = d.NmsIntSeq[1];
  // The range test keeps a sequence without a valid first type from indexing outside the seven
  // types.
  if (d.NmsMultiMode && first >= 1 && first <= 7) d.NmsGpsInterval = d.NmsMeasITs[first - 1].G;
  d.NmsGpsGood = c.good;
  for (std::size_t i = 0; i < 7; ++i) {
    d.gMgpsPrim[i] = c.rows[i].primary;
    d.gMgpsSiDef[i] = c.rows[i].stdi;
    d.gMgpsAG[i] = c.rows[i].afterGood;
  }
  d.gGpsSi = ToGpsSi(c.stdi);
  d.gGpsSettings = c.position;

  calc.SINTDM = c.stdi.n;
  calc.SITTS = StdiSeconds(c.stdi);
  calc.NSI = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    d.NmsTemplateMeasITs[i] = d.NmsMeasITs[i];
    d.NmsTemplateMgpsPrim[i] = d.gMgpsPrim[i];
    d.NmsTemplateMgpsSiDef[i] = d.gMgpsSiDef[i];
    d.NmsTemplateMgpsAG[i] = d.gMgpsAG[i];
    d.NmsIntervalPrim[i] = d.gMgpsPrim[i] ? 1 : 0;
    d.NmsIntervals[i] = MakeCalcInterval(d.NmsMeasITs[i], uint8_t(d.NmsIntervalPrim[i]));
    // Each "only once" type adds one and an "always" type sets the count to NGPS. With NGPS = 50,
    // "always" followed by "only once" reaches 51, which the limit after the loop brings back to
    // 50.
    if (d.gMgpsSiDef[i] == kStdiOnlyOnce) ++calc.NSI;
    if (d.gMgpsSiDef[i] == kStdiAlways) calc.NSI = calc.NGPS;
  }
  calc.NSI = std::min(calc.NSI, calc.NGPS);
  d.NmsTemplateIntSeq = d.NmsCalcIntSeq = d.NmsIntSeq;

  d.NmsGpsGoodTpl = d.NmsGpsGood;
  d.NmsTemplateGpsSi = d.gGpsSi;
  d.NmsTemplateGpsFps = d.gGpsSettings;
  // The single-interval template fields mirror type 1, and the second set of interval fields
  // mirrors type 2. Read after the loop has filled the template.
  const TMeasIT& one = d.NmsTemplateMeasITs[0];
  const TMeasIT& two = d.NmsTemplateMeasITs[1];
  d.NmsIntervalH = one.H, d.NmsIntervalM = one.M, d.NmsIntervalS = one.S, d.NmsIntervalSecondary = one.G;
  d.NmsIntervalPrimary = d.NmsIntervalPrim[0];
  d.NmsTemplateGpsPrim = d.gMgpsPrim[0];
  d.NmsGpsAGTpl = d.gMgpsAG[0];
  d.NmsGpsDoSITpl = d.gMgpsSiDef[0];
  d.NmsI1H = one.H, d.NmsI1M = one.M, d.NmsI1S = one.S, d.NmsI1N = one.N;
  d.NmsI2H = two.H, d.NmsI2M = two.M, d.NmsI2S = two.S, d.NmsI2N = two.N;
}

namespace {

// Brings stored values into the range the rules expect: a count of 0 becomes 1, and choices above
// 2 become 2, the highest one.
GpsRows RowsFrom(const TMeasITs& its, const std::array<bool, 7>& prim, const std::array<uint8_t, 7>& si,
                 const std::array<uint8_t, 7>& ag) {
  GpsRows rows;
  for (std::size_t i = 0; i < 7; ++i) {
    const TMeasIT& it = its[i];
    rows[i] = {it.H,
               it.M,
               it.S,
               std::max<uint16_t>(it.N, 1),
               it.G,
               prim[i],
               uint8_t(std::min<uint8_t>(si[i], 2)),
               uint8_t(std::min<uint8_t>(ag[i], 2))};
  }
  return rows;
}

}  // namespace

GpsRows GpsRowsOf(const TMeasurementDefinition& d) {
  return RowsFrom(d.NmsMeasITs, d.gMgpsPrim, d.gMgpsSiDef, d.gMgpsAG);
}

GpsRows GpsTemplateRowsOf(const TMeasurementDefinition& d) {
  return RowsFrom(d.NmsTemplateMeasITs, d.NmsTemplateMgpsPrim, d.NmsTemplateMgpsSiDef, d.NmsTemplateMgpsAG);
}

}  // namespace velmora
