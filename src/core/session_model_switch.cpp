/*
 * Brings a session to the state of a recorder of another model that is not yet identified.
 * SwitchSessionModel clears the firmware flags, sizes the images for the model and then has
 * SetDefaultFirmwareFlags set what the model and the edition in gApplicationType call for. That
 * order matters, because the defaults touch only a few flags and rely on the others having been
 * cleared.
 */
#include "core/session_model_switch.h"

#include <algorithm>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

// Resizing keeps the registers already there and clears the new ones.
void Resize(RegisterImage& image, std::size_t registers) {
  // Copying starts at register 1 and stops at the smaller of the two sizes, so a smaller model
  // loses the registers above its end.
  RegisterImage sized(registers);
  const std::size_t keep = std::min(registers, image.highest());
  for (std::size_t reg = 1; reg <= keep; ++reg) sized[reg] = image[reg];
  image = std::move(sized);
}

void ResetFirmwareFlags(RecorderSession& s) {
  for (bool* flag : {&s.gType19Fw30,  &s.gType3Fw30Mode1, &s.gType3Fw14,      &s.gType5Fw20,     &s.gType16Fw8,
                     &s.gType13Fw11,  &s.gType4Reg11,     &s.gHrtExtLayout,   &s.gHrtExtLayout2, &s.gType21Reg2,
                     &s.gUsbTypeReg2, &s.gType0OldSerial, &s.gType0Fw12to14,  &s.gType0Fw15to17, &s.gType0Reg15or23,
                     &s.gType0Reg31,  &s.gFwAbove12,      &s.gType2OldSerial, &s.gType2Reg11,    &s.gType35NewFw})
    *flag = false;
  s.gType0Fw22 = true;
}

}  // namespace

bool StartsTemperatureOnly(TLoggerType type) {
  return gApplicationType == atQuorra && IsQbxTemperatureDepthModel(type);
}

void SetDefaultFirmwareFlags(RecorderSession& s, TLoggerType type) {
  const bool quorra = gApplicationType == atQuorra;
  switch (type) {
    case TarvikZellNr: s.gType0Fw22 = true; break;
    case QBXTiskNr:
      s.gType13Fw11 = false;
      s.gSensorMode = quorra ? 1 : 0;
      break;
    case QBXWiskNr:
      // The two flags are opposites: exactly one of them is set, depending on the edition.
      s.gType3Fw30Mode1 = quorra;
      s.gType3Fw14 = !quorra;
      break;
    case QbxWiskHRTNr: s.gType19Fw30 = true; break;
    case QbxWiskRfHrtNr: s.gType22Fw30 = false; break;
    default:
      // In this edition the models without a case above keep their flags as they are.
      if (gApplicationType == atFennick) break;
      if (type == QBXCTDNr) s.gType5Fw20 = false;
      if (type == QbxMagneticNr) s.gType16Fw8 = false;
      break;
  }
}

void SwitchSessionModel(RecorderSession& s, TLoggerType type) {
  // Must come before SetDefaultFirmwareFlags, which puts its own sensor mode over this one for
  // QBXTiskNr.
  s.gSensorMode = StartsTemperatureOnly(type) ? 1 : 0;
  ResetFirmwareFlags(s);
  s.gOldFwType1 = s.gOldFwType5 = s.gOldFwType16 = s.gOldFwType19 = false;
  const TRec& row = gTypeTable[type];
  const std::size_t registers = MaxIndSize(type, s);
  for (RegisterImage* image :
       {&s.gRidImage, &s.gMidImage, &s.gRidReadBack, &s.gSettingsImage, &s.gMedImage, &s.gRbdImage})
    Resize(*image, registers);
  Resize(s.gRamImage, row.MaxRam);
  s.gUserNrData = row.MaxData;
  s.gConvNewData = true;
  s.gReconState = 0;
  s.gRid38Is70 = false;
  s.gUseRbd = false;  // the backup image belonged to the earlier recorder
  SetDefaultFirmwareFlags(s, type);
  // The 64 MiB recorder offers one memory only, of the newer layout.
  if (type == TarvikCompassNr) s.gUsbTypeReg2 = true;
}

}  // namespace velmora
