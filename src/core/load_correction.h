#pragma once
// The temperature load correction coefficient the program starts with: one value for the
// settings the user edits and for the conversion that applies them.
namespace velmora {

inline constexpr long double kDefaultTlcCoefficient = 0.0023L;

}  // namespace velmora
