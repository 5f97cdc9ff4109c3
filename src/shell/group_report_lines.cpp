#include "shell/group_report_lines.h"

#include "shell/group_members.h"

namespace velmora {

void WriteRetrievalGroupLines(const rLogger& member, std::string& text) {
  const TLoggerGroup& group = *member.FGroup;
  text += "\n";
  text += "\tIn Group : " + group.GetName() + "\n";
  text += "\t   Member: " + std::to_string(member.FIndex + 1) + "\tAlias: " + member.Alias() + "\n";
  text += "\tRF interval (min): " + std::to_string(member.F_RFinterval) + "\n";
  text += std::string("\tMinutes int. ON: ") + (group.FG_MscrON ? "True" : "False") + "\n";
  // A member sends at its second within the minute with or without the minutes interval.
  if (group.FG_MscrON) text += "\tMinutes shift: " + std::to_string(member.F_Mshift) + "\n";
  text += "\tSeconds shift: " + std::to_string(member.F_Sshift) + "\n";
}

void GroupReportLines(TLoggerType type, uint16_t serial, uint32_t sequenceNumber, std::string& text) {
  // A sequence no group keeps has no group lines; the copies to the group tell the user why.
  if (!GroupSequence(sequenceNumber)) return;
  ApplyToGroupMember(sequenceNumber, serial, type, [&](rLogger& member) { WriteRetrievalGroupLines(member, text); });
}

}  // namespace velmora
