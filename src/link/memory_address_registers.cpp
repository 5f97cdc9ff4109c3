#include "link/memory_address_registers.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/model_table.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

// Models whose register 51 holds no part of the address.

}  // namespace

void InitMemoryAddressRegisters(RegisterImage& image, const TCurrentLogger& logger,
                                const EmptyMemoryVariants& variants) {
  const TLoggerType t = logger.TypeNr();
  const int v = logger.RecVersion();
  const TRec& row = gTypeTable.at(t);
  image.at(48) = 0;
  if (t == QBXCTDNr && variants.oldFwType5)
    image.at(49) = 1;
  else if (t == QbxMagneticNr && variants.oldFwType16)
    image.at(49) = 2;
  else
    image.at(49) = row.SVP;
  if (t == TarvikGTnr && v == 1)
    image.at(50) = 142;
  else if ((t == QbxVessaHRTnr && v > 5) || t == QbxUlvoHrtNr || t == QbxUlvoAtHrtNr || (t == QbxWiskHRTNr && v > 29))
    image.at(50) = 0;
  else
    image.at(50) = row.SVA;
  if (variants.type3Fw30Mode1) image.at(48) = 0, image.at(49) = 0, image.at(50) = 1;
  if (IsLaterGenerationModel(t)) image.at(51) = 0;
}

void InitMemoryAddressRegisters(RegisterImage& image, const RecorderSession& session) {
  InitMemoryAddressRegisters(image, CurrentLogger(session),
                             {.oldFwType5 = session.gOldFwType5,
                              .oldFwType16 = session.gOldFwType16,
                              .type3Fw30Mode1 = session.gType3Fw30Mode1});
}

}  // namespace velmora
