/*
 * Copies register bytes from a reply into the session's images and from the RID to the MID and
 * MED, and derives session values from them. The current logger decides how many registers are
 * copied and which extra count is read, so it must describe the connected recorder first. Register
 * numbers serve directly as buffer indexes; copying starts at 1 and leaves index 0 out. The serial
 * and sequence numbers come from the RID, which has to be filled before they are read.
 */
#include "link/image_routines.h"

#include <algorithm>

#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/dialog_model_rows.h"
#include "link/recorder_files.h"

namespace velmora {

namespace {

std::size_t Count(const RecorderSession& session) { return CurrentLogger(session).GetMaxIndSize(session); }

void CopyImage(const RegisterImage& from, RegisterImage& to, const RecorderSession& session) {
  // The smallest of the three limits wins, so neither image is indexed past its highest register;
  // registers of the target beyond it keep their values.
  const std::size_t n = std::min({Count(session), from.highest(), to.highest()});
  for (std::size_t r = 1; r <= n; ++r) to[r] = from[r];
}

uint16_t Word(std::span<const uint8_t> b, std::size_t reg) {
  // Low byte first: 0xD0 followed by 0x07 gives 208 + 1792 = 2000. If either byte lies past the
  // end the result is 0, which ReadExtra then rejects as below its range.
  return reg + 1 < b.size() ? uint16_t(b[reg] | (b[reg + 1] << 8)) : 0;
}

bool Bit(std::span<const uint8_t> b, std::size_t reg, uint8_t mask) { return reg < b.size() && (b[reg] & mask); }

// Reads one extra count when the model's flag register says the recorder took it.
void ReadExtra(const RecorderSession& session, std::span<const uint8_t> b, std::size_t reg, int above, int below,
               uint16_t& raw, bool& valid) {
  // Cleared before the tests, so an early return or a count out of range leaves no value of an
  // earlier recorder marked valid.
  raw = 0;
  valid = false;
  if (!Bit(b, gTypeTable[CurrentLogger(session).TypeNr()].FlagA, 0x40) || session.gPowerDownRegistered) return;
  const uint16_t v = Word(b, reg);
  // Both bounds are exclusive: for temperature 101 and 3999 are accepted, 100 and 4000 are not.
  if (v > above && v < below) {
    raw = v;
    valid = true;
  }
}

void ReadExtraTemperature(RecorderSession& session, std::span<const uint8_t> b) {
  ReadExtra(session, b, 80, 100, 4000, session.gExtraTempRaw, session.gExtraTempValid);
}
void ReadExtraPressure(RecorderSession& session, std::span<const uint8_t> b) {
  ReadExtra(session, b, 84, 40, 4050, session.gExtraPressRaw, session.gExtraPressValid);
}
void ReadExtraConductivity(RecorderSession& session, std::span<const uint8_t> b) {
  ReadExtra(session, b, 82, 100, 4000, session.gExtraCondRaw, session.gExtraCondValid);
}

void ReadExtraTempOrPressure(RecorderSession& session, std::span<const uint8_t> b) {
  // Bit 0x08 is needed for either reading. Bit 0x10 selects pressure only in the main edition, on
  // a depth model without an active subtype; otherwise temperature is read.
  if (!Bit(b, 39, 0x08)) return;
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const bool pressureModel = IsQbxDepthModel(t);
  if (gApplicationType == atVelmora && pressureModel && !l.SubTypeActive(session) && Bit(b, 39, 0x10))
    ReadExtraPressure(session, b);
  else
    ReadExtraTemperature(session, b);
}

void ReadPosition(const RegisterImage& image, RecorderSession& session) {
  // Needs the logger's serial number to be set already. A serial of 645 or lower, a missing
  // register 29 or a value of 4 or more there gives default formats.
  if (CurrentLogger(session).SerialNumber() > 645 && image.contains(29) && image[29] < 4)
    session.gGpsCodeFormats = {image[25], image[26], image[27], image[28], image[29]};
  else
    session.gGpsCodeFormats = TGpsCodeFormats{};
  session.gGpsUseCodeFormats = false;
}

}  // namespace

void CopyReplyToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image, const RecorderSession& session) {
  // A reply of 65 bytes supplies registers 1 to 64. The empty test keeps size() - 1 from wrapping
  // round to a huge count.
  const std::size_t n = std::min({Count(session), image.highest(), ioBuffer.empty() ? 0 : ioBuffer.size() - 1});
  for (std::size_t r = 1; r <= n; ++r) image[r] = ioBuffer[r];
}

void CopyIoBufferToRid(std::span<const uint8_t> ioBuffer, RecorderSession& session) {
  CopyReplyToImage(ioBuffer, session.gRidImage, session);
}
void CopyRidToMid(RecorderSession& session) { CopyImage(session.gRidImage, session.gMidImage, session); }
void KeepMemoryCountInMid(int64_t bytes, RecorderSession& session) {
  const int type = CurrentLogger(session).TypeNr();
  if (!IsLaterGenerationModel(type)) return;
  // The satellite tag's image count has three bytes, the others' four; lowest first.
  const int width = IsSatelliteTagModel(type) ? 3 : 4;
  // A negative count is stored as 0. For 70000 (0x011170) registers 48 to 50 receive 0x70, 0x11
  // and 0x01, and register 51, where the width is four, receives 0.
  const auto count = uint32_t(std::max<int64_t>(bytes, 0));
  for (int i = 0; i < width; ++i) session.gMidImage[std::size_t(48 + i)] = uint8_t(count >> (8 * i));
}
void CopyRidToMed(RecorderSession& session) { CopyImage(session.gRidImage, session.gMedImage, session); }

void SerialNumberFromRid(RecorderSession& session) {
  // Register 5 is the high byte: 2 there and 134 in register 4 give 646.
  CurrentLogger(session).SetSerialNumber(session.gRidImage.at(5) * 256 + session.gRidImage.at(4));
}

void SetSequenceFileBase(RecorderSession& session, const std::filesystem::path& dataPath) {
  session.gSequenceNr = uint16_t(session.gRidImage.at(44) * 256 + session.gRidImage.at(43));
  session.gSequenceNrText = std::to_string(session.gSequenceNr);
  session.gSequenceFileBase = SequenceFileBase(dataPath, session.gSequenceNr, CurrentLogger(session).RecorderName).string();
}

bool ConfirmUnknownType() {
  return ShowMessageBox("Type error", "The recorder is an unknown type!\rContinue anyway?",
                        MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND) == IDYES;
}

void ClearExtraMeasurements(RecorderSession& session) {
  session.gExtraTempRaw = session.gExtraPressRaw = session.gExtraCondRaw = 0;
  session.gExtraTempValid = session.gExtraPressValid = session.gExtraCondValid = false;
}

// The branches form one chain, so at most one kind of extra count is read. That reader writes only
// its own value and flag; the others stay until ClearExtraMeasurements resets them.
void ReadExtraMeasurement(RecorderSession& session, std::span<const uint8_t> b) {
  if (session.gPowerDownRegistered) return;
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const bool sub = l.SubTypeActive(session);
  if (t == TarvikZellNr || (sub && session.gSensorMode == 1))
    ReadExtraTemperature(session, b);
  else if (sub && session.gSensorMode == 2)
    ReadExtraPressure(session, b);
  else if (IsQbxConductivityModel(t) && !(sub && IsCtSubTypeModel(t)))
    ReadExtraConductivity(session, b);
  else
    ReadExtraTempOrPressure(session, b);
}

// An opened measurement reads the dump by the recorder's sensors alone: the Wisk's newer
// firmware keeps no extra temperature, and the temperature-depth line has its pressure
// only in the main edition; the flag bits of register 39 play no part here.
void ReadStoredExtraMeasurement(RecorderSession& session, std::span<const uint8_t> ramDump) {
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const bool sub = l.SubTypeActive(session);
  const bool newerWisk = t == QBXWiskNr && l.RecVersion() > 30;
  // Separate tests rather than a chain, so one dump may supply more than one extra count.
  if (t == TarvikZellNr || (sub && session.gSensorMode == 1 && !newerWisk)) ReadExtraTemperature(session, ramDump);
  if (sub && session.gSensorMode == 2) ReadExtraPressure(session, ramDump);
  if (gApplicationType == atVelmora && IsQbxDepthModel(t) && !sub) {
    ReadExtraPressure(session, ramDump);
    return;
  }
  if (IsQbxConductivityModel(t) && !(sub && IsCtSubTypeModel(t))) ReadExtraConductivity(session, ramDump);
}

void ReadRidPosition(RecorderSession& session) { ReadPosition(session.gRidImage, session); }
void ReadMidPosition(RecorderSession& session) { ReadPosition(session.gMidImage, session); }

}  // namespace velmora
