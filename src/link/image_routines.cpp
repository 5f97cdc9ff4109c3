#include "link/image_routines.h"

#include <algorithm>

#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "link/connect_state.h"
#include "link/recorder_files.h"

namespace velmora {

namespace {

std::size_t Count() { return CurrentLogger().GetMaxIndSize(); }

void CopyImage(const RegisterImage& from, RegisterImage& to) {
  const std::size_t n = std::min({Count(), from.highest(), to.highest()});
  for (std::size_t r = 1; r <= n; ++r) to[r] = from[r];
}

uint16_t Word(std::span<const uint8_t> b, std::size_t reg) {
  return reg + 1 < b.size() ? uint16_t(b[reg] | (b[reg + 1] << 8)) : 0;
}

bool Bit(std::span<const uint8_t> b, std::size_t reg, uint8_t mask) { return reg < b.size() && (b[reg] & mask); }

// Reads one extra count when the model's flag register says the recorder took it.
void ReadExtra(std::span<const uint8_t> b, std::size_t reg, int above, int below, uint16_t& raw, bool& valid) {
  raw = 0;
  valid = false;
  if (!Bit(b, gTypeTable[CurrentLogger().TypeNr()].FlagA, 0x40) || gPowerDownRegistered) return;
  const uint16_t v = Word(b, reg);
  if (v > above && v < below) {
    raw = v;
    valid = true;
  }
}

void ReadExtraTemperature(std::span<const uint8_t> b) { ReadExtra(b, 80, 100, 4000, gExtraTempRaw, gExtraTempValid); }
void ReadExtraPressure(std::span<const uint8_t> b) { ReadExtra(b, 84, 40, 4050, gExtraPressRaw, gExtraPressValid); }
void ReadExtraConductivity(std::span<const uint8_t> b) { ReadExtra(b, 82, 100, 4000, gExtraCondRaw, gExtraCondValid); }

void ReadExtraTempOrPressure(std::span<const uint8_t> b) {
  if (!Bit(b, 39, 0x08)) return;
  const auto& l = CurrentLogger();
  const TLoggerType t = l.TypeNr();
  const bool pressureModel = t == QBXVessaNr || t == QBXWiskNr || t == QBXUlvoNr || t == QBXVessaFNr || t == QBXTiskNr;
  if (gApplicationType == atVelmora && pressureModel && !l.SubTypeActive() && Bit(b, 39, 0x10))
    ReadExtraPressure(b);
  else
    ReadExtraTemperature(b);
}

void ReadPosition(const RegisterImage& image) {
  if (CurrentLogger().SerialNumber() > 645 && image.contains(29) && image[29] < 4)
    gGpsCodeFormats = {image[25], image[26], image[27], image[28], image[29]};
  else
    gGpsCodeFormats = TGpsCodeFormats{};
  gGpsUseCodeFormats = false;
}

}  // namespace

void CopyReplyToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image) {
  const std::size_t n = std::min({Count(), image.highest(), ioBuffer.empty() ? 0 : ioBuffer.size() - 1});
  for (std::size_t r = 1; r <= n; ++r) image[r] = ioBuffer[r];
}

void CopyIoBufferToRid(std::span<const uint8_t> ioBuffer) { CopyReplyToImage(ioBuffer, gRidImage); }
void CopyRidToMid() { CopyImage(gRidImage, gMidImage); }
void CopyRidToMed() { CopyImage(gRidImage, gMedImage); }

void SerialNumberFromRid() { CurrentLogger().SetSerialNumber(gRidImage.at(5) * 256 + gRidImage.at(4)); }

void SetSequenceFileBase(const std::filesystem::path& dataPath) {
  gSequenceNr = uint16_t(gRidImage.at(44) * 256 + gRidImage.at(43));
  gSequenceNrText = std::to_string(gSequenceNr);
  gSequenceFileBase = SequenceFileBase(dataPath, gSequenceNr, CurrentLogger().RecorderName).string();
}

bool ConfirmUnknownType() {
  return ShowMessageBox("Type error", "The recorder is an unknown type!\rContinue anyway?",
                        MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND) == IDYES;
}

void ClearExtraMeasurements() {
  gExtraTempRaw = gExtraPressRaw = gExtraCondRaw = 0;
  gExtraTempValid = gExtraPressValid = gExtraCondValid = false;
}

void ReadExtraMeasurement(std::span<const uint8_t> b) {
  if (gPowerDownRegistered) return;
  const auto& l = CurrentLogger();
  const TLoggerType t = l.TypeNr();
  const bool sub = l.SubTypeActive();
  if (t == TarvikZellNr || (sub && gSensorMode == 1))
    ReadExtraTemperature(b);
  else if (sub && gSensorMode == 2)
    ReadExtraPressure(b);
  else if ((t == QBXCTDNr && !sub) || t == QBXLogicCTDNr)
    ReadExtraConductivity(b);
  else
    ReadExtraTempOrPressure(b);
}

void ReadRidPosition() { ReadPosition(gRidImage); }
void ReadMidPosition() { ReadPosition(gMidImage); }

}  // namespace velmora
