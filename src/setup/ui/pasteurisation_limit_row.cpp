/*
 * Shows and edits one temperature limit in the user's settings, but only when the application type
 * is atFennick. A dialog calls Load before showing the row and Store when its entries are
 * accepted.
 */
#include "setup/ui/pasteurisation_limit_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <string>

#include "core/global_variables.h"

namespace velmora {

PasteurisationLimitRow::PasteurisationLimitRow(QWidget* parent, UserSettings& settings)
    : QWidget(parent), settings_(settings) {
  setObjectName(QStringLiteral("PasteurisationLimitRow"));
  auto* label = new QLabel(QStringLiteral("Pasteurization Temperature Start Limit (°C)"), this);
  label->setObjectName(QStringLiteral("lblPasturisation"));
  edit_ = new QSpinBox(this);
  edit_->setObjectName(QStringLiteral("editPasturisation"));
  edit_->setRange(0, 100);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(label);
  row->addWidget(edit_);
  row->addStretch();
  // Hidden explicitly, so showing the parent does not reveal the row before Load has decided.
  setVisible(false);
}

void PasteurisationLimitRow::Load() {
  const bool fennick = gApplicationType == atFennick;
  setVisible(fennick);
  // A stored 250 appears as 100, and the next Store writes that 100 back.
  if (fennick) edit_->setValue(std::clamp<int>(settings_.units.gPuLimit, 0, 100));
}

void PasteurisationLimitRow::Store() const {
  if (gApplicationType != atFennick) return;
  settings_.units.gPuLimit = uint16_t(edit_->value());
  // Number and text are written together so that they cannot differ.
  settings_.units.gPuTempRefText = std::to_string(settings_.units.gPuLimit);
}

}  // namespace velmora
