#pragma once
// The start/stop choice of the logic recorders: depth limit, saltwater
// switch or both, and where the depth limit comes from. What the frame shows
// for a stored choice and what it stores for the user's choice.
#include <cstdint>

#include "core/model_blocks.h"

namespace velmora {

struct LogicFrameView {
  bool typeVisible = false;  // the saltwater switch is offered
  TLogicType type = ltDl;
  bool groupEnabled = true;  // the depth-limit group
  TLogicSource checked = lsDisabled;
  bool recorderValuesVisible = false;  // factory and last limits
  int last = 0, factory = 0, user = 0;
};

// What the frame shows for the stored choice.
LogicFrameView LogicFrameToShow(bool switchSupported, TLogicType type, TLogicSource source, bool recorderKnown,
                                int last, int factory, int user);

struct LogicChoice {
  TLogicType type = ltDl;
  TLogicSource source = lsDisabled;
  int32_t user = 0;  // metres
};

// What the frame stores: without the switch choice the depth limit alone;
// the switch alone has no depth limit; a disabled limit keeps the metres of
// bin 0; a factory or last limit keeps the user's metres as they were.
LogicChoice StoredLogicChoice(bool typeVisible, TLogicType typeItem, TLogicSource checked, int userSpin,
                              int32_t storedUser);

}  // namespace velmora
