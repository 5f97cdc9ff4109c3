#pragma once
// The pasteurisation edition's temperature start limit in the sensor setup
// dialogs: shown only in that edition, loaded from and stored into the user's gPuLimit.
#include <QWidget>

#include "core/user_settings.h"

class QSpinBox;

namespace velmora {

class PasteurisationLimitRow : public QWidget {
  Q_OBJECT
 public:
  PasteurisationLimitRow(QWidget* parent, UserSettings& settings);

  QSpinBox* editPasturisation() const { return edit_; }

  // Shows the row in the pasteurisation edition only and takes the current limit.
  void Load();
  // Stores the limit and its text; nothing outside the pasteurisation edition.
  void Store() const;

 private:
  QSpinBox* edit_;
  UserSettings& settings_;
};

}  // namespace velmora
