/*
 * Fits one recorder's start into a radio group. The group is either defined from the measurement
 * definition or compared with it, and a mismatch ends the step before the image is touched. After
 * that the recorder's entry in the group is looked up, and its transmit second goes into both the
 * register image and the entry.
 */
#include "shell/radio_group_start.h"

#include <cmath>

#include "core/current_logger.h"
#include "core/measurement_definition.h"
#include "setup/start_registers.h"
#include "shell/recorder_group.h"

namespace velmora {

namespace {

// The register that holds the member's transmit second.
constexpr int kRfShiftRegister = 60;
// Members a radio group is made for.
constexpr uint16_t kGroupRecorders = 30;
// Starts are chosen to the minute; a difference below a second is the same start.
constexpr TDateTime kSameStart = 1.0 / 86400;

// Start times are fractional days, so they are compared within one second instead of for equality;
// interval and time shift must match exactly.
bool MatchesGroup(const TLoggerGroup& group, const TMeasurementDefinition& def) {
  return std::fabs(group.FG_StartTime - def.StartDateTime()) < kSameStart &&
         group.FG_RFinterval == def.NmsRfPeriod && group.FG_MscrON == def.NmsRfTimeShift;
}

void DefineGroup(TLoggerGroup& group, const TMeasurementDefinition& def) {
  group.FG_RFgroupON = true;
  group.FG_StartTime = def.StartDateTime();
  group.FG_MscrON = def.NmsRfTimeShift;
  group.FG_RFinterval = def.NmsRfPeriod;
  group.FG_E_Loggers = kGroupRecorders;
}

void PlaceMember(const TLoggerGroup& group, rLogger& member, RegisterImage& image, const TCurrentLogger& recorder,
                 const TMeasurementDefinition& def) {
  const uint16_t serial = uint16_t(recorder.SerialNumber());
  member.F_RFinterval = group.FG_RFinterval;
  member.F_BlinkON = def.gBlinkOn;
  member.F_CageNr = 1;
  member.F_RFboxNr = 1;
  // Without time shift the serial number picks the slot: 1234 % 30 = 4, which is second 20 in the
  // table.
  std::size_t slot = serial % kRfShiftTable.size();
  if (group.FG_MscrON) {
    // An interval of 0 minutes spreads nothing.
    member.F_Mshift = group.FG_RFinterval ? uint16_t(serial % group.FG_RFinterval) : 0;
    member.F_StartTime = MemberStartTime(image, recorder, member.F_Mshift, group.FG_StartTime);
    // With time shift the minute shift picks the slot instead: at interval 7, serial 1234 has
    // shift 2 and so second 10.
    slot = member.F_Mshift % kRfShiftTable.size();
  } else {
    member.F_StartTime = group.FG_StartTime;
    member.F_Mshift = 0;
  }
  image[kRfShiftRegister] = kRfShiftTable[slot];
  member.F_Sshift = image[kRfShiftRegister];
}

}  // namespace

bool ApplyRadioGroup(TLoggerGroup& group, RegisterImage& image, const TCurrentLogger& recorder,
                     const TMeasurementDefinition& def, uint32_t newSequence, std::string& caption,
                     std::string& text) {
  // A start time of 0 marks a group that has not been defined yet.
  if (group.FG_StartTime == 0) {
    DefineGroup(group, def);
  } else if (!MatchesGroup(group, def)) {
    caption = "Group mismatch";
    text =
        "Group definition does not match the NMS settings\rPlease correct the NMS settings and\rretry the "
        "\"Recorder\\Start new measurement sequence\" operation";
    return false;
  }
  // A start without a group sequence, or a recorder that is not in the group, still succeeds; the
  // image then stays unchanged.
  const std::optional<uint8_t> sequence = GroupSequence(newSequence);
  if (rLogger* member =
          sequence ? group.Contains(*sequence, uint16_t(recorder.SerialNumber()), recorder.TypeNr()) : nullptr)
    PlaceMember(group, *member, image, recorder, def);
  return true;
}

}  // namespace velmora
