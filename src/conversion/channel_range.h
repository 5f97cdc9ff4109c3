#pragma once
// The range record is shared with the recorder link, which loads the same ranges at connect.
#include "core/channel_range.h"
