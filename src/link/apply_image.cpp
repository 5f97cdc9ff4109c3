#include "link/apply_image.h"

#include <algorithm>
#include <string>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_state.h"
#include "link/image_routines.h"
#include "link/recorder_identity.h"

namespace velmora {

namespace {

// Room for the largest register image of any model.
void AllocateForAllModels() {
  std::size_t regs = 0, ram = 0;
  for (const TRec& row : gTypeTable) {
    regs = std::max<std::size_t>(regs, row.MaxInd);
    ram = std::max<std::size_t>(ram, row.MaxRam);
  }
  if (gRidImage.highest() < regs) {
    const RegisterImage keep = gRidImage;
    AllocateRegisterImages(regs, ram);
    for (std::size_t r = 1; r <= keep.highest(); ++r) gRidImage[r] = keep[r];
  }
}

void TakeFirmware(const RegisterImage& image) {
  auto& l = CurrentLogger();
  l.SetRecVersion(image.at(9));
  gRecVersionText = std::to_string(image.at(9));
}

}  // namespace

void ApplyRidImage() {
  TakeFirmware(gRidImage);
  SerialNumberFromRid();
  AllocateForAllModels();
  DetermineSubType(gRidImage);
  SetFirmwareFlags(gRidImage);
  SetOldFirmwareFlags(CurrentLogger().TypeNr());
}

void ApplyMidImage() {
  TakeFirmware(gMidImage);
  DetermineSubType(gMidImage);
  SetFirmwareFlags(gMidImage);
  SetOldFirmwareFlags(CurrentLogger().TypeNr());
  gSequenceNr = uint16_t(gMidImage.at(44) * 256 + gMidImage.at(43));
  gSequenceNrText = std::to_string(gSequenceNr);
}

}  // namespace velmora
