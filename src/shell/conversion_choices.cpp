/*
 * Holds the program-wide conversion choices and restores them to their member defaults.
 */
#include "shell/conversion_choices.h"

namespace velmora {

ConversionChoices gConversionChoices;

void ResetConversionChoices() { gConversionChoices = ConversionChoices{}; }

}  // namespace velmora
