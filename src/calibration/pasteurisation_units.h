#pragma once
// Pasteurisation units: PU = t × 1.393^(T − 60), t the holding time in minutes, T in °C.
namespace velmora {

enum class PuResult { Time = 0, Temperature = 1, Units = 2 };

// The chosen quantity from the other two, truncated toward zero and kept within 1..99999
// (the range of the calculator's fields).
int CalculatePasteurisation(PuResult result, int minutes, int celsius, int units);

}  // namespace velmora
