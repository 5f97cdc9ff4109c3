#pragma once
// The measurement definition lives with the recorder model, which the
// recorder rules and reports share; the setup code includes it from here.
#include "core/measurement_definition.h"
