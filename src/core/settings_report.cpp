/*
 * Writes the measurement settings of a register image as tabbed text lines, appended to the
 * caller's string. Each interval slot is first decoded by readSlot into one common form, because
 * its registers change meaning with the firmware; the column texts are then built beside the
 * headings of columnHeaders. Headings and values are chosen by separate tests on the model, so a
 * column added or widened in one place needs the same change in the other. A second report lists
 * the satellite tag's settings.
 */
#include "core/settings_report.h"

#include <cstdio>

#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/interval_slots.h"
#include "core/measurement_definition.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/settings_report_texts.h"
#include "core/setup_model_rows.h"
#include "core/text_pad.h"
#include "core/time_arithmetic.h"
#include "core/utc.h"

namespace velmora {

namespace {

void line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

std::string TwoDigits(unsigned v) { return PadLeftZeros(2, std::to_string(v)); }
std::string hms(unsigned h, unsigned m, unsigned s) { return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s); }

// One interval slot as the recorder's firmware lays it out.
struct Slot {
  uint8_t options = 0;
  uint16_t h = 0, m = 0, s = 0;
  // The number printed under the heading "x primary".
  unsigned secondary = 0;
  unsigned count = 0;
  uint8_t modeByte = 0;  // the slot's fourth byte
};

// A slot takes seven registers: options first, count in the last two, and four between them that
// have three layouts. The newest has a period word, then the mode byte and the secondary factor;
// the middle one a word of minutes, the secondary factor and the seconds; the oldest has hours,
// secondary factor, minutes and seconds in single bytes. The GPS recorder keeps the oldest layout
// whatever its firmware.
Slot readSlot(const RegisterImage& image, int n, int t, int fw) {
  const size_t s = static_cast<size_t>(IntervalSlotRegister(n));
  image.at(s + 6);
  Slot slot;
  slot.options = image[s];
  // Read for every layout, but a mode only in the newest: the same register holds the secondary
  // factor in the middle layout and the minutes in the oldest.
  slot.modeByte = image[s + 3];
  slot.count = image.wordAt(s + 5);
  const bool newest = t != QBXGPSNr && fw >= gLayoutMinVersion[t];
  const bool middle = t != QBXGPSNr && !newest && fw >= gMsoMinVersion[t];
  if (newest) {
    const uint16_t v = image.wordAt(s + 1);
    // Option bit 0 gives the unit of the period word: 90 is 00:01:30 with the bit set and 01:30:00
    // without it.
    if (slot.options & 0x01)
      SecondsToHms(v, slot.h, slot.m, slot.s);
    else
      MinutesToHms(v, slot.h, slot.m, slot.s);
    slot.secondary = image[s + 4];
  } else if (middle) {
    uint16_t ignored = 0;
    MinutesToHms(image.wordAt(s + 1), slot.h, slot.m, ignored);
    slot.s = image[s + 4];
    slot.secondary = image[s + 3];
  } else {
    slot.h = image[s + 1];
    slot.m = image[s + 3];
    slot.s = image[s + 4];
    slot.secondary = image[s + 2];
  }
  return slot;
}

// The option bits give an index and the index a number of measurements. No burst gives ten blanks,
// the same width as eight digits and "x ", so that the columns after it stay in line.
std::string burstSizeText(const TCurrentLogger& l, uint8_t options, const RecorderSession& session) {
  const unsigned b = l.GetBurstIndexToMeasurements(l.GetBurstIndexFromITCV(options, session), session);
  if (b == 0) return std::string(10, ' ');
  char buf[24];
  std::snprintf(buf, sizeof buf, "%8u", b);
  return std::string(buf) + "x ";
}

// Burst count and accelerometer save flag of the activity models.
std::string accelerometerText(const TCurrentLogger& l, uint8_t burstByte, uint8_t options, uint8_t modeByte,
                              const RecorderSession& session) {
  const auto list = l.GetBurstCountList(session);
  // The low seven bits of the burst byte index the count list and bit 7 is the save flag. An index
  // past the list falls back to entry 0, and an empty list prints 0000.
  size_t p = burstByte & 0x7F;
  if (p >= list.size()) p = 0;
  // Entries 0..7 count as they stand, 8..14 in tens and from 15 on in hundreds. A burst byte of
  // 0x89 has index 9, so it prints ten times entry 9 and marks the save column.
  const unsigned factor = p < 8 ? 1 : p < 15 ? 10 : 100;
  std::string a = PadLeftZeros(4, std::to_string(list.empty() ? 0u : list[p] * factor));
  // With option bit 3 set and mode 3 the count is blanked, in the same four characters.
  if (IsMeasurementModeModel(l.TypeNr()) && (options & 0x08) && (modeByte & 0x07) == 3) a = "    ";
  return "  " + a + ((burstByte & 0x80) ? "      x  " : "         ");
}

// Two heading rows, the underline, and the start of the first interval's value, which is built
// here because its form follows the same branches as the headings.
struct Headers {
  std::string h1, h2, u, firstValue;
};

Headers columnHeaders(const RegisterImage& image, const TCurrentLogger& l, const Slot& first,
                      const RecorderSession& session) {
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  Headers h;
  if (t == QBXGPSNr) {
    h.h1 = "  Secondary       GPS     --------- After GOOD -------";
    h.h2 = "  x primary     Primary   Do SI   Change interval def.";
    h.u = "-------------------------------------------------------";
    h.firstValue =
        "    " + IntToStrWidth(3, first.secondary) + "           " + PrimarySecondaryOptionsText(first.options);
  } else if (SupportsPrimarySecondary(session)) {
    h.h2 = "  x primary     Selection ";
    h.u = "---------------------------------";
    // The first slot takes its mode byte from register 69, where the later slots pass their own
    // modeByte.
    h.firstValue = "    " + IntToStrWidth(3, first.secondary) + "    " +
                   PrimaryModeText(first.options, image.at(69), t, gApplicationType == atFennick);
    if (t == QbxBirdNr)
      h.h1 = "  Secondary     TL-P/S           ";
    else if ((IsHeartRateModel(t) && !IsAccelerometerBurstModel(t)))
      h.h1 = "  Secondary     TH-P/S           ";
    else if (HasSecondaryBurstColumn(t, fw))
      h.h1 = "  Secondary     TD-P/S         Burst";
    else if (t == QbxMagneticNr && !session.gOldFwType16)
      h.h1 = "  Secondary     TD-P/S         NoAccFilter";
    else if (t == QbxTiltNr && fw > 4)
      h.h1 = "  Secondary     TD-P/S         Burst";
    else if (IsRechargeableModel(t))
      h.h1 = "  Burst Blink";
    else if (t == QBXVessaNr && gApplicationType == atFennick)
      h.h1 = "  Secondary     TP-P/S           ";
    else if (IsMeasurementModeModel(t))
      h.h1 = "  Secondary     THA-P/S          Acc-Nr Save-Acc ";
    else if (t == QBXUlvoActivityNr)
      h.h1 = "  Secondary     TAct-P/S         ";
    else if (IsAccelerometerOnlyModel(t))
      h.h1 = "  Secondary     TAct-P/S          Acc-Nr Save-Acc";
    else
      h.h1 = "  Secondary     TD-P/S           ";
  } else if (IsRadioTagModel(t)) {
    h.h1 = "     RF   ";
    h.h2 = " x primary";
    h.u = "------------------";
    h.firstValue = "   " + IntToStrWidth(3, image.at(69)) + "       ";
  } else if (IsRechargeableModel(t)) {
    h.h1 = "     Burst";
    h.u = "----------";
  } else if (IsAccelerometerOnlyModel(t)) {
    h.h1 = "  Acc-Nr  Save-Acc ";
    h.u = "--------------------";
  }
  // Feature headings come after the model's own, in the order in which the feature values are
  // appended to each row. The underline is lengthened only afterwards, so that it also covers
  // them.
  AppendFeatureHeaders(gItcvFeatures, h.h1, h.h2, session);
  if (h.u.size() < h.h1.size()) h.u.append(h.h1.size() - h.u.size(), '-');
  return h;
}

// The newest firmware has no stored delay to split, so the text comes from the start and
// initiation times. Before that the word at 62 holds hours, 30 giving 01 day and 06 hours, or a
// minute count that is one too high: 1501 becomes 1500 and prints as 01:01:00 and the seconds of
// register 65.
std::string startDelayLine(const RegisterImage& image, const TCurrentLogger& l, TDateTime start, TDateTime init) {
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  if (fw >= gRstMinVersion[t]) return "\tStart delay          : " + FormatStartDelayText(start, init);
  unsigned days, hours, minutes;
  const unsigned v = image.wordAt(62);
  if (fw < gMsoMinVersion[t]) {
    days = v / 24;
    hours = v % 24;
    minutes = image.at(64);
  } else {
    const unsigned m = v > 0 ? v - 1 : 0;
    days = m / 1440;
    hours = (m % 1440) / 60;
    minutes = m % 60;
  }
  return "\tStart delay          :  " + TwoDigits(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(image.at(65));
}

std::string intervalLine(int n, const Slot& slot, const std::string& value) {
  return "\t" + std::to_string(n) + ". interval period   :     " + hms(slot.h, slot.m, slot.s) + "  x  " +
         IntToStrWidth(5, slot.count) + value;
}

// The filter comes from one of three places: the imported one for calculation type 12, the chosen
// correction filter, or the image itself. Without `details` the image is used whatever was chosen,
// and only its actual frequency is told.
void heartFilterLines(std::string& out, const RegisterImage& image, const TCurrentLogger& l, bool details,
                      const RecorderSession& session) {
  const HeartFilters& filters = session.gHeartFilters;
  const int t = l.TypeNr();
  const uint8_t s = gMeasurementDefinition.gNmsCalcType;
  unsigned target = 0, actual = 0;
  line(out, "");
  auto filterLines = [&](const char* what, const TImportHeartFilter& f) {
    line(out, std::string("\t") + what + " heart filter used. ID= " + f.ID);
    line(out, "\tFrom file: " + f.FileName);
    line(out, "\tFilter def.: " + f.Title);
    target = f.TargetFrequency;
    // The actual frequency is in elements 1 and 2 of the filter, low byte first: 0x2C and 0x01
    // give 300.
    actual = static_cast<unsigned>(f.Filter[1] | (f.Filter[2] << 8));
  };
  if (details && s == 12) {
    filterLines("Imported", filters.gImportedHeartFilter);
  } else if (details && filters.gHeartFilterChosen) {
    filterLines("Correction", filters.gCorrectionHeartFilter);
  } else {
    actual = image.wordAt(HasHeartFilterAt140(t) ? 141 : 201);
    if (details) {
      // A calculation type outside the table falls back to setting 1. Firmware with the big buffer
      // has its names 12 entries further on, so setting 3 is named by entry 15.
      const size_t setting = (s >= 1 && s <= 12) ? s : 1;
      target = gHrTargetFrequencies[setting];
      const size_t name = l.RecVersion() >= gBigHrBufferMinVersion[t] ? setting + 12 : setting;
      line(out, std::string("\tHeart filter def.: ") + gHrSampleTable[name]);
    }
  }
  if (details) line(out, "\tHeart filter target frequency: " + std::to_string(target));
  line(out, "\tHeart filter actual frequency: " + std::to_string(actual));
  line(out, "");
}

// The reports of a new definition ("NMS", "RDT") take its transmit offset and retransmit interval
// from its own image; the others tell the recorder's.
void acousticLines(std::string& out, const RegisterImage& image, std::string_view kind, bool recorderOnLine,
                   const RecorderSession& session) {
  if (kind != "NMS" && kind != "RDT") {
    // These two values are printed only while the recorder is on line.
    if (kind == "RIT" && recorderOnLine) {
      line(out, "\tOP-ID Temp                : " + std::to_string(session.gRidWord94));
      line(out, "\tOP-ID HR                  : " + std::to_string(session.gRidWord95));
    }
    line(out, "\tTransmit offset (sec)       : " + std::to_string(session.gRidByte196));
    line(out, "\tReTransmit interval (min)   : " + std::to_string(session.gRidByte197));
    line(out, "\tReTransmit each measurement : " + std::to_string(session.gCalcBlocks2));
  } else {
    line(out, "\tTransmit offset (sec)       : " + std::to_string(image.at(196)));
    line(out, "\tReTransmit interval (min)   : " + std::to_string(image.at(197)));
    line(out, "\tReTransmit each measurement : " + std::to_string(session.gCalcBlocks));
  }
}

}  // namespace

// Prints the start time, the headings, the start delay, one line per interval in use and then the
// sequence, followed by the blocks that only some models have. `kind` matters only to the acoustic
// block, and `noStartDelay` leaves out the delay line alone.
void WriteMeasurementSettingsReport(std::string& out, const RegisterImage& image, std::string_view kind,
                                    bool heartDetails, bool noStartDelay, TDateTime startTime, TDateTime initTime,
                                    TDateTime transmissionTime, const FormatSettings& fs, bool recorderOnLine,
                                    const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  const bool alt = gAltEncoderTypes[t];
  const bool accelerometer = IsAccelerometerBurstModel(t);
  const bool ps = SupportsPrimarySecondary(session);

  line(out, "");
  // Read before the headings, because columnHeaders puts the slot's secondary factor and options
  // into firstValue.
  const Slot first = readSlot(image, 1, t, fw);
  Headers h = columnHeaders(image, l, first, session);
  line(out, "\tMeasurement start time     : " + TUtc::DateTimeToString(startTime, t, fs));
  if (t == KrestTxNr) line(out, "\tTransmission time          : " + FormatDateTime("ddddd tt", transmissionTime, fs));
  line(out, "\t----------------------------------------------");
  line(out, "");
  line(out, "\tMeasurement settings:  [dd:hh:mm:ss] x number" + h.h1);
  line(out, "\t                                             " + h.h2);
  line(out, "\t---------------------------------------------" + h.u);
  if (!noStartDelay) line(out, startDelayLine(image, l, startTime, initTime));

  // A reference, so the burst, accelerometer and feature texts extend the value that columnHeaders
  // began. They must be added in this order to stand under their headings.
  std::string& value = h.firstValue;
  if (HasBurstColumn(t, fw)) value += burstSizeText(l, first.options, session);
  if (accelerometer) value += accelerometerText(l, image.at(172), first.options, first.modeByte, session);
  AppendFeatureValues(gItcvFeatures, first.options, value, session);

  // Indexed by interval number 1..7, with element 0 unused. Alternating recorders use intervals 1
  // and 2; for the others the fourteen steps in registers 115..128 name the intervals, and other
  // numbers, 0 among them, mark nothing and cannot reach outside the array.
  std::array<bool, 8> used{};
  if (alt) {
    used[1] = used[2] = true;
  } else {
    for (int step = 1; step <= 14; ++step) {
      const uint8_t type = image.at(static_cast<size_t>(114 + step));
      if (type >= 1 && type <= 7) used[type] = true;
    }
  }
  if (used[1]) line(out, intervalLine(1, first, value));

  if (alt) {
    // The second alternating interval is read from its own registers 75..80, not through readSlot,
    // and is printed without column values.
    Slot second;
    second.h = image.wordAt(75);
    second.m = image.at(77);
    second.s = image.at(78);
    second.count = image.wordAt(79);
    if (used[2]) line(out, intervalLine(2, second, ""));
  } else {
    // Every slot is decoded, used or not, so the image must reach to the end of slot 7; only those
    // named in the sequence are printed.
    for (int n = 2; n <= 7; ++n) {
      const Slot slot = readSlot(image, n, t, fw);
      std::string text;
      if (t == QBXGPSNr)
        text = "    " + IntToStrWidth(3, slot.secondary) + "           " + PrimarySecondaryOptionsText(slot.options);
      else if (ps)
        text = "    " + IntToStrWidth(3, slot.secondary) + "    " +
               PrimaryModeText(slot.options, slot.modeByte, t, gApplicationType == atFennick);
      if (HasSecondaryBurstColumn(t, fw)) {
        // Bit 5 is tested first and wins over bit 6, which means 20x for one model only, from
        // firmware 16 on. Each outcome is ten characters wide.
        if (slot.options & 0x20)
          text += "      10x ";
        else if (t == QBXVessaFNr && fw > 15 && (slot.options & 0x40))
          text += "      20x ";
        else
          text += std::string(10, ' ');
      } else if (t == QbxTiltNr && fw > 4) {
        text += (slot.options & 0x40) ? "    x   " : std::string(8, ' ');
      } else if (IsRechargeableModel(t)) {
        text += burstSizeText(l, slot.options, session);
      } else if (accelerometer) {
        // The burst bytes follow that of slot 1 in register 172: slot 2 has 173 and slot 7 has
        // 178.
        text += accelerometerText(l, image.at(static_cast<size_t>(173 + n - 2)), slot.options, slot.modeByte, session);
      }
      AppendFeatureValues(gItcvFeatures, slot.options, text, session);
      if (used[static_cast<size_t>(n)]) line(out, intervalLine(n, slot, text));
    }
    if (t == QBXGPSNr) {
      // Hours, minutes, seconds and count are spaced as in the oldest slot layout, with register
      // 167 passed over.
      line(out, "\tSpecial Interval (SI)  :    " + hms(image.at(166), image.at(168), image.at(169)) + "  x  " +
                    std::to_string(image.wordAt(170)));
    }
    line(out, "");
    std::string sequence;
    // All fourteen steps are printed as stored, so unused ones show too, as in 1-2-1-0-0.
    for (int step = 1; step <= 14; ++step)
      sequence += (step > 1 ? "-" : "") + std::to_string(image.at(static_cast<size_t>(114 + step)));
    line(out, "\tMeasurement interval sequence: " + sequence);
  }

  if (t == TarvikCompassNr) {
    line(out, "");
    line(out, image.at(38) == 70 ? "\tLogger (compass) Orientation  = Vertical"
                                 : "\tLogger (compass) Orientation  = Horizontal");
  }
  if (l.IsHeartType()) heartFilterLines(out, image, l, heartDetails, session);
  if (t == QbxUlvoAtHrtNr) acousticLines(out, image, kind, recorderOnLine, session);
  line(out, "");
}

// Appends nothing unless the session's current recorder is the satellite tag. `width` is the label
// column, and the tab at the start of each label counts as one of its characters.
void WriteSatelliteTagSettings(std::string& out, const TSatTagRegisterSettings& s, int width,
                               const FormatSettings& fs, const RecorderSession& session) {
  if (CurrentLogger(session).TypeNr() != PTHessalNr) return;
  auto labelled = [&](std::string_view label, const std::string& value) {
    line(out, PadRightSpaces(static_cast<size_t>(width), label) + ": " + value);
  };
  line(out, "");
  line(out, "\t------------------------------------------------------");
  static constexpr const char* kRunModes[] = {"Normal", "Calibration", "Simulation"};
  // The comparison keeps the index inside the three names; a mode from 3 up prints as Undefined.
  labelled("\tRecorder run mode", s.RunMode < 3 ? kRunModes[s.RunMode] : "Undefined");
  labelled("\tTransmit mode",
           s.TransmitWhenSurfaced ? "Tx when surfaced (Shark mode)" : "Tx only when released (Tuna mode)");
  labelled("\tBulk trans. / meas.", std::to_string(s.BulkTransmissions) + " / " + std::to_string(s.BulkMeasurements));
  labelled("\tStat trans. / meas.", std::to_string(s.StatTransmissions) + " / " + std::to_string(s.StatMeasurements));
  labelled("\tLight trans. / meas.",
           std::to_string(s.LightTransmissions) + " / " + std::to_string(s.LightMeasurements));
  line(out, "");
  labelled("\tStart time initiation",
           s.StartBySaltwater ? "Measurement time is initiated with a saltwater check" : "Predefined by user");
  labelled("\tRelease time", TUtc::DateTimeToString(s.ReleaseTime, PTHessalNr, fs));
}

}  // namespace velmora
