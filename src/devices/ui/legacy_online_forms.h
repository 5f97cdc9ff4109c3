#pragma once
// The older online windows: a stay-on-top window with a text list that shows one line per
// reading while a loop polls the recorder about once a second and writes the .ONL file. The
// temperature, temperature-and-pressure and temperature-and-light windows run the loop; the
// conductivity window has the same look and no loop.
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/format_settings.h"
#include "core/ui/master_form.h"
#include "devices/legacy_online_file.h"
#include "devices/legacy_online_reading.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace velmora {

class LinkSession;

// Everything a run takes from the main window.
struct LegacyOnlineRun {
  LinkSession* link = nullptr;
  LegacyOnlineRecorder recorder;
  LegacyOnlineCalibration cal;
  LegacyOnlineHeaderInputs header;
  // The .ONL file, and the .DAD file of the raw bytes (temperature and pressure only).
  std::filesystem::path onlFile;
  std::optional<std::filesystem::path> dadFile;
  // Copy the register image to RAM and ask for PC mode before the loop.
  bool prepare = false;
  bool plainStatusPrepare = false;  // model 2 with an old serial: status without acknowledge
  bool showRaw = false;             // the list and the .ONL file show raw counts (gOnlBin)
  FormatSettings datFormat;
  uint8_t decimalPoint = 1;
  std::function<TDateTime()> now;
  // The user's temperature unit as it stands now: the temperature window's list and column
  // label follow a change during the run (the file keeps the unit its header names).
  std::function<TUnitsT()> temperatureUnit;
};

// What a run ended with.
struct LegacyOnlineResult {
  bool lastReadingOk = false;
  int64_t readings = 0, faults = 0;
};

class TLegacyOnlineForm : public TMasterForm {
  Q_OBJECT
 public:
  // Called after every reading (taken or failed) with the readings and faults so far, before
  // the window processes its messages; tests step the loop or press Quit through it.
  using Step = std::function<void(TLegacyOnlineForm&, const LegacyOnlineResult&)>;

  TLegacyOnlineForm(LegacyOnlineKind kind, QWidget* parent);

  // Runs the loop until Quit; the files are closed on every way out. Throws std::runtime_error
  // "Error setting PC-mode" when the recorder does not take PC mode, after closing the files.
  LegacyOnlineResult Run(const LegacyOnlineRun& run, const Step& step = {});

  void CancelBtnClick() { stop_ = true; }
  void ClbutClick() { close(); }
  QTextEdit* list() const { return M_; }
  QPushButton* quitButton() const { return CancelBtn_; }
  QPushButton* closeButton() const { return Clbut_; }
  LegacyOnlineKind kind() const { return kind_; }

 protected:
  // The column labels: "Meas. Nr." and the window's own.
  void SetColumns(const QStringList& captions);

 private:
  void AddLine(const std::string& line);
  void SetUnitColumns(const LegacyOnlineCalibration& cal);
  bool Prepare(const LegacyOnlineRun& run);
  // Follows a change of the temperature unit since the previous reading in the list.
  void FollowTemperatureUnit(const LegacyOnlineRun& run, LegacyOnlineCalibration& shown);
  std::string ListLine(const LegacyOnlineRun& run, const LegacyOnlineCalibration& shown, int64_t number, TDateTime time,
                       const LegacyOnlineReading& reading) const;

  LegacyOnlineKind kind_;
  bool stop_ = false;
  QWidget* columns_ = nullptr;
  QTextEdit* M_ = nullptr;
  QPushButton* CancelBtn_ = nullptr;
  QPushButton* Clbut_ = nullptr;
};

// Temperature recorders: "Meas. Nr." and "Temperatur (°C)".
class TOnLMeasForm : public TLegacyOnlineForm {
  Q_OBJECT
 public:
  explicit TOnLMeasForm(QWidget* parent = nullptr);
};

// Temperature and depth: "Time", "Temp (°C)" and "Depth (m)".
class TOnlCMeasForm : public TLegacyOnlineForm {
  Q_OBJECT
 public:
  explicit TOnlCMeasForm(QWidget* parent = nullptr);
};

// Temperature and light: "Time", "Temp (°C)" and "Light (Lux)".
class TOnlWMeasForm : public TLegacyOnlineForm {
  Q_OBJECT
 public:
  explicit TOnlWMeasForm(QWidget* parent = nullptr);
};

// Conductivity recorders' look: "Time", "Temp (°C)", "Depth (m)" and "Cond (mS/cm)"; no loop.
class TOnlCTDForm : public TLegacyOnlineForm {
  Q_OBJECT
 public:
  explicit TOnlCTDForm(QWidget* parent = nullptr);
};

}  // namespace velmora
