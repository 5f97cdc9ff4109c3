/*
 * Works out how many measurements and data bytes a recorder's memory holds and checks the
 * session's uploaded byte count against that limit. The figures start from per-model tables and
 * are then replaced by rules on firmware version and on variant flags kept in the session, so a
 * later match overrides an earlier one and the order of the rules matters. CheckMeasBytesUsed
 * takes its limit from GetRecorderCapacity, while GetMaxDataBytes has rules of its own, so a new
 * memory variant has to be considered in both. The session flags must already describe the current
 * recorder.
 */
#include <string>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"

namespace velmora {

void GetRecorderCapacity(int32_t& m, int32_t& d, const RecorderSession& s) {
  const TCurrentLogger& l = CurrentLogger(s);
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  const bool newer = fw >= gCapacityMinVersion[t];
  m = static_cast<int32_t>(gTypeTable[t].MaxMeas);
  d = gTypeTable[t].MaxData;
  // Writes both figures at once so that they come from the same memory variant.
  auto set = [&](int32_t meas, int32_t bytes) {
    m = meas;
    d = bytes;
  };

  if (newer || (t == TarvikCTDnr && s.gType21Reg2) || s.gUsbTypeReg2) set(gTypeMaxMeasurements[t], gTypeMemoryBytes[t]);
  if (t == TarvikZellNr) {
    // With none of the three firmware flags set, the figures found so far stay. Inside a branch
    // gType0Reg15or23 is asked before gType0Reg31 and wins if both are set: under gType0Fw15to17
    // that gives 786199 bytes, not 1048335.
    if (s.gType0Fw12to14) {
      s.gType0Reg15or23 ? set(349364, 524063) : set(174612, 261927);
    } else if (s.gType0Fw15to17) {
      s.gType0Reg15or23 ? set(524116, 786199) : s.gType0Reg31 ? set(698868, 1048335) : set(349364, 524063);
    } else if (s.gType0Fw22) {
      s.gType0Reg15or23 ? set(393088, 786199) : s.gType0Reg31 ? set(524152, 1048335) : set(262024, 524063);
    }
  }
  if (t == QBXUlvoNr && s.gType4Reg11) newer ? set(262033, 786101) : set(130958, 392874);
  if (t == QBXVessaNr && s.gType2Reg11) newer ? set(87273, 261821) : set(43582, 130749);
  if (t == QBXVessaNr && !s.gType2Reg11 && !newer && !s.gEncodeFlag) set(10816, 32448);
  if (t == QbxTiltNr && fw < 5) set(29062, 261575);
  if (t == QBXTiskNr && (fw == 6 || fw == 8)) set(5354, 16064);
  if (t == QbxVessaHRTnr && fw < 5) set(21844, 65535);
  if (l.SubTypeActive(s) && gHasSubType[t]) {
    // Only the count changes here, the byte limit stays. The doubling works on the count left by
    // the rules above, so this block must come after them; the variants below replace the result
    // again.
    if (s.gSensorMode < 3)
      m *= 2;
    else if (t == TarvikCTDnr && s.gSensorMode == 4)
      m = s.gType21Reg2 ? 16777216 : 8388608;
    else if (s.gSensorMode == 3)
      m = newer ? 130826 : 65374;
  }
  if (t == QbxMagneticNr && s.gOldFwType16) set(17437, 261575);
  if (s.gHrtExtLayout) set(699050, 2097152);
  if (t == QBXWiskNr && s.gType3Fw30Mode1) fw >= 40 ? set(131070, 262140) : set(65535, 131070);
  if (t == QBXWiskNr && s.gType3Fw14) set(43582, 130750);
  if ((t == QbxWiskHRTNr && s.gType19Fw30) || s.gType22Fw30) set(87381, 262144);
  if (t == QBXTiskNr && s.gType13Fw11) set(87166, 130749);
}

int32_t GetMaxDataBytes(const RecorderSession& s) {
  const TCurrentLogger& l = CurrentLogger(s);
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  // Without a selected recorder the answer rests on the model alone, and the firmware and variant
  // rules below are skipped.
  if (l.RecorderNotSelected) {
    if (t == TarvikZellNr) return 524063;
    if (t == QBXUlvoNr) return gTypeMemoryBytes[QBXUlvoNr];
    return gTypeTable[t].MaxData;
  }
  const bool newer = fw >= gCapacityMinVersion[t];
  int32_t d = newer ? gTypeMemoryBytes[t] : gTypeTable[t].MaxData;
  if (t == QBXUlvoNr && s.gType4Reg11) d = newer ? 786101 : 392874;
  if (t == QBXVessaNr && s.gType2Reg11) d = newer ? 261821 : 130749;
  if (t == TarvikZellNr) {
    if (s.gType0Fw12to14)
      d = s.gType0Reg15or23 ? 524063 : 261927;
    else if (s.gType0Fw15to17)
      d = s.gType0Reg15or23 ? 786199 : s.gType0Reg31 ? 1048335 : 524063;
    else if (s.gType0Fw22)
      d = s.gType0Reg31 ? 1048335 : 524063;
  }
  if (t == QBXCTDNr && s.gOldFwType5) d = 196127;
  if (t == TarvikGTnr && s.gOldFwType1) d = 523875;
  if (t == QbxMagneticNr && s.gOldFwType16) d = 261575;
  if ((t == TarvikCTDnr && s.gType21Reg2) || s.gUsbTypeReg2) d = gTypeMemoryBytes[t];
  if (t == QbxTiltNr && fw < 5) d = 261575;
  if (t == QbxVessaHRTnr && fw < 5) d = 65535;
  if (t == QBXWiskNr && s.gType3Fw30Mode1) d = fw >= 40 ? 262140 : 131070;
  if (t == QBXWiskNr && s.gType3Fw14) d = 130750;
  if (t == QbxWiskHRTNr && s.gType19Fw30) d = 262144;
  if (t == QBXTiskNr && s.gType13Fw11) d = 130749;
  return d;
}

bool CheckMeasBytesUsed(bool correct, bool show, bool isRid, RecorderSession& session) {
  const std::string caption = isRid ? "Wrong RID-number of meas.bytes used" : "Wrong MID-number of meas.bytes used";
  session.gMeasBytesCorrected = false;
  int32_t m = 0, d = 0;
  GetRecorderCapacity(m, d, session);
  // Widened to 64 bits so that adding the slack cannot overflow. With d = 130749, a count of
  // 130759 still passes and 130760 does not.
  if (static_cast<int64_t>(session.gLastUplNrByte) <= static_cast<int64_t>(d) + 10) return true;
  std::string text;
  if (correct) {
    session.gMeasBytesCorrected = true;
    const int32_t old = session.gLastUplNrByte;
    // The corrected value is the capacity itself, without the slack. The result is still false, so
    // callers learn of a correction from gMeasBytesCorrected.
    session.gLastUplNrByte = d;
    text = "Changed from " + std::to_string(old) + " to " + std::to_string(d);
  } else {
    text = "The value was not changed";
  }
  if (show) ShowMessageBox(caption, text, 0x10010, true);
  return false;
}

uint8_t GetRecorderState(const RecorderSession& s) {
  const TCurrentLogger& l = CurrentLogger(s);
  // Tested from the highest state down: a connected recorder reports 3 even when a sequence is
  // selected.
  if (s.gConnected) return 3;
  if (l.SequenceSelected()) return 2;
  if (!l.RecorderNotSelected) return 1;
  return 0;
}

}  // namespace velmora
