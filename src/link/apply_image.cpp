#include "link/apply_image.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "core/link_model_rows.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "link/memory_use.h"
#include "link/memory_use_input.h"
#include "link/image_routines.h"
#include "link/recorder_identity.h"

namespace velmora {

namespace {

// Room for the largest register image of any model.
void AllocateForAllModels(RecorderSession& session) {
  std::size_t regs = 0, ram = 0;
  for (const TRec& row : gTypeTable) {
    regs = std::max<std::size_t>(regs, row.MaxInd);
    ram = std::max<std::size_t>(ram, row.MaxRam);
  }
  if (session.gRidImage.highest() < regs) {
    const RegisterImage keep = session.gRidImage;
    session.AllocateImages(regs, ram);
    for (std::size_t r = 1; r <= keep.highest(); ++r) session.gRidImage[r] = keep[r];
  }
}

void TakeFirmware(const RegisterImage& image, RecorderSession& session) {
  auto& l = CurrentLogger(session);
  l.SetRecVersion(image.at(9));
  session.gRecVersionText = std::to_string(image.at(9));
}

// A model-16 image from a file carries the register layout of its own firmware, exactly as a
// connection to that recorder would: its conversion must not read the layout of an earlier one.
void TakeMagneticLayout(RecorderSession& session) {
  if (CurrentLogger(session).TypeNr() == QbxMagneticNr) SetVersionFeatureFlags(session);
}

// Whether the recorder's firmware takes encoded settings decides an old QBX Vessa's memory
// size; an image from a file tells it as a connection to that recorder would.
void TakeEncodeFlag(RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  if (!KeepsOwnEncodeFlag(l.TypeNr())) session.gEncodeFlag = SendsEncodedSettings(l.TypeNr(), l.RecVersion());
}

}  // namespace

void ApplyRidImage(RecorderSession& session) {
  TakeFirmware(session.gRidImage, session);
  SerialNumberFromRid(session);
  AllocateForAllModels(session);
  DetermineSubType(session.gRidImage, session);
  SetFirmwareFlags(session.gRidImage, session);
  SetOldFirmwareFlags(CurrentLogger(session).TypeNr(), session);
  TakeMagneticLayout(session);
  TakeEncodeFlag(session);
}

void ApplyMidImage(RecorderSession& session) {
  TakeFirmware(session.gMidImage, session);
  DetermineSubType(session.gMidImage, session);
  SetFirmwareFlags(session.gMidImage, session);
  SetOldFirmwareFlags(CurrentLogger(session).TypeNr(), session);
  TakeMagneticLayout(session);
  TakeEncodeFlag(session);
  session.gSequenceNr = uint16_t(session.gMidImage.at(44) * 256 + session.gMidImage.at(43));
  session.gSequenceNrText = std::to_string(session.gSequenceNr);
}

bool ComputeMemoryUsed(const RegisterImage& image, bool show, bool fromRid, RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const int fw = l.RecVersion();
  std::vector<uint8_t> regs(std::max<std::size_t>(image.highest(), 300) + 1, 0);
  auto take = [&](int to, int from) { regs[to] = image.contains(from) ? image[from] : 0; };
  // An image keeps the pointer in registers 48..50 whichever RAM registers the recorder counts
  // in: the connection stored it there in the decoder's order.
  const auto pointer = MemoryPointerRegisters(t);
  for (int i = 0; i < 3; ++i) take(pointer[std::size_t(i)], 48 + i);
  // A full memory is told by the image's own status, whatever its address registers hold.
  take(47, 47);
  const TMemoryUseInput in = CurrentMemoryUseInput(regs, session);
  TMemoryUse use;
  if (t == QBXVessaFNr) {
    use = ComputeMemoryUsedFlat512(in);
  } else if (IsUsbLineModel(t) && !KeepsPowerDownInRam(t, fw)) {  // the early firmware's long counters
    for (int i = 0; i < 4; ++i) take(293 + i, 48 + i);
    use = ComputeMemoryUsedLong293(in);
  } else if (IsUsbLineModel(t)) {
    take(51, 51);
    use = ComputeMemoryUsedLong48(in);
  } else if (IsSatelliteTagModel(t)) {
    use.bytes = regs[48] + 256 * regs[49] + 65536 * regs[50];
    use.measurements = int64_t(use.bytes / session.gBytesPerMeasurement[t]);
  } else if (session.gHrtExtLayout || session.gHrtExtLayout2) {
    use = ComputeMemoryUsedBigEndian(in);
  } else if (CountsHeartMemory(t)) {
    use = ComputeMemoryUsedHeart(in);
  } else if (t == KrestTxNr) {
    use = ComputeMemoryUsedTransmitter(in);
  } else if (t == QbxDremiNr) {
    use = ComputeMemoryUsedShort(in);
  } else if (t == QBXWiskNr && session.gType3Fw30Mode1) {
    use = ComputeMemoryUsedTwoBytes(in);
  } else if (t == QBXWiskNr && session.gType3Fw14) {
    use = ComputeMemoryUsedThreeBytes(in);
  } else {
    use = ComputeMemoryUsedBanked(in);
  }
  // Connected, the connection's own count has told the corrupt registers already.
  if (use.corrupt && !in.connected)
    ShowMessageBox(use.corrupt->caption, use.corrupt->text, MB_ICONERROR | MB_SETFOREGROUND);
  session.gLastUplNrByte = int32_t(use.bytes);
  session.gLastUplNrData = use.measurements;
  if (use.text) session.gTdEquivalentText = *use.text;
  return CheckMeasBytesUsed(true, show, fromRid, session);
}

}  // namespace velmora
