/*
 * Supplies the recorder models that DataFixture puts into env.models, as a new vector on each
 * call, so a test may change its copy. A model's number is its position in the list: 0 is Tarvik
 * Zell, 4 is QBX Ulvo and 42 is Tarvik Zell USB.
 */
#pragma once
#include <vector>

#include "data/data_environment.h"

namespace velmora::test {

// The recorder models' display names, serial letters and channel counts, by ordinal.
inline std::vector<ModelIdentity> ModelIdentities() {
  // Add new models at the end, since an entry in between shifts the numbers after it. Names also
  // serve as section names of the setup text. Serial letters are not unique: CAL belongs to 32 and
  // 41, CXL to 34 and 43.
  return {
      {"Tarvik Zell", "T", 1},       {"Tarvik GT", "P", 3},         {"QBX Vessa", "M", 2},
      {"QBX Wisk", "U", 2},          {"QBX Ulvo", "C", 2},          {"QBX CTD", "S", 3},
      {"QBX GPS", "G", 2},           {"QBX logic", "L", 2},         {"QBX logic CTD", "K", 3},
      {"QBX P&R", "X", 4},           {"QBX compass", "Q", 4},       {"QBX logic P&R", "Y", 4},
      {"QBX Vessa-F", "B", 2},       {"QBX Tisk", "N", 2},          {"QBX tilt", "H", 5},
      {"QBX comp-tilt", "I", 7},     {"QBX magnetic", "J", 9},      {"QBX GeoMag", "E", 9},
      {"QBX bird", "W", 2},          {"QBX Wisk-HRT", "UHL", 2},    {"QBX WiskRF", "R", 1},
      {"Tarvik CTD", "A", 4},        {"QBX WiskRF-HRT", "UHT", 2},  {"QBX TiskRF-T", "F", 1},
      {"Rimel", "Rim", 7},           {"QBX Vessa-HRT", "MHL", 2},   {"Tarvik ES", "O", 3},
      {"Tarvik TD", "D", 2},         {"PT Hessal", "Z", 3},         {"Krest-Tx", "DDS", 2},
      {"Krest-Rx", "DTR", 2},        {"Tarvik LC", "SLL", 1},       {"QBX Ulvo-HRT ACT", "CAL", 5},
      {"QBX Ulvo-HRT", "CHL", 2},    {"QBX Ulvo-ACT", "CXL", 4},    {"Tarvik tilt", "SXL", 5},
      {"QBX Vessa-ACT", "MXL", 4},   {"QBX Dremo", "DTL", 2},       {"QBX Vessa-HRT ACT", "MAL", 5},
      {"Tarvik compass", "SCL", 6},  {"QBX Wisk-ACT", "UXL", 4},    {"QBX Ulvo-HRT ACT G2", "CAL", 5},
      {"Tarvik Zell USB", "LTL", 1}, {"QBX Ulvo-ACT G2", "CXL", 4}, {"QBX UlvoAT-HRT", "CHA", 2},
  };
}

}  // namespace velmora::test
