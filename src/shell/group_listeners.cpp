/*
 * Answers changes of a group or its members by saving the group file, writing the member's texts
 * to its recorder INI, or sending a radio group to Dulse. The accessors each hand out one shared
 * instance, created at the first call.
 */
#include "shell/group_listeners.h"

#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "platform/ini_file.h"
#include "shell/group_handover.h"

namespace velmora {

void TFileGroupListener::OnGroupChanged(TLoggerGroup& group, eGroupField field) {
  if (field != GF_Open) group.Save();
}

void TFileGroupListener::OnLoggerChanged(rLogger& logger, eLoggerField) { logger.FGroup->Save(); }

std::string SequenceSection(uint32_t sequence) { return "Sequence" + std::to_string(sequence); }

void TIniGroupListener::OnLoggerChanged(rLogger& logger, eLoggerField) {
  // Sequence 7 gives "Sequence7". ApplyToGroupMember finds the group's name again through the same
  // function, so writer and reader must keep using it.
  const std::string section = SequenceSection(logger.FSequence);
  platform::UpdateIniFile(TCurrentLogger::RecIniFileName(logger.FType, logger.FSerial), [&](platform::IniFile& ini) {
    ini.WriteString(section, "Group", logger.FGroup->GetName());
    ini.WriteString(section, "Alias", logger.Alias());
    ini.WriteString(section, "Description", logger.Description());
  });
}

void TRFLoggerAddedListener::OnLoggerChanged(rLogger& logger, eLoggerField field) {
  if (field != LF_Started) return;
  if (!IsRadioModel(logger.FType)) return;
  // With no active group this returns kNoActiveGroup at once, and nothing is sent.
  SendGroupToApplication(ActiveGroup(), atDulse);  // the result is not shown
}

std::shared_ptr<IGroupListener> FileGroupListener() {
  static const auto listener = std::make_shared<TFileGroupListener>();
  return listener;
}

std::shared_ptr<IGroupListener> IniGroupListener() {
  static const auto listener = std::make_shared<TIniGroupListener>();
  return listener;
}

std::shared_ptr<IGroupListener> GetRFLoggerAddedListener() {
  static const auto listener = std::make_shared<TRFLoggerAddedListener>();
  return listener;
}

}  // namespace velmora
