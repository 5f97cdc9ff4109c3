/*
 * Translates between the stored start/stop choice of a logic recorder and what its frame shows,
 * without touching the definition itself.
 */
#include "setup/logic_limit_rules.h"

#include "core/features.h"

namespace velmora {

LogicFrameView LogicFrameToShow(bool switchSupported, TLogicType type, TLogicSource source, bool recorderKnown,
                                int last, int factory, int user) {
  LogicFrameView v;
  v.typeVisible = switchSupported;
  v.type = type;
  const bool switchOnly = switchSupported && type == ltCl;
  v.groupEnabled = !switchOnly;
  v.checked = switchOnly ? lsDisabled : source;
  // A stored source beyond the last choice is shown as disabled.
  if (v.checked > lsDisabled) v.checked = lsDisabled;
  v.recorderValuesVisible = recorderKnown;
  v.last = last;
  v.factory = factory;
  v.user = user;
  return v;
}

LogicChoice StoredLogicChoice(bool typeVisible, TLogicType typeItem, TLogicSource checked, int userSpin,
                              int32_t storedUser) {
  LogicChoice c;
  c.type = typeVisible ? typeItem : ltDl;
  // Tests c.type, not typeItem, so a hidden switch cannot disable the depth limit.
  c.source = c.type == ltCl ? lsDisabled : checked;
  c.user = storedUser;
  if (c.source == lsUser) c.user = userSpin;
  if (c.source == lsDisabled) c.user = TFeatureLogicLevel::BinToMeters(0);
  return c;
}

}  // namespace velmora
