#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace velmora {

// A captioned group of radio buttons whose item index is the checked button's position.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns = 1, QWidget* parent = nullptr);
  int ItemIndex() const { return group_->checkedId(); }
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

 signals:
  void Clicked(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace velmora
