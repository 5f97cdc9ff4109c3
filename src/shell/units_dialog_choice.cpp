/*
 * Chooses which units dialog fits a recorder from its model, edition and firmware, and gives that
 * dialog's caption and whether it shows pressure. The model lists do not overlap; models in none
 * of them are decided by the pressure table.
 */
#include "shell/units_dialog_choice.h"

#include "core/model_set.h"
#include "core/per_model_tables.h"

namespace velmora {

namespace {

constexpr PerModel<bool> kGeneralDialog = ModelsIn("28, 31");
constexpr PerModel<bool> kTemperatureDialog = ModelsIn("0, 19, 20, 22, 23, 25, 32-34, 36, 38, 40, 41, 43, 44");
// The Quorra edition runs these without their pressure channel.
constexpr PerModel<bool> kQuorraTemperatureDialog = ModelsIn("2-4, 13");
constexpr PerModel<bool> kCtdDialog = ModelsIn("5, 8, 21");
constexpr PerModel<bool> kPitchRollDialog = ModelsIn("9-11, 14-17, 35, 39");
constexpr PerModel<bool> kLightDialog = ModelsIn("18");
// Model 13 from this firmware on has no pressure channel.
constexpr uint8_t kTemperatureOnlyTiskFirmware = 10;

bool TakesTemperatureDialog(const UnitsDialogRecorder& r) {
  if (kTemperatureDialog[r.type]) return true;
  if (r.edition == atQuorra && kQuorraTemperatureDialog[r.type]) return true;
  // The QBXTiskNr model with firmware 10 gets the temperature dialog here; with firmware 9,
  // outside the Quorra edition, it goes on to the later tests.
  return r.type == QBXTiskNr && r.firmware >= kTemperatureOnlyTiskFirmware;
}

}  // namespace

UnitsDialogKind ChooseUnitsDialog(const UnitsDialogRecorder& r) {
  // This has to come first, because the type indexes every table below.
  if (!IsLoggerTypeOrdinal(r.type)) return UnitsDialogKind::Temperature;
  if (kGeneralDialog[r.type]) return UnitsDialogKind::General;
  if (TakesTemperatureDialog(r)) return UnitsDialogKind::Temperature;
  if (kCtdDialog[r.type]) return UnitsDialogKind::Ctd;
  if (kPitchRollDialog[r.type]) return UnitsDialogKind::PitchRoll;
  if (kLightDialog[r.type]) return UnitsDialogKind::Light;
  // The pressure table is asked last, so the temperature rules above win for a model that it also
  // lists.
  if (gPressureTypes[r.type]) return UnitsDialogKind::Pressure;
  return UnitsDialogKind::Temperature;
}

std::string_view UnitsDialogCaption(UnitsDialogKind kind) {
  return kind == UnitsDialogKind::Temperature ? "Temperature Units" : "Units";
}

bool UnitsDialogShowsPressure(UnitsDialogKind kind, bool subTypeActive) {
  switch (kind) {
    case UnitsDialogKind::Pressure:
    case UnitsDialogKind::Ctd:
    case UnitsDialogKind::PitchRoll: return !subTypeActive;
    case UnitsDialogKind::General:
    case UnitsDialogKind::Temperature:
    case UnitsDialogKind::Light: return false;
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // about an unhandled kind.
  return false;
}

}  // namespace velmora
