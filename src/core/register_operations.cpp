/*
 * Moves recorder settings between the session's register images and the link's I/O buffer, and
 * checks replies against them. The settings image is the hub: it is filled from another image, has
 * its status registers cleared, and is copied to the buffer in full or as a header block, while
 * the read-back image serves to verify it. Image sizes and layout choices come from the session's
 * current logger, so the recorder must be identified before these routines run.
 */
#include "core/recorder_families.h"
#include "core/link_model_rows.h"
#include "core/register_operations.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/bcd.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/tlc_coefficient.h"
#include "core/subsystem_services.h"

namespace velmora {

namespace {

constexpr uint16_t kOldSerialLimit = 550;

uint8_t& io(std::span<uint8_t> buffer, size_t i) {
  if (i >= buffer.size()) throw std::out_of_range("I/O buffer index " + std::to_string(i) + " out of range");
  return buffer[i];
}
uint8_t io(std::span<const uint8_t> buffer, size_t i) {
  if (i >= buffer.size()) throw std::out_of_range("I/O buffer index " + std::to_string(i) + " out of range");
  return buffer[i];
}

// The highest register is checked on both sides first, so the unchecked loop stays in range and a
// short image throws with the target untouched.
void copyImage(const RegisterImage& from, RegisterImage& to, const RecorderSession& session) {
  const size_t n = CurrentLogger(session).GetMaxIndSize(session);
  from.at(n);
  to.at(n);
  for (size_t r = 1; r <= n; ++r) to[r] = from[r];
}

// The serial number arrives low byte first: bytes 0x26 and 0x02 give 550.
uint16_t replySerial(std::span<const uint8_t> ioBuffer) {
  return static_cast<uint16_t>(io(ioBuffer, 3) | (io(ioBuffer, 4) << 8));
}

}  // namespace

// Element r of the buffer becomes register r and element 0 is ignored, so the buffer needs at
// least n + 1 bytes.
void CopyIoBufferToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image, const RecorderSession& session) {
  const size_t n = CurrentLogger(session).GetMaxIndSize(session);
  io(ioBuffer, n);
  image.at(n);
  for (size_t r = 1; r <= n; ++r) image[r] = ioBuffer[r];
}

void CopySettingsToIoBuffer(std::span<uint8_t> ioBuffer, RecorderSession& session) {
  CopySettingsToIoBuffer(ioBuffer, CurrentLogger(session).GetMaxIndSize(session), session);
}

// The caller chooses how many registers to copy, independent of the model's own size. The count
// must be at least 1, because the image has no register 0 and its check would throw.
void CopySettingsToIoBuffer(std::span<uint8_t> ioBuffer, std::size_t registers, const RecorderSession& session) {
  io(ioBuffer, registers);
  session.gSettingsImage.at(registers);
  for (size_t r = 1; r <= registers; ++r) ioBuffer[r] = session.gSettingsImage[r];
}

void CopyRidImageToSettings(RecorderSession& session) { copyImage(session.gRidImage, session.gSettingsImage, session); }
void CopyReadBackToSettings(RecorderSession& session) {
  copyImage(session.gRidReadBack, session.gSettingsImage, session);
}
void CopyRbdImageToSettings(RecorderSession& session) { copyImage(session.gRbdImage, session.gSettingsImage, session); }

// Fills the buffer from register 16 onward, or from 15 for PTHessalNr: offset o puts register 1 +
// o in element 1. Models with the heart filter at 200 get a second block, registers 201 to the
// end, packed directly behind the first, so register 201 lands in element gHrWriteLen + 1.
// QbxWiskHRTNr with old firmware takes the single-block path instead.
void CopySettingsHeaderToIoBuffer(std::span<uint8_t> ioBuffer, RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const size_t o = t == PTHessalNr ? 14 : 15;
  if (HasHeartFilterAt200(t) && !(t == QbxWiskHRTNr && session.gOldFwType19)) {
    for (size_t i = 1; i <= gHrWriteLen; ++i) io(ioBuffer, i) = session.gSettingsImage.at(i + o);
    for (size_t i = 201; i <= l.GetMaxIndSize(session); ++i)
      io(ioBuffer, gHrWriteLen + i - 200) = session.gSettingsImage.at(i);
  } else {
    for (size_t i = 1; i <= l.GetHIndSize(); ++i) io(ioBuffer, i) = session.gSettingsImage.at(i + o);
  }
}

// The values are stored as plain binary, not BCD, and the year keeps two digits: 2024 becomes 24.
// Register 23 is checked before the first write, so a short image is left unchanged.
void StampImageDateTime(RegisterImage& image, TDateTime localNow) {
  DateParts d;
  TimeParts tm;
  DecodeDateTime(localNow, d, tm);
  image.at(23);
  image[18] = static_cast<uint8_t>(d.day);
  image[19] = static_cast<uint8_t>(d.month);
  image[20] = static_cast<uint8_t>(d.year % 100);
  image[21] = static_cast<uint8_t>(tm.second);
  image[22] = static_cast<uint8_t>(tm.minute);
  image[23] = static_cast<uint8_t>(tm.hour);
}

// Reads five BCD registers in the order year, month, day, hour, minute. Damaged fields are
// replaced one by one, so month 13 becomes 1 and hour 25 becomes 0. A day that passes its range
// test but does not exist, such as 31 February, turns the whole date into 1 January 2000 and keeps
// the time.
TDateTime DecodeBcdDateTime(const RegisterImage& image, int reg) {
  const size_t r = static_cast<size_t>(reg);
  image.at(r + 4);
  const int year = BcdToByte(image[r]) + 2000;
  int month = BcdToByte(image[r + 1]);
  int day = BcdToByte(image[r + 2]);
  int hour = BcdToByte(image[r + 3]);
  int minute = BcdToByte(image[r + 4]);
  if (month < 1 || month > 12) month = 1;
  if (day < 1 || day > 31) day = 1;
  if (hour > 23) hour = 0;
  if (minute > 59) minute = 0;
  const TDateTime date = IsValidDate(year, month, day) ? EncodeDate(year, month, day) : EncodeDate(2000, 1, 1);
  return date + EncodeTime(hour, minute, 0, 0);
}

// Zeroes the registers that hold status rather than settings. The first matching model rule picks
// the range, so the order of the tests matters, and register 38 survives on models that keep it.
void ClearSettingsStatusRegisters(RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const int fw = l.RecVersion();
  auto clear = [t, &session](size_t first, size_t last) {
    session.gSettingsImage.at(last);
    for (size_t r = first; r <= last; ++r)
      if (!(r == 38 && KeepsSettingsRegister38(t))) session.gSettingsImage[r] = 0;
  };
  if (t == TarvikZellNr)
    clear(30, 41);
  else if (HasInnerTemperatureRegisters(t))
    clear(24, 29);
  else if (l.IsReChargeableType() && session.gRechargeable)
    clear(32, 32);
  else
    clear(32, 39);

  if (gApplicationType == atFennick && t == QBXVessaNr && fw > 20 && !l.SubTypeActive(session) &&
      session.gType2Fw21Option) {
    // The backup keeps the coefficient the recorder was calibrated with; registers 24..29 stay.
    float coefficient = 0;
    // The settings image keeps its own coefficient when no backup is in use or the backup's cannot
    // be read. Either way the return below skips the clearing of registers 24..29.
    if (session.gUseRbd && ReadTlcCoefficient(session.gRbdImage.registers(), coefficient))
      WriteTlcCoefficient(session.gSettingsImage.registers(), coefficient);
    return;
  }
  if (fw < gRstMinVersion[t]) {
    session.gSettingsImage.at(29);
    for (size_t r = 24; r <= 29; ++r) session.gSettingsImage[r] = 0;
  }
}

void WriteGpsSettingsToImage(const TFPS& settings, RecorderSession& session) {
  const uint8_t bytes[] = {settings.NS, settings.EW, settings.BK, settings.LK, settings.PRC};
  // Register 29, the last of the five, is checked first so that a short image throws before any
  // GPS byte is written.
  session.gSettingsImage.at(25 + std::size(bytes) - 1);
  for (size_t i = 0; i < std::size(bytes); ++i) session.gSettingsImage[25 + i] = bytes[i];
}

// Each block writes only the fields its model or feature uses, so the session's other settings
// keep what an earlier image gave them.
void ReadImageSettings(const RegisterImage& image, RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  if (t == PTHessalNr) {
    TSatTagRegisterSettings& s = session.gSatTagSettings;
    const size_t limitRegs[] = {175, 179, 181, 183, 185};
    for (size_t i = 0; i < 5; ++i) s.Limits[i] = image.wordAt(limitRegs[i]);
    s.TransmissionWord = 6;
    // An unlisted code leaves RunMode at its previous value.
    switch (image.at(37)) {
      case 1: s.RunMode = 0; break;
      case 16: s.RunMode = 1; break;
      case 32: s.RunMode = 2; break;
      default: break;
    }
    s.BulkMeasurements = image.wordAt(305);
    s.BulkTransmissions = image.wordAt(311);
    s.StatMeasurements = image.wordAt(307);
    s.StatTransmissions = image.wordAt(313);
    s.LightMeasurements = image.wordAt(309);
    s.LightTransmissions = image.wordAt(315);
    s.Register317 = image.at(317);
    s.Register318 = image.at(318);
    s.StartBySaltwater = (image.at(142) & 0x02) != 0;
    s.ReleaseTime = DecodeBcdDateTime(image, 137);
  }
  if (l.IsHeartType()) session.gHrSetting = image.wordAt(HasHeartFilterAt140(t) ? 141 : 201);
  if (TFeatureContinuous.Supported(l, session)) session.gImageContinuousPeriod = image.wordAt(129);
}

// Firmware below the model's minimum version gets nothing sent and the result is false, which a
// caller cannot tell from a failed command.
bool SendStatusByte(RecorderCommandLink& link, uint8_t value, const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  if (l.RecVersion() < gLayoutMinVersion[l.TypeNr()]) return false;
  io(link.IoBuffer(), 1) = value;
  return link.SendCommandAckedData(14, 1, 0);
}

// Stops at the first register that differs and leaves its number in the session, or 0 when all
// compared registers agree. Both images must cover the model's full size, otherwise the checked
// reads throw.
bool CompareSettingsWithReadBack(RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const size_t n = l.GetMaxIndSize(session);
  // These registers may differ without failing the comparison: 9 on every model, the others by
  // model. The first model rule that applies decides alone, so a heart-filter recorder ignores a
  // difference at 206 but not one at 146.
  auto skipped = [t, &session](size_t r) {
    if (r == 9) return true;
    if (HasHeartFilterAt200(t) && !(t == QbxWiskHRTNr && session.gOldFwType19)) return r >= 205 && r <= 207;
    if (LeavesRegisters145Uncompared(t)) return r >= 145 && r <= 147;
    if (t == PTHessalNr) return r == 303 || r == 319 || r == 320;
    return false;
  };
  session.gFirstDifferentRegister = 0;
  for (size_t r = 1; r <= n; ++r) {
    if (skipped(r)) continue;
    if (session.gSettingsImage.at(r) != session.gRidReadBack.at(r)) {
      session.gFirstDifferentRegister = static_cast<uint16_t>(r);
      return false;
    }
  }
  return true;
}

// Accepts either the old or the new type code, then compares serial numbers. With a recorder on
// line, the name is rebuilt from the known letter and the replied serial and must equal the stored
// name; otherwise the two serial bytes must match registers 4 and 5 of the settings image.
bool CheckRecorderId(std::span<const uint8_t> ioBuffer, RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const int t = l.TypeNr();
  const uint8_t code = io(ioBuffer, 1);
  if (code != gTypeCodesOld[t] && code != gTypeCodesNew[t]) return false;
  const uint16_t serial = replySerial(ioBuffer);
  if (session.gConnected) {
    std::string name = TCurrentLogger::GetRecorderLetter(l.TypeNr(), static_cast<uint16_t>(l.SerialNumber())) +
                       TCurrentLogger::GetRecorderSerial(serial);
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values. Only the rebuilt name is raised, so RecorderName must already be in upper case to
    // match.
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == l.RecorderName;
  }
  return io(ioBuffer, 3) == session.gSettingsImage.at(4) && io(ioBuffer, 4) == session.gSettingsImage.at(5);
}

// Only the side of the limit matters, not the serials themselves: 549 against 550 is a mismatch, 1
// against 549 is not. On a mismatch the session's old-serial flag follows the settings image
// rather than the recorder; on a match it is left alone and the message is empty.
bool CheckOldNewIdTypes(std::span<const uint8_t> ioBuffer, std::string& message, RecorderSession& session) {
  const bool imageOld = session.gSettingsImage.wordAt(4) < kOldSerialLimit;
  const bool recorderOld = replySerial(ioBuffer) < kOldSerialLimit;
  message.clear();
  if (imageOld == recorderOld) return true;
  if (imageOld) {
    message = "The RBD-ID/Recorder-ID are Old/New types";
    session.gType0OldSerial = true;
  } else {
    message = "The RBD-ID/Recorder-ID are New/Old types";
    session.gType0OldSerial = false;
  }
  return false;
}

}  // namespace velmora
