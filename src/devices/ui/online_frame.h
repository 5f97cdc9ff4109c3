#pragma once
// The control frame of a live measurement, docked on the left edge of its chart window: it
// polls the recorder on a timer at the interval the user chooses, turns each reading into a
// row of raw counts and a row of values, refreshes the chart and keeps the online files.
// Everything runs on the GUI thread; a descendant supplies the reading (Execute).
#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_settings.h"
#include "core/format_settings.h"
#include "data/ui/data_chart_window.h"
#include "data/data_set.h"
#include "devices/online_files.h"
#include "devices/online_interval.h"
#include "devices/online_recorder.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace velmora {

class LinkSession;
class TDataChartData;

// What a live measurement is given by the window that starts it.
struct OnlineFrameContext {
  LinkSession* link = nullptr;
  OnlineRecorder recorder;
  std::string recorderFileName;  // the recorder's folder and name
  // The user's units and offset switches, copied when the measurement starts.
  ConversionSettings settings;
  // The out-of-range limits, correction modes and limit set in force, copied likewise.
  OorSettings oor;
  // A data set prepared for the recorder and a file kind ("ONB", "ONL", ...) at `path`.
  std::function<std::unique_ptr<TData>(std::string_view kind, const std::string& path)> makeData;
  FormatSettings dataFormats;  // gDatFormatSettings
  std::string fieldSeparator = "\t";
  std::function<TDateTime()> now;
  std::function<void(QWidget* chart)> showChart;           // places the chart window
  std::function<void(const std::string& text)> showError;  // the communication-error box
  std::function<void()> ended;  // the measurement is over: before the recorder's commands back to normal
};

class TOnlKrest2Frame : public QFrame {
  Q_OBJECT
 public:
  // Builds the chart window on the raw data set (`binary`) or the unit data set, with this
  // frame on its left. Start then prepares the recorder and starts the timer.
  TOnlKrest2Frame(std::vector<std::string> extensions, bool binary, OnlineFrameContext context);
  ~TOnlKrest2Frame() override;

  // Runs SetUp; on its failure the chart window closes and the error is raised again.
  void Start();
  // One reading (the timer's tick).
  virtual void Execute() = 0;
  // Ends the measurement with the reason when the reading raises.
  void Timer1Timer();

  // The user's controls.
  void Button1Click();  // Pause / Continue
  void ClbutClick();    // Exit
  void RadioGroup1Click(int index);
  void SpinEdit1Change(int value);

  TDataChart* Chart() const { return FChart; }
  TData& Bin() const;
  TData& Unit() const;
  const OnlineFiles& Files() const { return files_; }
  bool Running() const { return !ended_; }
  bool TimerActive() const;
  int TimerInterval() const;

 protected:
  virtual void SetUp();
  virtual void TearDown();
  // Starts the tick at the interval the controls show (the end of SetUp).
  void StartTimer();
  // Closes the raw-bytes and streamed files, or writes both data sets of the others.
  void WriteOnlineFiles();

  // Appends one row to each data set (number = count + 1, time = now).
  void AddRows(std::span<const Cell> raw, std::span<const Cell> unit, bool add2Graph);
  void WriteDad(std::span<const uint8_t> bytes) { files_.WriteDad(bytes); }
  // The streaming models' rows, then the chart.
  void StreamAndRefresh();
  // The chart takes the data sets' rows as they stand.
  void RefreshChart();
  // A reading failed: the timer stops, the user is told, the measurement ends.
  void EndWithCommunicationError();
  // The timer stops, the user is told `text`, the measurement ends.
  void EndWithError(const std::string& text);
  // Ends the measurement (files written, recorder back to normal) and frees the frame.
  void EndMeasurement();
  // Closes the chart window this frame lives in (and with it the frame).
  void CloseChart();

  LinkSession& Link() const { return *context_.link; }
  const OnlineRecorder& Recorder() const { return context_.recorder; }
  TDateTime Now() const;
  bool Streaming() const { return IsStreamingOnlineModel(Recorder().type, Recorder().onlineFlag2); }

 private:
  void BuildControls();
  void ShowInterval(const OnlineIntervalView& view);
  void Finish(bool writeFiles);
  // Tells the starting window, once, that the measurement is over.
  void TellEnded();

  OnlineFrameContext context_;
  OnlineFiles files_;
  OnlineInterval interval_;
  std::shared_ptr<TDataChartData> FBin, FUnit;
  QPointer<TDataChart> FChart;
  FormatSettings streamFormats_;
  bool ended_ = false;
  bool started_ = false;
  bool prepared_ = false;  // the recorder is in its live mode
  bool toldEnded_ = false;

  QGroupBox* GroupBox1 = nullptr;
  QPushButton* Clbut = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer* Timer1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* TextInfo = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* radioButtons_ = nullptr;
};

}  // namespace velmora
