#pragma once
// A spin box of whole numbers from low to high, as the definition dialogs build them.
#include <QSpinBox>

namespace velmora {

inline QSpinBox* RangeSpin(int low, int high) {
  auto* spin = new QSpinBox;
  spin->setRange(low, high);
  return spin;
}

}  // namespace velmora
