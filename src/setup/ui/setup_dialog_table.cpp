/*
 * Finds the function that runs a setup dialog from the name of the dialog's class. A fixed table
 * pairs the names with function pointers of one common signature, and SetupDialogFor searches it
 * from the top. No dialog is created by the lookup itself; that happens when the caller runs the
 * function it got.
 */
#include "setup/ui/setup_dialog_table.h"

#include <array>
#include <utility>

#include "setup/ui/gps_interval_forms.h"
#include "setup/ui/logic_interval_forms.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/satellite_tag_form.h"
#include "setup/ui/sensor_multiple_interval_form.h"
#include "setup/ui/sensor_single_interval_form.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/telemetry_tx_form.h"
#include "setup/ui/two_interval_form.h"

namespace velmora {

namespace {

// The dialogs that take none of the user's settings.
template <bool (*execute)(bool, bool, TDateTime, QWidget*)>
bool SetupDialogWithoutSettings(bool showUserDialog, bool connectionWizard, TDateTime startTime, UserSettings&,
                                QWidget* parent) {
  return execute(showUserDialog, connectionWizard, startTime, parent);
}

// The size must follow the number of entries: one entry too many does not compile, while a size
// too large leaves a trailing pair with an empty name and a null function.
constexpr std::array<std::pair<std::string_view, SetupDialogExecute>, 11> kSetupDialogs = {{
    {"TDefGPSForm", &SetupDialogWithoutSettings<&TDefGPSForm::Execute>},
    {"TDefMGPSForm", &SetupDialogWithoutSettings<&TDefMGPSForm::Execute>},
    {"TDefNMSForm", &SetupDialogWithoutSettings<&TDefNMSForm::Execute>},
    {"TDefDMNForm", &SetupDialogWithoutSettings<&TDefDMNForm::Execute>},
    {"TDefNMS2Form", &SetupDialogWithoutSettings<&TDefNMS2Form::Execute>},
    {"TDefNMSTDPSForm", &TDefNMSTDPSForm::Execute},
    {"TDefDNMSTdPsForm", &TDefDNMSTdPsForm::Execute},
    {"TDefNMSLForm", &SetupDialogWithoutSettings<&TDefNMSLForm::Execute>},
    {"TDefDNMSLForm", &SetupDialogWithoutSettings<&TDefDNMSLForm::Execute>},
    {"TDefNMSHessalForm", &SetupDialogWithoutSettings<&TDefNMSHessalForm::Execute>},
    {"TDefNMSKrestForm", &SetupDialogWithoutSettings<&TDefNMSKrestForm::Execute>},
}};

}  // namespace

// The name must match exactly, including case. An unknown name gives nullopt, so test the result
// before calling through it.
std::optional<SetupDialogExecute> SetupDialogFor(std::string_view dialogClass) {
  for (const auto& [name, execute] : kSetupDialogs)
    if (name == dialogClass) return execute;
  return std::nullopt;
}

}  // namespace velmora
