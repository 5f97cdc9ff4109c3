#include "sim/sim_online.h"

#include <string_view>

#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora::sim {

namespace {

struct OnlineReading {
  PerModel<bool> models;
  std::uint8_t command;
  std::vector<std::uint8_t> reply;
  // The family's reading wins over another meaning the command has for the model.
  bool replaces = false;
};

// One reading per family: temperature 0x0123 and pressure 0x0456 where the family has them.
const OnlineReading kReadings[] = {
    {ModelsIn("27, 37"), 1, {0x23, 0x01, 0x56, 0x04}},
    {ModelsIn("31, 42"), 1, {0x23, 0x01}},
    {ModelsIn("35, 39"), 1, {0x23, 0x01, 0x56, 0x04, 0x00, 0x02, 0x10, 0x02, 0x40, 0x03}},
    {ModelsIn("21"), 1, {0x23, 0x01, 0x56, 0x04, 0x89, 0x07, 0x00, 0x08}},
    {ModelsIn("2, 3, 4, 12, 14"), 2, {0x23, 0x01, 0x56, 0x04}},
    {ModelsIn("13"), 2, {0x23, 0x01}},
    {ModelsIn("1, 5, 26"), 2, {0x23, 0x01, 0x56, 0x04, 0x89, 0x07}},
    {ModelsIn("14"), 3, {0x00, 0x02, 0x10, 0x02, 0x40, 0x03}},
    {ModelsIn("39"), 59, {0x84, 0x03, 0xF6, 0xFF, 0x0C, 0x00}},
    // The satellite tag: inner temperature 1600, temperature 3200, pressure 1024 and light 16384;
    // conductivity and the three tilt counts; the burn-wire count.
    {ModelsIn("28"), 1, {0x40, 0x06, 0x80, 0x0C, 0x00, 0x04, 0x00, 0x40}},
    {ModelsIn("28"), 43, {0x11, 0x00, 0x22, 0x00, 0x33, 0x00, 0x44, 0x00}},
    {ModelsIn("28"), 34, {0x12, 0xAB}, true},
};

}  // namespace

void AddOnlineCommands(TLoggerType type, SimModel& model) {
  for (const OnlineReading& r : kReadings) {
    if (!InModels(r.models, type) || r.command == model.versionCommand) continue;
    // Every model takes the plain reading command in its own form; the family's reading is its
    // answer. Any other command the model already speaks keeps its meaning and its answer,
    // unless the family's row replaces it for this model.
    if (r.command == kSimCmdOnlineReading) {
      model.answers[r.command] = r.reply;
      continue;
    }
    if (model.commands.contains(r.command) && !r.replaces) continue;
    const SimCommand form = r.command == 59 ? SimCommand{SimForm::SubCommand} : SimCommand{SimForm::Ack};
    model.commands.insert_or_assign(r.command, form);
    if (r.replaces)
      model.answers.insert_or_assign(r.command, r.reply);
    else
      model.answers.try_emplace(r.command, r.reply);
  }
  if (type == TarvikCompassNr) {
    // The measuring mode and the orientation answer their sub-command and 'U'.
    SimCommand echo{SimForm::SubCommand};
    echo.echoSub = true;
    model.commands.try_emplace(52, echo);
    model.commands.try_emplace(56, echo);
    model.commands.try_emplace(35, SimCommand{SimForm::Ack});
  }
}

}  // namespace velmora::sim
