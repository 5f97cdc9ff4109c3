#pragma once
// The pasteurisation edition's temperature start limit in the sensor setup
// dialogs: shown only in that edition, loaded from and stored into gPuLimit.
#include <QWidget>

class QSpinBox;

namespace velmora {

class PasteurisationLimitRow : public QWidget {
  Q_OBJECT
 public:
  explicit PasteurisationLimitRow(QWidget* parent);

  QSpinBox* editPasturisation() const { return edit_; }

  // Shows the row in the pasteurisation edition only and takes the current limit.
  void Load();
  // Stores the limit and its text; nothing outside the pasteurisation edition.
  void Store() const;

 private:
  QSpinBox* edit_;
};

}  // namespace velmora
