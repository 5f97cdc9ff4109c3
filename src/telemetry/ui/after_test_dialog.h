#pragma once
// The setup dialogs of the after-tests: reference values and times per channel,
// the reference date and the pressure full scale; OK runs the test over the
// data folder. The tilt and transmitter dialogs keep their values in lastTest.ini.
#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "telemetry/after_test.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace velmora {

enum class AfterTestKind { Tilt, SatelliteTag, Transmitter };

// The after-test of a recorder type, if it has one.
std::optional<AfterTestKind> AfterTestKindOf(int recorderType);

class AfterTestDialog : public QDialog {
  Q_OBJECT
 public:
  // `formats` reads the user's entries and writes the report; `dataFiles` is how the program
  // writes its data files, which the test reads them back by.
  AfterTestDialog(AfterTestKind kind, const std::filesystem::path& dataPath, const std::string& arcId,
                  FormatSettings formats, DataFileReading dataFiles, QWidget* parent = nullptr);

  QLineEdit* Edit(const QString& objectName) const;
  QCheckBox* Check(const QString& objectName) const;
  QSpinBox* Spin(const QString& objectName) const;
  // OK: the test runs; see the member's failure handling.
  void Ok();
  // Whether OK got as far as walking the data folder, even when the run then failed.
  bool RunStarted() const { return runStarted_; }

 protected:
  void done(int result) override;

 private:
  struct Row;
  AfterTestReference ReadReference() const;
  void WriteIni() const;

  AfterTestKind kind_;
  std::filesystem::path dataPath_;
  std::string arcId_;
  FormatSettings formats_;
  DataFileReading dataFiles_;
  QLabel* arcLabel_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLineEdit* maxCal_ = nullptr;
  std::vector<QLineEdit*> refs_;
  std::vector<QCheckBox*> checks_;
  std::vector<QSpinBox*> hours_, minutes_;
  bool runStarted_ = false;
};

}  // namespace velmora
