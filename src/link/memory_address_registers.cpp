/*
 * Sets the address registers of an empty memory from the model table, except where a firmware case
 * has its own value. The session overload gathers the variant flags and calls the other one.
 */
#include "link/memory_address_registers.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/link_variant_model_rows.h"
#include "core/model_set.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/setup_model_rows.h"

namespace velmora {
void InitMemoryAddressRegisters(RegisterImage& image, const TCurrentLogger& logger,
                                const EmptyMemoryVariants& variants) {
  const TLoggerType t = logger.TypeNr();
  const int v = logger.RecVersion();
  const TRec& row = gTypeTable.at(t);
  image.at(48) = 0;
  if (HoldsOldCtdFirmwareFlag(t) && variants.oldFwType5)
    image.at(49) = 1;
  else if (HoldsMagneticFirmwareFlags(t) && variants.oldFwType16)
    image.at(49) = 2;
  else
    image.at(49) = row.SVP;
  if (StartsFirstFirmwareAt142(t, v))
    image.at(50) = 142;
  else if (ClearsAddressRegister50(t, v))
    image.at(50) = 0;
  else
    image.at(50) = row.SVA;
  // Has to follow both chains above, because it replaces their results: the address becomes 0, 0,
  // 1 whatever the model row holds.
  if (variants.type3Fw30Mode1) image.at(48) = 0, image.at(49) = 0, image.at(50) = 1;
  // On other models register 51 keeps what the image already held.
  if (IsLaterGenerationModel(t)) image.at(51) = 0;
}

void InitMemoryAddressRegisters(RegisterImage& image, const RecorderSession& session) {
  InitMemoryAddressRegisters(image, CurrentLogger(session),
                             {.oldFwType5 = session.gOldFwType5,
                              .oldFwType16 = session.gOldFwType16,
                              .type3Fw30Mode1 = session.gType3Fw30Mode1});
}

}  // namespace velmora
