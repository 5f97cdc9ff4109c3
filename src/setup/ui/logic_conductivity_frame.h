#pragma once
// The logic recorders' start/stop choice: depth limit, saltwater switch or
// both, and the source of the depth limit. Each radio sits on a panel of its
// own, so the frame keeps them exclusive itself.
#include <QWidget>

#include <array>

#include "core/recorder_session.h"
#include "setup/logic_limit_rules.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace velmora {

struct RecorderSession;
struct TMeasurementDefinition;

class TLogicConductivityFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TLogicConductivityFrame(QWidget* parent = nullptr);

  void SetValues(bool supported, TLogicType type, TLogicSource source, bool online, int last, int factory, int user);
  // `user` is changed only for a new or a disabled limit.
  void GetValues(TLogicType& type, TLogicSource& source, int32_t& user);

  QComboBox* LogicTypeCbo() const { return type_; }
  QGroupBox* LogicLevelGrp() const { return group_; }
  QRadioButton* LogicFactoryRdo() const { return radios_[lsFactory]; }
  QRadioButton* LogicLastRdo() const { return radios_[lsLast]; }
  QRadioButton* LogicUserRdo() const { return radios_[lsUser]; }
  QRadioButton* LogicDisabledRdo() const { return radios_[lsDisabled]; }
  QLineEdit* LogicFactoryTxt() const { return factory_; }
  QLineEdit* LogicLastTxt() const { return last_; }
  QSpinBox* LogicUserSpn() const { return user_; }

 private:
  void LogicTypeCboClick();
  void Check(TLogicSource source);
  TLogicSource Checked() const;

  QComboBox* type_;
  QGroupBox* group_;
  std::array<QRadioButton*, 4> radios_{};  // by TLogicSource
  QLineEdit* factory_;
  QLineEdit* last_;
  QSpinBox* user_;
};

// The frame loaded from and stored into the definition, with the recorder's
// working and factory limits.
void LoadLogicFrame(TLogicConductivityFrame& frame, const TMeasurementDefinition& def, const RecorderSession& session);
void StoreLogicFrame(TLogicConductivityFrame& frame, TMeasurementDefinition& def);

}  // namespace velmora
