/*
 * Turns raw register images into values the program can use, with the image picked by a small
 * selector number or a source number. The current logger's model decides how the bytes are read,
 * so it must be identified before the count ranges, the memory use or the settings checksum are
 * worked out. Results go into the session, back into the image, or out as text.
 */
#include "core/register_decoding.h"

#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {

const RegisterImage* ImageOfSelector(int selector, const RecorderSession& session) {
  switch (selector) {
    case 0: return &session.gMidImage;
    case 1: return &session.gRidImage;
    case 2: return &session.gRbdImage;
    default: return nullptr;
  }
}

bool ReadImageConstants(int selector, int reg, int lastIndex, ExtendedConstants& dest, const RecorderSession& session) {
  const RegisterImage* image = ImageOfSelector(selector, session);
  if (!image) return false;
  return ReadExtendedConstants(*image, reg, lastIndex + 1, dest);
}

uint8_t DecodeCalibrationCountRanges(int selector, RecorderSession& session) {
  // Stands in when the selector names no image: the decoder still gets a zeroed image to read, and
  // selector 3 asks it for the defaults.
  static const RegisterImage kEmpty(1156);
  const RegisterImage* image = ImageOfSelector(selector, session);
  BinRanges r;
  const uint8_t used = DecodeCalibrationCountRanges(image ? *image : kEmpty, CurrentLogger(session).TypeNr(),
                                                    image ? static_cast<uint8_t>(selector) : 3, r);
  session.gBinRange1Max = r.gBinRange1Max;
  session.gBinRange1Min = r.gBinRange1Min;
  session.gBinRange2Max = r.gBinRange2Max;
  session.gBinRange2Min = r.gBinRange2Min;
  return used;
}

std::string MemoryUsedFromPointer(int source, int pointer, const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const RegisterImage& image = source == 1 ? session.gRidImage : session.gMidImage;
  const size_t reg = pointer == 1 ? 33 : 36;
  // Checking the last of the three pointer registers makes the unchecked reads below valid; a
  // short image throws std::out_of_range.
  image.at(reg + 2);
  const int64_t bank = image[reg];
  const int64_t a = image[reg + 1] * 256 + image[reg + 2] - 1;
  const int64_t maxInd = l.GetMaxIndSize(session);
  // The first bank loses maxInd bytes to the registers, so only f of it counts as data. With
  // maxInd 100, bank 2 and a = 255, an ordinary encoder gives 32667 + 32767 + 255 - 1 = 65688
  // bytes.
  const int64_t f = gBankSize - maxInd;
  const bool alt = gAltEncoderTypes[t];
  int64_t bytes;
  if (bank > 15)
    bytes = 0;
  else if (bank == 0)
    bytes = a - maxInd;
  else if (bank == 1)
    bytes = f + a - (alt ? 2 : 0);
  else if (bank == 2)
    bytes = f + gBankSize + a - (alt ? 3 : 1);
  else if (bank == 3)
    bytes = f + 2 * gBankSize + a - (alt ? 4 : 2);
  else
    bytes = (bank - 1) * gBankSize + f + a - bank + 1;
  // A pointer that still lies within the register area gives a negative count, which is taken as
  // no data.
  if (bytes < 0) bytes = 0;

  int64_t measurements;
  if (IsQbxConductivityModel(t)) {
    // 90 bytes make 30 measurements with the subtype active and 20 without it.
    measurements = l.SubTypeActive(session) ? bytes / 3 : bytes * 2 / 9;
  } else {
    const float perMeasurement = session.gBytesPerMeasurement[t];
    measurements = perMeasurement > 0 ? static_cast<int64_t>(static_cast<double>(bytes) / perMeasurement) : 0;
    if (gHasSubType[t] && l.SubTypeActive(session) && gApplicationType != atQuorra) measurements *= 2;
  }
  // The text is never "0": empty memory, an invalid bank and a missing bytes-per-measurement value
  // all report one measurement.
  if (measurements == 0) measurements = 1;
  return std::to_string(measurements);
}

bool MarkFreshBatteryFull(RegisterImage& image) {
  if (image.wordAt(16) != 1000 || image.wordAt(43) > 1) return false;
  image[16] = 255;
  image[17] = 255;
  return true;
}

void NormaliseFreshBatteryRegisters(RegisterImage& image, const RecorderSession& session) {
  // An unchanged image keeps its stored checksum, even a wrong one; a new one is computed only
  // after the battery registers have changed.
  if (!MarkFreshBatteryFull(image)) return;
  const TLoggerType t = CurrentLogger(session).TypeNr();
  StoreImageCrc(image, SettingsImageCrc(image, t, session), gTypeTable[t].CRCA);
}

}  // namespace velmora
