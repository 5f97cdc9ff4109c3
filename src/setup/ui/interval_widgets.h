#pragma once
// The pieces the measurement-sequence dialogs build their interval rows of:
// named spin boxes and check boxes, the per-type object names, the row of an
// interval type's time and count, and the sequence as a message shows it.
#include <QString>

#include <initializer_list>
#include <string>

#include "core/measurement_interval.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class QWidget;

namespace velmora {

// A spin box found by `name`; `value` and `step` as the field starts.
QSpinBox* NamedSpin(QWidget* parent, const QString& name, int minimum, int maximum, int value = 0, int step = 1);
QSpinBox* NamedSpin(QWidget* parent, const char* name, int maximum);
QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text = {});
QComboBox* NamedCombo(QWidget* parent, const QString& name);

// The object name of interval type `n`'s field, e.g. Numbered("HS%1", 3) is "HS3".
QString Numbered(const char* name, int n);

// The time and count of interval type `type` in the multiple-interval
// dialogs: HS, MS, SS (1 second to begin with) and NS (60 measurements).
struct IntervalTypeSpins {
  QSpinBox* h;
  QSpinBox* m;
  QSpinBox* s;
  QSpinBox* n;
};
IntervalTypeSpins MakeIntervalTypeSpins(QWidget* parent, int type, int countStep);

// Places `cells` side by side in `row` of `grid` from `firstColumn` on.
void AddGridRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> cells, int firstColumn = 0);

// "1-2-1-..." as the sequence messages show the 14 steps.
std::string SequenceText(const TIntSeq& seq);

}  // namespace velmora
