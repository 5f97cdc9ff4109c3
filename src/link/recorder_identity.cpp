/*
 * Turns the current recorder's type, firmware, serial number and register image into session
 * flags, and words the related message boxes and identification texts. SubTypeFor,
 * OldFirmwareFlagsFor and Type3Fw30Mode1For only compute, while the setters store results in the
 * session. Order matters: SetFirmwareFlags reads the gSensorMode that DetermineSubType writes, so
 * the sub-type has to be settled first. Two further functions complete register data itself, one
 * from a stored image and one from a RAM dump.
 */
#include "link/recorder_identity.h"

#include <algorithm>
#include <cstring>

#include "core/link_model_rows.h"
#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/early_rid_images.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "link/memory_use.h"
#include "core/register_operations.h"

namespace velmora {

namespace {

std::string EditionName() { return std::string(ApplicationName(gApplicationType)); }

}  // namespace

// The firmware limits are exclusive and each flag belongs to one type, so at most one comes out
// true. A QBXCTDNr recorder with firmware 7 gets oldFwType5; with firmware 8 it gets none.
OldFirmwareFlags OldFirmwareFlagsFor(TLoggerType type, int firmware) {
  return {.oldFwType1 = type == TarvikGTnr && firmware < 2,
          .oldFwType5 = type == QBXCTDNr && firmware < 8,
          .oldFwType16 = type == QbxMagneticNr && firmware < 5,
          .oldFwType19 = type == QbxWiskHRTNr && firmware < 7};
}

// Assigns each flag on every call, false included, so nothing lingers from a previously connected
// recorder. The type 2 flag needs both conditions: serial 999 with firmware 7 sets it, serial 999
// with firmware 8 does not.
bool SetOldFirmwareFlags(TLoggerType type, RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const int fw = l.RecVersion();
  const int serial = l.SerialNumber();
  const OldFirmwareFlags flags = OldFirmwareFlagsFor(type, fw);
  session.gOldFwType5 = flags.oldFwType5;
  session.gOldFwType1 = flags.oldFwType1;
  session.gOldFwType19 = flags.oldFwType19;
  session.gOldFwType16 = flags.oldFwType16;
  session.gType0OldSerial = type == TarvikZellNr && serial <= 549;
  session.gType2OldSerial = type == QBXVessaNr && serial < 1000 && fw < 8;
  return session.gType2OldSerial;
}

// Does not test the type itself; SetFirmwareFlags calls it for TarvikZellNr only. Firmware 18 to
// 21 leaves all three flags false.
void SetType0FirmwareFlags(RecorderSession& session) {
  const int fw = CurrentLogger(session).RecVersion();
  session.gType0Fw12to14 = fw >= 12 && fw <= 14;
  session.gType0Fw15to17 = fw >= 15 && fw <= 17;
  session.gType0Fw22 = fw >= 22;
}

SensorSubType SubTypeFor(TLoggerType type, int firmware, const RegisterImage& image) {
  // Decided before the table and the image are looked at, so firmware 17 and up gets mode 1 even
  // when register 1 is absent.
  if (type == QBXWiskNr && firmware > 16) return {true, 1};
  if (!gHasSubType[type] || (type == QBXVessaNr && firmware < 11) || !image.contains(1)) return {};
  // The whole byte is compared, not single bits: a value of 48 matches neither 16 nor 32 and gives
  // an inactive sub-type with mode 0.
  switch (image[1]) {
    case 16: return {true, 1};
    case 32: return {true, 2};
    case 64: return {true, uint8_t(type == TarvikCTDnr ? 4 : 3)};
    default: return {};
  }
}

bool Type3Fw30Mode1For(TLoggerType type, int firmware, SensorSubType subType) {
  return type == QBXWiskNr && firmware >= 30 && subType.active && subType.sensorMode == 1;
}

void DetermineSubType(const RegisterImage& image, RecorderSession& session) {
  auto& l = CurrentLogger(session);
  const SensorSubType sub = SubTypeFor(l.TypeNr(), l.RecVersion(), image);
  l.SetSubTypeActive(sub.active);
  session.gSensorMode = sub.sensorMode;
}

void SetFirmwareFlags(const RegisterImage& image, RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  const int serial = l.SerialNumber();
  const bool sub = l.SubTypeActive(session);
  // An absent register 11 reads as 0, which equals none of the values tested below, so the flags
  // that depend on it stay false.
  const uint8_t r11 = image.contains(11) ? image[11] : 0;
  // Has to precede the type 0 block further down, which chooses its register 11 values by these
  // firmware ranges.
  if (t == TarvikZellNr) SetType0FirmwareFlags(session);
  session.gType4Reg11 = t == QBXUlvoNr && r11 == 11 && fw != 14;
  session.gType2Reg11 = t == QBXVessaNr && r11 == 11;
  session.gType21Reg2 = t == TarvikCTDnr && r11 == 2;
  session.gUsbTypeReg2 = r11 == 2 && IsUsbLineModel(t);
  session.gHrtExtLayout = HasExtendedHeartLayout(t, fw);
  session.gHrtExtLayout2 = IsActivityModel(t);
  session.gType3Fw30Mode1 = Type3Fw30Mode1For(t, fw, {sub, session.gSensorMode});
  // Written for every recorder type, so the entry returns to 1.5 once a recorder without this mode
  // is identified. For 100 measurements that means 150 bytes instead of 200.
  session.gBytesPerMeasurement[QBXWiskNr] = session.gType3Fw30Mode1 ? 2.0f : 1.5f;
  session.gType3Fw14 = t == QBXWiskNr && fw == 14 && !sub;
  session.gType19Fw30 = t == QbxWiskHRTNr && fw >= 30;
  session.gType22Fw30 = t == QbxWiskRfHrtNr && fw >= 30;
  session.gType41Fw37 = t == QbxUlvoHrtActG2Nr && fw == 37;
  session.gType35NewFw = t == TarvikTiltNr && fw > 22;
  session.gType13Fw11 = t == QBXTiskNr && fw == 11 && sub;
  // Both flags are cleared first because firmware such as 18 enters neither branch. The accepted
  // value depends on the range: 15 counts for firmware 12 to 14, while 23 and 31 count for 15 to
  // 17 and from 22.
  if (t == TarvikZellNr) {
    session.gType0Reg15or23 = session.gType0Reg31 = false;
    if (session.gType0Fw12to14) session.gType0Reg15or23 = r11 == 15;
    if (session.gType0Fw15to17 || session.gType0Fw22) {
      session.gType0Reg15or23 = r11 == 23;
      session.gType0Reg31 = r11 == 31;
    }
  }
  session.gType5Fw20 = t == QBXCTDNr && (fw >= 20 || serial == 10620);
  session.gType16Fw8 = t == QbxMagneticNr && fw > 7;
  // Bit 7 of register 1 counts only for a rechargeable type; Tarvik Tilt serials 215 to 220
  // qualify without it. The next assignment builds on this result.
  session.gRechargeable = (image.contains(1) && (image[1] & 0x80) && l.IsReChargeableType()) ||
                          (t == TarvikTiltNr && serial >= 215 && serial <= 220);
  session.gOldFwCharged = session.gRechargeable && HasOldChargeFirmware(t, fw);
}

// Firmware 4 is split by serial number: 535 gets the new layout without layout 2, 534 gets
// neither. The type is not tested here.
void SetVersionFeatureFlags(RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const int fw = l.RecVersion();
  if (fw >= 5) {
    session.gMagneticNewLayout = session.gMagneticLayout2 = true;
  } else if (fw == 4 && l.SerialNumber() > 534) {
    session.gMagneticNewLayout = true;
    session.gMagneticLayout2 = false;
  } else {
    session.gMagneticNewLayout = session.gMagneticLayout2 = false;
  }
}

void WarnUnknownFirmwareVersion(const RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  const std::string a = EditionName();
  // Both bounds are exclusive, so the box appears only for versions strictly between the two table
  // entries of the type. QBXWiskNr is left out from firmware 30.
  if (fw > gLatestFwVersion[t] && fw < gBigHrBufferMinVersion[t] && (t != QBXWiskNr || fw < 30))
    ShowMessageBox("Please update " + a,
                   "This recorder version " + session.gRecVersionText + " is not recognized by " + a + "." + "\r" +
                       "Some new functions may not be supported by this version of " + a,
                   MB_ICONINFORMATION | MB_SETFOREGROUND);
  if (gApplicationType == atQuorra && t == QBXTiskNr && (fw == 6 || fw == 8))
    ShowMessageBox("Please use " + std::string(ApplicationName(atVelmora)),
                   "This recorder version " + session.gRecVersionText + " is not recognized by " + a + ".",
                   MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void RejectRecorderType(uint8_t typeCode, const RecorderSession& session) {
  const std::string n = RecorderTypeName(typeCode);
  const std::string h = n == "Unknown type" ? "Consider checking for " + EditionName() + " updates" : "";
  ShowMessageBox("Recorder type error",
                 "The recorder is a type " + n + " version " + session.gRecVersionText + "\r" + h + "\r" +
                     "Terminating connection!",
                 MB_ICONERROR | MB_SETFOREGROUND);
}

uint8_t RecorderStartState(const RegisterImage& rid, const RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  const uint8_t r47 = rid.contains(47) ? rid[47] : 0;
  // Codes 7 to 11 close up to states 3 to 7, so 9 becomes 5. Codes 3 to 6 and those above 11 fall
  // through to 8, and an absent register 47 is handled as code 0.
  switch (r47) {
    case 0: {
      // Older firmware does not report the not-started state.
      return ReportsNotStartedState(t, fw) ? 0 : 1;
    }
    case 1: return 1;
    case 2: return 2;
    case 7: return 3;
    case 8: return 4;
    case 9: return 5;
    case 10: return 6;
    case 11: return 7;
    default: return 8;
  }
}

void PatchEarlyRidFromResource(std::span<uint8_t> ioBuffer, const std::string& recorderName) {
  const auto image = FindEarlyRidImage(recorderName);
  if (!image || ioBuffer.size() <= 360) return;
  // The image starts with register 1 at index 0 while the buffer leaves index 0 free, hence 200 on
  // one side and 201 on the other.
  std::copy(image->begin() + 200, image->end(), ioBuffer.begin() + 201);
}

void StoreMemoryPointerInRid(RegisterImage& rid, std::span<const uint8_t> ram, const RecorderSession& session) {
  if (ram.size() <= 54 || !rid.contains(54)) return;
  // The pointer bytes the memory-use decoder took, into the RID's pointer registers 48..50.
  const auto pointer = MemoryPointerRegisters(CurrentLogger(session).TypeNr());
  // The source positions in the RAM dump depend on the type, but the three bytes end up in
  // registers 48 to 50 in the order the table gives.
  for (int i = 0; i < 3; ++i) rid[48 + i] = ram[std::size_t(pointer[std::size_t(i)])];
  rid[53] = ram[53];
  // Types marked in gAltEncoderTypes keep the RID's own registers 51, 52 and 54; register 53 is
  // copied for all types.
  if (!gAltEncoderTypes[CurrentLogger(session).TypeNr()])
    for (int r : {51, 52, 54}) rid[r] = ram[r];
}

std::string ByteToHex2(uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

void FormatRidIdentification(const RegisterImage& rid, RecorderSession& session) {
  auto reg = [&](int r) { return rid.contains(r) ? rid[r] : uint8_t(0); };
  // Absent registers read as 0 and take the same fallbacks as values out of range. Valid numbers
  // are not padded: month 3 gives "3", whereas month 0 or 13 gives "01".
  auto year = [&](int r) { return reg(r) < 100 ? std::to_string(reg(r)) : std::string("0"); };
  auto month = [&](int r) { return reg(r) >= 1 && reg(r) <= 12 ? std::to_string(reg(r)) : std::string("01"); };
  auto day = [&](int r) { return reg(r) >= 1 && reg(r) <= 31 ? std::to_string(reg(r)) : std::string("01"); };
  session.gUOIData.ORDER = ByteToHex2(reg(3));
  session.gUOIData.SW_Ver = std::to_string(reg(9));
  session.gUOIData.DateY = year(8);
  session.gUOIData.DateM = month(7);
  session.gUOIData.DateD = day(6);
  session.gUOIData.CDateY = year(14);
  session.gUOIData.CDateM = month(13);
  session.gUOIData.CDateD = day(12);
  // Keeps the first decimal digit only, so a register value of 27 gives "2".
  session.gUOIData.Cnum = std::to_string(reg(15)).substr(0, 1);
}

}  // namespace velmora
