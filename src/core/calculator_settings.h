#pragma once
// The user's choices for the battery and memory calculator and its reports, kept in the
// type INI of each model.

namespace velmora {

struct CalculatorSettings {
  bool gBatt100 = false;   // the calculator takes a full battery when no estimate is at hand
  bool NmsSimple = false;  // the short start-sequence presentation: the reports leave out the cycle table
};

}  // namespace velmora
