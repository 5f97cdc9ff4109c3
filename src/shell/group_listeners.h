#pragma once
// The listeners that keep the group file and the recorder INI files in step
// with every group change, and the one that hands a radio group to Dulse
// when one of its recorders is started.
#include <memory>

#include "shell/recorder_group.h"

namespace velmora {

// Saves the group on every change but its opening.
class TFileGroupListener : public IGroupListener {
 public:
  void OnGroupChanged(TLoggerGroup& group, eGroupField field) override;
  void OnLoggerChanged(rLogger& logger, eLoggerField field) override;
};

// Writes the member's "Group", "Alias" and "Description" into its recorder INI, section
// "Sequence" + sequence number.
class TIniGroupListener : public IGroupListener {
 public:
  void OnGroupChanged(TLoggerGroup&, eGroupField) override {}
  void OnLoggerChanged(rLogger& logger, eLoggerField field) override;
};

// A radio recorder (20, 22, 23) started in the open group sends the group to Dulse.
class TRFLoggerAddedListener : public IGroupListener {
 public:
  void OnGroupChanged(TLoggerGroup&, eGroupField) override {}
  void OnLoggerChanged(rLogger& logger, eLoggerField field) override;
};

// The program's one instance of each.
std::shared_ptr<IGroupListener> FileGroupListener();
std::shared_ptr<IGroupListener> IniGroupListener();
std::shared_ptr<IGroupListener> GetRFLoggerAddedListener();

// The recorder INI section of a sequence (that names its group).
std::string SequenceSection(uint32_t sequence);

}  // namespace velmora
