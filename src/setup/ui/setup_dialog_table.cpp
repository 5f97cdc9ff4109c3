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

constexpr std::array<std::pair<std::string_view, SetupDialogExecute>, 11> kSetupDialogs = {{
    {"TDefGPSForm", &TDefGPSForm::Execute},
    {"TDefMGPSForm", &TDefMGPSForm::Execute},
    {"TDefNMSForm", &TDefNMSForm::Execute},
    {"TDefDMNForm", &TDefDMNForm::Execute},
    {"TDefNMS2Form", &TDefNMS2Form::Execute},
    {"TDefNMSTDPSForm", &TDefNMSTDPSForm::Execute},
    {"TDefDNMSTdPsForm", &TDefDNMSTdPsForm::Execute},
    {"TDefNMSLForm", &TDefNMSLForm::Execute},
    {"TDefDNMSLForm", &TDefDNMSLForm::Execute},
    {"TDefNMSHessalForm", &TDefNMSHessalForm::Execute},
    {"TDefNMSKrestForm", &TDefNMSKrestForm::Execute},
}};

}  // namespace

std::optional<SetupDialogExecute> SetupDialogFor(std::string_view dialogClass) {
  for (const auto& [name, execute] : kSetupDialogs)
    if (name == dialogClass) return execute;
  return std::nullopt;
}

}  // namespace velmora
