/*
 * Small builders shared by the measurement-sequence dialogs. Each gives its widget an object name,
 * so a form can find a field by type number, and hands ownership to the Qt parent.
 */
#include "setup/ui/interval_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

namespace velmora {

QSpinBox* NamedSpin(QWidget* parent, const QString& name, int minimum, int maximum, int value, int step) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range has to come before the value: a new spin box allows 0 to 99, and setValue would cut
  // a larger start value to 99.
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  spin->setSingleStep(step);
  return spin;
}

QSpinBox* NamedSpin(QWidget* parent, const char* name, int maximum) {
  return NamedSpin(parent, QString::fromLatin1(name), 0, maximum);
}

QCheckBox* NamedCheck(QWidget* parent, const QString& name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

QComboBox* NamedCombo(QWidget* parent, const QString& name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  return box;
}

QString Numbered(const char* name, int n) { return QString::fromLatin1(name).arg(n); }

IntervalTypeSpins MakeIntervalTypeSpins(QWidget* parent, int type, int countStep) {
  // The count starts at 1, so a row can never ask for zero measurements, while its time may be 0.
  return {NamedSpin(parent, Numbered("HS%1", type), 0, 99, 0), NamedSpin(parent, Numbered("MS%1", type), 0, 59, 0),
          NamedSpin(parent, Numbered("SS%1", type), 0, 99, 1),
          NamedSpin(parent, Numbered("NS%1", type), 1, 65535, 60, countStep)};
}

void AddGridRow(QGridLayout* grid, int row, std::initializer_list<QWidget*> cells, int firstColumn) {
  int column = firstColumn;
  for (QWidget* cell : cells) grid->addWidget(cell, row, column++);
}

std::string SequenceText(const TIntSeq& seq) {
  std::string s;
  // The dash goes before every step but the first: 1, 2, 1 gives "1-2-1", and no steps give an
  // empty string.
  for (std::size_t i = 0; i < seq.steps.size(); ++i) s += (i ? "-" : "") + std::to_string(seq.steps[i]);
  return s;
}

}  // namespace velmora
