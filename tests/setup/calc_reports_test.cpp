// The .NMS report and the .RDT/.MDT summary against texts worked out apart from
// the program: nms_report_figures.py beside the test data simulates each
// definition and writes the whole files (with the recorder, satellite-tag and
// measurement-settings lines of report_settings_lines.py, which are also
// checked run by run).
//
// Figures of the three definitions (start 2024-01-01 12:00:00, one-minute
// intervals, so S = (ADecay + ASleep) / 60 + AWake):
// - model 0, firmware 10, 12 bytes, intervals 1 and 2 of count 1: the first
//   pass stores 3 + 3 bytes, each later pass 3; the memory is full after the
//   third pass at 12:03 (rows at 50, 75 and 100 %, 2, 3 and 4 measurements;
//   cycle 2 begins with row 3; the event stands at step 2, interval 2, cycle
//   2). Energy 4S + 4 C0 + 3 C3 + 3 C6, about 0.42 µAh of 1020000.
// - model 3, firmware 15, 12 bytes: interval 1 normal, count 1; interval 2
//   depth with G 2, count 2, stored in pairs. Passes at 12:01 (6 bytes, 2/2
//   values), 12:03 (9 bytes, 2/4) and 12:04 (12 bytes, 3/5); the event stands
//   at step 4, interval 2. Energy about 0.21 µAh of 22100.
// - model 28, firmware 1, 24 bytes: no first pass, 8 bytes a pass; rows at
//   33, 66 and 100 % with 1, 2 and 3 measurements; the event at step 4.
//   Energy 3 (S + C0), about 4.2 µAh of 1870000.
// The settings images hold the same intervals in each model's slot layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "setup/calc_recorder.h"
#include "setup/definition_ini.h"
#include "setup/nms_report.h"
#include "setup/setup_summary.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const TDateTime kStart = EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0, 0);

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Golden(const std::string& name, const std::string& fileName) {
  std::string text = ReadBytes(fs::path(VELMORA_TEST_DATA) / "setup" / name);
  const std::string mark = "{FILE}";
  const auto at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), fileName);
  return text;
}

struct Case {
  TCalcReportContext context;
  TNmsCalcInputs inputs;
  RegisterImage settings = RegisterImage(400);  // the encoded definition
  // The group block of a radio recorder's sequence as its group hands it to the summary.
  TextLines group;
  // What the start erased before writing the settings, as it hands it to the summary.
  int32_t erasePages = 0, eraseSectors = 0;
  int32_t serialNumber = 0;  // the recorder's, as the summary gets it
};

void PutSettingsRegisters(Case& c, std::initializer_list<std::pair<std::size_t, uint8_t>> registers) {
  for (const auto& [r, value] : registers) c.settings[r] = value;
}

TCalcInterval Minute(uint8_t kind, int32_t n, uint8_t g = 0) {
  TCalcInterval t;
  t.Kind = kind;
  t.N = n;
  t.G = g;
  t.Seconds = 60;
  t.HmsSum = 1;
  return t;
}

Case MakeCase(int type, uint8_t firmware, const std::string& name, int32_t memory) {
  Case c;
  c.context.recorder = CalcRecorderFor(type, firmware);
  c.context.recorder.notSelected = true;
  c.context.recorder.recorderName = name;
  c.context.appTitle = "Velmora test";
  c.context.now = kStart;
  TNmsCalcInputs& in = c.inputs;
  in.intervals.fill(Minute(0, 1));
  for (int s = 1; s <= 14; ++s) in.sequence[s] = 1;
  in.setup.BEL = in.setup.BEL_Ini = c.context.recorder.batteryLife;
  in.setup.SDT = kStart;
  in.setup.SAR = 1000;
  in.now = kStart;
  in.calcMemorySize = memory;
  return c;
}

void Sequence(RegisterImage& image, std::initializer_list<uint8_t> steps) {
  std::size_t r = 115;
  for (uint8_t step : steps) image[r++] = step;
}

Case SingleIntervalTemperature() {
  Case c = MakeCase(0, 10, "T0123", 12);
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  // Oldest layout: minutes in slot byte 3, count in bytes 5..6; the second
  // interval of this encoding in registers 75..80.
  c.settings[69] = 1;
  c.settings[71] = 1;
  c.settings[77] = 1;
  c.settings[79] = 1;
  return c;
}

// The same definition in the short presentation (the settings' choice): no cycle table.
Case SingleIntervalTemperatureInShort() {
  Case c = SingleIntervalTemperature();
  c.context.recorder.recorderName = "T0124";
  c.context.nmsSimple = true;
  return c;
}

Case MultipleIntervalDepth() {
  Case c = MakeCase(3, 15, "U0456", 12);
  c.inputs.intervals[1] = Minute(2, 2, 2);
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.setup.Header = "Temp.  Depth";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Depth";
  // Middle layout: 16-bit minutes in slot bytes 1..2, secondary count in 3;
  // interval 2 is primary depth (options bits 3 and 4).
  c.settings[67] = 1;
  c.settings[71] = 1;
  c.settings[73] = 0x18;
  c.settings[74] = 1;
  c.settings[76] = 2;
  c.settings[78] = 2;
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

Case SatelliteTag() {
  Case c = MakeCase(28, 1, "Z0789", 24);
  // Newest layout: 16-bit minutes in slot bytes 1..2.
  c.settings[67] = 1;
  c.settings[71] = 1;
  Sequence(c.settings, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  TSatTagRegisterSettings& tag = c.context.satTagSetup;
  tag.RunMode = 1;
  tag.TransmitWhenSurfaced = true;
  tag.BulkMeasurements = 72;
  tag.BulkTransmissions = 3;
  tag.StatMeasurements = 6;
  tag.StatTransmissions = 2;
  tag.LightMeasurements = 2;
  tag.LightTransmissions = 1;
  tag.StartBySaltwater = true;
  tag.ReleaseTime = EncodeDate(2024, 3, 1) + EncodeTime(6, 30, 0, 0);
  return c;
}

// Model 3 measuring once a day, defined thirty days before its start, with room
// for every value: the battery runs out after 1017 days; the experiment period
// of seven days ends on the way.
Case DailyDepthUntilTheBatteryRunsOut() {
  Case c = MultipleIntervalDepth();
  c.inputs.calcMemorySize = 12000;
  for (TCalcInterval& t : c.inputs.intervals) t.Seconds = 86400, t.HmsSum = 1440;
  c.inputs.now = c.context.now = kStart - 30;
  c.settings[67] = c.settings[74] = 0xA0;  // 1440 minutes
  c.settings[68] = c.settings[75] = 0x05;
  return c;
}

// The satellite tag popping up after one day, long before its memory is full.
Case SatelliteTagPoppingUp() {
  Case c = SatelliteTag();
  c.inputs.calcMemorySize = 24000;
  c.inputs.calcDays = 1;
  return c;
}

// Model 22 (heart rate sent by radio) at firmware 15, hourly: interval 1 a heart-rate record
// with its ECG saved, interval 2 four temperatures with a heart rate at every second, sampling
// setting 5. The memory fills after the experiment period; the recorder then goes on sending
// until the battery is empty.
Case HeartRateSentByRadio() {
  Case c = MakeCase(22, 15, "H0222", 40000);
  for (TCalcInterval& t : c.inputs.intervals) {
    t = Minute(0, 1);
    t.Seconds = 3600;
    t.HmsSum = 60;
    t.Settings.SaveBuff = true;
  }
  TCalcInterval& temperatures = c.inputs.intervals[1];
  temperatures = Minute(1, 4, 2);
  temperatures.Seconds = 3600;
  temperatures.HmsSum = 60;
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.nmsCalcType = 5;
  c.inputs.setup.Header = "Temp.  Heart";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Heart";
  // Newest layout: interval 1 its ECG saved (0x10), interval 2 temperature as primary (0x08),
  // 60 minutes each, secondary count 2 and count 4; the sampling word of setting 5 (201 Hz).
  PutSettingsRegisters(c, {{66, 0x10}, {67, 60}, {71, 1}, {73, 0x08}, {74, 60}, {77, 2}, {78, 4}, {201, 201}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  // The sequence is member 1 of the group "Fjord" with the minutes interval on.
  c.group = {"", "\tIn Group : Fjord", "\t   Member: 1\tAlias: Buoy 3", "\tRF interval (min): 5",
             "\tMinutes int. ON: True", "\tMinutes shift: 4", "\tSeconds shift: 20"};
  return c;
}

// Model 44 (heart rate sent acoustically) at firmware 20, hourly, steps 1 and 2 and then empty
// steps: interval 1 a heart-rate record with a long ECG buffer saved, interval 2 four
// temperatures with a heart rate at every second; sampling setting 6; retransmissions every 15
// minutes. The one-day experiment period ends first, then the memory fills; the recorder then
// goes on sending until the battery is empty.
Case HeartRateSentAcoustically() {
  Case c = HeartRateSentByRadio();
  const TCalcIntervals intervals = c.inputs.intervals;
  c = MakeCase(44, 20, "A0444", 20000);
  c.inputs.intervals = intervals;
  c.inputs.intervals[0].Settings.BigHrBufferOn = true;
  c.inputs.sequence = {};
  c.inputs.sequence[1] = 1;
  c.inputs.sequence[2] = 2;
  c.inputs.nmsCalcType = 6;
  c.inputs.reTransmitInterval = 15;
  c.inputs.acousticOn = true;
  c.inputs.calcDays = 1;
  c.inputs.setup.Header = "Temp.  Heart";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Heart";
  // Newest layout: interval 1 its ECG saved in the long buffer (0x50), interval 2 temperature as
  // primary; 298 Hz in 141..142; sent 5 s after each measurement and every 15 minutes.
  PutSettingsRegisters(c, {{66, 0x50}, {67, 60}, {71, 1}, {73, 0x08}, {74, 60}, {77, 2}, {78, 4}, {141, 0x2A},
                           {142, 0x01}, {196, 5}, {197, 15}});
  Sequence(c.settings, {1, 2});
  return c;
}

// The same definition with the acoustic transmission off: nothing is sent, in the run or after the
// memory is full.
Case HeartRateWithTheAcousticTransmissionOff() {
  Case c = HeartRateSentAcoustically();
  c.context.recorder.recorderName = "A0445";
  c.inputs.acousticOn = false;
  return c;
}

// Model 33 at firmware 20, as a production-mode session offers it, minute by minute: interval 1
// two continuous heart-rate recordings of 60 s at setting 3, interval 2 a heart-rate record with
// its ECG saved. An experiment period of 0 days ends at the start; the memory fills in the second
// cycle.
Case ContinuousHeartRate() {
  Case c = MakeCase(33, 20, "V0333", 200000);
  c.context.recorder.continuousSupported = true;
  c.inputs.intervals[0].N = 2;
  c.inputs.intervals[0].Settings.ContinuousMeasurement = true;
  c.inputs.intervals[1].Settings.SaveBuff = true;
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.nmsCalcType = 3;
  c.inputs.continuousPeriod = 60;
  c.inputs.calcDays = 0;
  c.inputs.setup.Header = "Temp.  Heart";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Heart";
  return c;
}

// Model 41, hourly, steps 1, 2 and 3 and then empty steps: interval 1 normal with a
// long ECG buffer and 600 activity samples saved (burst 9), interval 2 temperature and activity
// with 12 samples saved (burst 3), interval 3 temperature and heart rate with its ECG saved;
// sampling setting 6. The one-day period ends first, then the memory fills.
Case HeartRateWithActivityOf(uint8_t firmware, const std::string& name) {
  Case c = MakeCase(41, firmware, name, 100000);
  for (TCalcInterval& t : c.inputs.intervals) t.Seconds = 3600, t.HmsSum = 60;
  TCustomSettings& normal = c.inputs.intervals[0].Settings;
  normal.SaveBuff = normal.BigHrBufferOn = normal.SaveActBuffer = true;
  normal.BurstIndex = 9;
  c.inputs.intervals[1].Kind = 2;
  c.inputs.intervals[1].Settings.BurstIndex = 3;
  c.inputs.intervals[1].Settings.SaveActBuffer = true;
  c.inputs.intervals[2].Kind = 1;
  c.inputs.intervals[2].Settings.SaveBuff = true;
  c.inputs.sequence = {};
  for (int s = 1; s <= 3; ++s) c.inputs.sequence[s] = uint8_t(s);
  c.inputs.nmsCalcType = 6;
  c.inputs.calcDays = 1;
  c.inputs.setup.Header = "Temp.  Heart  Act.";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Heart";
  c.inputs.setup.P3St = "Act.";
  // Newest layout: interval 1 normal with its ECG in the long buffer (0x50) and burst byte 172
  // index 9 with the save bit; interval 2 temperature and activity (mode 5), burst byte 173 index
  // 3 saved; interval 3 temperature and heart rate (mode 3) with its ECG saved; 301 Hz.
  PutSettingsRegisters(c, {{66, 0x50}, {67, 60}, {71, 1}, {172, 0x89}, {73, 0x08}, {74, 60}, {76, 5}, {78, 1},
                           {173, 0x83}, {80, 0x18}, {81, 60}, {83, 3}, {85, 1}, {141, 0x2D}, {142, 0x01}});
  Sequence(c.settings, {1, 2, 3});
  return c;
}

Case HeartRateWithActivity() { return HeartRateWithActivityOf(20, "W0441"); }

// The same definition on the Dremo build of model 41 (firmware 37, flagged at identification),
// whose battery holds 425000 µAh.
Case DremoHeartRateWithActivity() {
  Case c = HeartRateWithActivityOf(37, "W0437");
  c.context.recorder.type41Fw37 = true;
  return c;
}

// Model 23 (temperature sent by radio) at firmware 10, every ten minutes: interval 1 two normal
// measurements, each sent; interval 2 six temperatures with every third sent. The one-day
// period ends first, then the memory fills; the recorder then goes on sending until the
// battery is empty.
Case TemperatureSentByRadio() {
  Case c = MakeCase(23, 10, "R0233", 400);
  for (TCalcInterval& t : c.inputs.intervals) t = Minute(0, 2), t.Seconds = 600, t.HmsSum = 10;
  c.inputs.intervals[1].Kind = 1;
  c.inputs.intervals[1].N = 6;
  c.inputs.intervals[1].G = 3;
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.calcDays = 1;
  c.inputs.setup.Header = "Temp.";
  // Middle layout: 16-bit minutes in slot bytes 1..2, secondary count in 3 (register 69, the
  // radio ratio the summary shows), count in 5..6; interval 2 temperature as primary. In no group.
  PutSettingsRegisters(c, {{67, 10}, {69, 1}, {71, 2}, {73, 0x08}, {74, 10}, {76, 3}, {78, 6}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

// Model 23 at firmware 10, minute by minute with room for every value: two normal measurements,
// each sent, then six temperatures with every third sent. The seven-day period ends first, then
// the battery runs out.
Case TemperatureSentByRadioUntilTheBatteryRunsOut() {
  Case c = MakeCase(23, 10, "R0234", 200000);
  c.inputs.intervals.fill(Minute(0, 2));
  c.inputs.intervals[1] = Minute(1, 6, 3);
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.setup.Header = "Temp.";
  return c;
}

// The same definition with 165301 bytes: the measurement that empties the battery fills the
// memory too.
Case TemperatureSentByRadioUntilBatteryAndMemoryEndTogether() {
  Case c = TemperatureSentByRadioUntilTheBatteryRunsOut();
  c.context.recorder.recorderName = "R0235";
  c.inputs.calcMemorySize = 165301;
  // Middle layout: 16-bit minutes in slot bytes 1..2, the radio ratio in register 69, count in
  // 5..6; interval 2 temperature as primary with every third sent.
  PutSettingsRegisters(c, {{67, 1}, {69, 1}, {71, 2}, {73, 0x08}, {74, 1}, {76, 3}, {78, 6}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

// Model 20 (temperature sent by radio) at firmware 5, every ten minutes: interval 1 two normal
// measurements, each sent; interval 2 six temperatures with every third sent and the lamp
// blinking with it. The one-day period ends first, then the memory fills; the recorder then
// goes on sending, and blinking, until the battery is empty.
Case TemperatureSentByRadioWithTheBlink() {
  Case c = MakeCase(20, 5, "R0020", 600);
  for (TCalcInterval& t : c.inputs.intervals) t = Minute(0, 2), t.Seconds = 600, t.HmsSum = 10;
  TCalcInterval& temperatures = c.inputs.intervals[1];
  temperatures.Kind = 1;
  temperatures.N = 6;
  temperatures.G = 3;
  temperatures.Settings.Blink = true;
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.calcDays = 1;
  c.inputs.setup.Header = "Temp.";
  // Middle layout: 16-bit minutes in slot bytes 1..2, secondary count in 3 (register 69, the
  // radio ratio the summary shows), count in 5..6; interval 2 temperature as primary with the
  // blink on transmission (0x88).
  PutSettingsRegisters(c, {{67, 10}, {69, 1}, {71, 2}, {73, 0x88}, {74, 10}, {76, 3}, {78, 6}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  // The sequence is member 2 of the group "Skerry" with the minutes interval off.
  c.group = {"", "\tIn Group : Skerry", "\t   Member: 2\tAlias: Float 7", "\tRF interval (min): 10",
             "\tMinutes int. ON: False", "\tSeconds shift: 30"};
  return c;
}

// The two intervals of an activity recorder's cases, every ten minutes: interval 1 normal with
// activity samples of `normal` (burst index, saved or not), interval 2 `n` temperatures at every
// `g`-th with samples of `temperatures`; the dialog's headings of temperature and activity.
struct ActivityBurst {
  int index;
  bool saved;
};
void ActivityIntervals(Case& c, ActivityBurst normal, int n, int g, ActivityBurst temperaturesBurst) {
  for (TCalcInterval& t : c.inputs.intervals) t.Seconds = 600, t.HmsSum = 10;
  c.inputs.intervals[0].Settings.BurstIndex = normal.index;
  c.inputs.intervals[0].Settings.SaveActBuffer = normal.saved;
  TCalcInterval& temperatures = c.inputs.intervals[1];
  temperatures.Kind = 1;
  temperatures.N = n;
  temperatures.G = g;
  temperatures.Settings.BurstIndex = temperaturesBurst.index;
  temperatures.Settings.SaveActBuffer = temperaturesBurst.saved;
  c.inputs.setup.Header = "Temp.  Act.";
  c.inputs.setup.P1St = "Temp.";
  c.inputs.setup.P2St = "Act.";
}

// Model 36 (activity) at firmware 5, every ten minutes, steps 1 and 2 and then empty steps:
// interval 1 normal with 120 activity samples saved (burst 6), interval 2 three temperatures
// with 12 samples, not saved, at every third (burst 3). The one-day period ends first, then the
// memory fills.
Case ActivityWithEmptySteps() {
  Case c = MakeCase(36, 5, "M0036", 20000);
  ActivityIntervals(c, {6, true}, 3, 3, {3, false});
  c.inputs.sequence = {};
  c.inputs.sequence[1] = 1;
  c.inputs.sequence[2] = 2;
  c.inputs.calcDays = 1;
  // Newest layout, ten minutes each: burst byte 172 index 6 with the save bit, interval 2
  // temperature as primary, secondary count 3, count 3, burst byte 173 index 3.
  PutSettingsRegisters(c, {{67, 10}, {71, 1}, {172, 0x86}, {73, 0x08}, {74, 10}, {77, 3}, {78, 3}, {173, 3}});
  Sequence(c.settings, {1, 2});
  return c;
}

// Model 43 (activity, second generation) at firmware 11, every ten minutes, fourteen steps
// alternating: interval 1 normal with 30 samples, not saved (burst 4), interval 2 four
// temperatures with 60 samples saved at every second (burst 5). The memory fills first.
Case SecondGenerationActivity() {
  Case c = MakeCase(43, 11, "C0043", 9000);
  ActivityIntervals(c, {4, false}, 4, 2, {5, true});
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  // Newest layout, ten minutes each: burst byte 172 index 4; interval 2 temperature as primary,
  // secondary count 2, count 4, burst byte 173 index 5 with the save bit.
  PutSettingsRegisters(c, {{67, 10}, {71, 1}, {172, 4}, {73, 0x08}, {74, 10}, {77, 2}, {78, 4}, {173, 0x85}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

// Model 40 (activity) at firmware 5, every ten minutes: interval 1 normal with 300 activity
// samples saved (burst 8), interval 2 four temperatures with an activity record of 60 samples,
// not saved, at every second (burst 5). The one-day period ends first, then the memory fills.
Case ActivityWithSavedSamples() {
  Case c = MakeCase(40, 5, "K0400", 60000);
  ActivityIntervals(c, {8, true}, 4, 2, {5, false});
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.calcDays = 1;
  // Newest layout, ten minutes each: burst byte 172 index 8 with the save bit, interval 2
  // temperature as primary with burst byte 173 index 5.
  PutSettingsRegisters(c, {{67, 10}, {71, 1}, {172, 0x88}, {73, 0x08}, {74, 10}, {77, 2}, {78, 4}, {173, 5}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

// Model 7 (logic) at firmware 5, a measurement a minute in ten-measurement intervals, 40 % of
// the measurements on deck: the memory fills with the measurements in water.
Case LogicOnDeckAndInWater() {
  Case c = MakeCase(7, 5, "L0007", 1000);
  c.inputs.intervals.fill(Minute(0, 10));
  c.inputs.setup.LTP = 40;
  c.inputs.setup.Header = "Temp.  Depth";
  // Oldest layout: minutes in slot byte 3, count in 5..6, interval 1 in every step; the working
  // pressure limit 300 in registers 59 (high, where the encoder also leaves its 1) and 60, the
  // factory limit 400 in registers 324..325.
  PutSettingsRegisters(c, {{59, 0x01}, {60, 0x2C}, {69, 1}, {71, 10}, {324, 0x01}, {325, 0x90}});
  Sequence(c.settings, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  return c;
}

// Model 11 never on deck (LTP 0), ten measurements a minute apart an interval: a new phase every
// hundred measurements; in water each pays for pitch and roll too.
Case PitchAndRollLogicAlwaysInWater() {
  Case c = MakeCase(11, 5, "Y0011", 60000);
  c.inputs.intervals.fill(Minute(0, 10));
  c.inputs.setup.LTP = 0;
  c.inputs.setup.Header = "Temp.  Depth";
  return c;
}

// Model 7 always on deck (LTP 100), hourly in intervals of ten: only the first measurement of
// each hundred stores anything, so the battery runs out first.
Case LogicAlwaysOnDeck() {
  Case c = MakeCase(7, 5, "L0008", 1000);
  TCalcInterval hourly = Minute(0, 10);
  hourly.Seconds = 3600;
  hourly.HmsSum = 60;
  c.inputs.intervals.fill(hourly);
  c.inputs.setup.LTP = 100;
  c.inputs.setup.Header = "Temp.  Depth";
  return c;
}

// Model 8, a measurement every two minutes, intervals of five and three alternating, a quarter
// of them on deck; the salinity switch on (register 55, bit 7), the working pressure limit 150
// in registers 59..60 and the factory limit 500 in its own pair, 654..655 (high bytes first).
Case LogicWithTheSalinitySwitch() {
  Case c = MakeCase(8, 5, "K0008", 2000);
  c.settings = RegisterImage(gTypeTable[8].MaxInd);
  TCalcInterval everyTwoMinutes = Minute(0, 5);
  everyTwoMinutes.Seconds = 120;
  everyTwoMinutes.HmsSum = 2;
  c.inputs.intervals.fill(everyTwoMinutes);
  c.inputs.intervals[1].N = 3;
  for (int s = 1; s <= 14; ++s) c.inputs.sequence[s] = s % 2 ? 1 : 2;
  c.inputs.setup.LTP = 25;
  c.inputs.setup.Header = "Temp.  Depth";
  PutSettingsRegisters(c, {{55, 0x80}, {60, 150}, {69, 2}, {71, 5}, {76, 2}, {78, 3}, {654, 0x01}, {655, 0xF4}});
  Sequence(c.settings, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
  return c;
}

// The further families, one definition each (nms_report_figures.py, family_cases, tells the
// same definitions): one-minute intervals of count 1 unless said, the model's own memory-write
// counter, steps as listed and empty after them.
Case FamilyCase(int type, uint8_t firmware, const std::string& name, int32_t memory, uint16_t sar,
                std::initializer_list<uint8_t> steps) {
  Case c = MakeCase(type, firmware, name, memory);
  c.inputs.setup.SAR = sar;
  c.inputs.sequence = {};
  int s = 1;
  for (uint8_t step : steps) c.inputs.sequence[s++] = step;
  return c;
}

const std::initializer_list<uint8_t> kAlternateSteps = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};

void Channels(Case& c, const std::string& header, const std::string& p1 = "", const std::string& p2 = "",
              const std::string& p3 = "") {
  c.inputs.setup.Header = header;
  c.inputs.setup.P1St = p1;
  c.inputs.setup.P2St = p2;
  c.inputs.setup.P3St = p3;
}

// The recorder measuring as its sub-type (`typeName`) in `mode`, the second interval of `count`.
void SubType(Case& c, const std::string& typeName, int mode, int count) {
  c.context.recorder.typeName = typeName;
  c.context.recorder.subTypeActive = true;
  c.context.recorder.sensorMode = mode;
  c.inputs.setup.ST = mode;
  c.inputs.intervals[1].N = count;
}

// Model 31 (load cell), two measurements a pass, interval 2 of count 3; a write every 7th.
Case LoadCell() {
  Case c = FamilyCase(31, 1, "C0031", 30, 7, kAlternateSteps);
  c.inputs.intervals[1].N = 3;
  // Oldest layout of the two-interval models: minutes in slot byte 3, count in bytes 5..6;
  // interval 2 in registers 75..80.
  c.settings[69] = 1;
  c.settings[71] = 1;
  c.settings[77] = 1;
  c.settings[79] = 3;
  Channels(c, "Load");
  return c;
}

// Model 5 at firmware 10 with all three sensors (no sub-type); interval 2 of count 2.
Case ConductivityWithAllSensors() {
  Case c = FamilyCase(5, 10, "S0005", 90, 10, kAlternateSteps);
  c.inputs.intervals[1].N = 2;
  Channels(c, "Temp.  Depth  Cond.");
  return c;
}

// Model 5 from firmware 20 as its temperature-and-conductivity variant; interval 2 of count 2.
Case ConductivityVariant() {
  Case c = FamilyCase(5, 20, "Q0005", 60, 10, kAlternateSteps);
  c.context.recorder.type5Fw20 = true;
  SubType(c, "QBX CT", 3, 2);
  Channels(c, "Temp.  Depth");
  // Oldest layout: minutes in slot byte 3, count in bytes 5..6.
  PutSettingsRegisters(c, {{69, 1}, {71, 1}, {76, 1}, {78, 2}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 21 with its sub-type in sensor mode 4, steps 1 and 2: interval 2 of count 3.
Case TarvikConductivity() {
  Case c = FamilyCase(21, 5, "D0021", 100, 1, {1, 2});
  SubType(c, "Tarvik CT", 4, 3);
  Channels(c, "Temp.  Depth");
  return c;
}

// Model 27, steps 1..3: two bursts of 10, a burst of 20 with the blink, three single ones.
Case TarvikBursts() {
  Case c = FamilyCase(27, 15, "E0027", 700, 0, {1, 2, 3});
  c.inputs.intervals[0].N = 2;
  c.inputs.intervals[0].Settings.BurstIndex = 2;
  c.inputs.intervals[1].Settings.BurstIndex = 3;
  c.inputs.intervals[1].Settings.Blink = true;
  c.inputs.intervals[2].N = 3;
  // Newest layout: 16-bit minutes in slot bytes 1..2, count in 5..6; bursts 10 and 20 in
  // options bits 4 and 5.
  const std::pair<std::size_t, uint8_t> registers[] = {{66, 0x20}, {67, 1}, {71, 2}, {73, 0x30},
                                                       {74, 1},    {78, 1}, {81, 1}, {85, 3}};
  for (const auto& [r, value] : registers) c.settings[r] = value;
  Sequence(c.settings, {1, 2, 3});
  Channels(c, "Temp.  Depth");
  return c;
}

// The same definition measuring from 2 January 14:03:04, defined and started from the PC at
// 12:00 the day before (the start the summary image holds).
Case TarvikBurstsStartingADayLater() {
  Case c = TarvikBursts();
  c.inputs.setup.SDT = EncodeDate(2024, 1, 2) + EncodeTime(14, 3, 4, 0);
  return c;
}

// Model 42, fourteen steps alternating: a burst of 5, then two single measurements.
Case SmallTarvikBursts() {
  Case c = FamilyCase(42, 1, "F0042", 200, 0, kAlternateSteps);
  c.inputs.intervals[0].Settings.BurstIndex = 1;
  c.inputs.intervals[1].N = 2;
  Channels(c, "Temp.");
  return c;
}

// The same definition with 205 bytes: 102.5 values of 2 bytes, shown as 102.
Case SmallTarvikBurstsWithAnOddMemory() {
  Case c = SmallTarvikBursts();
  c.context.recorder.recorderName = "F0043";
  c.inputs.calcMemorySize = 205;
  // Newest layout: 16-bit minutes in slot bytes 1..2, count in 5..6; the burst of 5 in options bit 4.
  PutSettingsRegisters(c, {{66, 0x10}, {67, 1}, {71, 1}, {74, 1}, {78, 2}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 35 with the newer firmware, steps 1..4: bursts of 50, 20 and 5, two single ones.
Case NewTiltBursts() {
  Case c = FamilyCase(35, 23, "G0035", 5000, 0, {1, 2, 3, 4});
  c.inputs.intervals[0].Settings.BurstIndex = 4;
  c.inputs.intervals[1].Settings.BurstIndex = 3;
  c.inputs.intervals[2].Settings.BurstIndex = 1;
  c.inputs.intervals[3].N = 2;
  Channels(c, "Temp.  Depth  Tilt", "Temp.", "Depth", "Tilt");
  return c;
}

// Model 35 with the older firmware of a rechargeable recorder, defined a day before its start:
// bursts of 20 and 100.
Case OldChargedTiltBursts() {
  Case c = FamilyCase(35, 20, "G0036", 3000, 0, kAlternateSteps);
  c.context.recorder.rechargeable = c.context.recorder.oldFwCharged = true;
  c.inputs.intervals[0].Settings.BurstIndex = 3;
  c.inputs.intervals[1].Settings.BurstIndex = 5;
  c.inputs.now = c.context.now = kStart - 1;
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  // Newest layout: bursts 20 and 100 in options bits 4..6, with the older firmware's tilt-only
  // bit 0x04; recharged three times, last on 15 June 2024 (registers 33..37).
  const std::pair<std::size_t, uint8_t> registers[] = {{33, 3},    {35, 15}, {36, 6}, {37, 24}, {66, 0x34},
                                                       {67, 1},    {71, 1},  {73, 0x54}, {74, 1}, {78, 1}};
  for (const auto& [r, value] : registers) c.settings[r] = value;
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 39, steps 1 and 2: two single measurements, then a burst of 10.
Case CompassTiltBurst() {
  Case c = FamilyCase(39, 5, "H0039", 600, 0, {1, 2});
  c.inputs.intervals[0].N = 2;
  c.inputs.intervals[1].Settings.BurstIndex = 2;
  Channels(c, "Temp.  Depth");
  return c;
}

// Model 6: interval 1 normal of count 2 with a position at every second, interval 2 positions
// with a value each; three fixes, the first two with a special interval of 30 s and 5 values.
Case GpsFixesAndSpecialIntervals() {
  Case c = FamilyCase(6, 15, "J0006", 400, 1, kAlternateSteps);
  c.inputs.intervals[0] = Minute(0, 2, 2);
  c.inputs.intervals[1] = Minute(1, 1, 1);
  c.inputs.setup.NGPS = 3;
  c.inputs.setup.NSI = 2;
  c.inputs.setup.SITTS = 30;
  c.inputs.setup.SINTDM = 5;
  Channels(c, "Temp.  Pos.", "Temp.", "Pos.");
  // Oldest layout: hours, secondary count, minutes, seconds in slot bytes 1..4, count in 5..6;
  // interval 2 GPS as primary with the special interval, stopping the GPS after a good fix; the
  // special interval in registers 166..171.
  const std::pair<std::size_t, uint8_t> registers[] = {{68, 2}, {69, 1}, {71, 2}, {73, 0x38}, {75, 1},
                                                       {76, 1}, {78, 1}, {169, 30}, {170, 5}};
  for (const auto& [r, value] : registers) c.settings[r] = value;
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// The same definition on recorder 700, whose receiver takes FPS-2 codes from the north-west
// (register 26 left 0) in sector 12 / 34 (registers 25..29), three equal codes a good fix (59,
// bit 1) and digital filter 5 (60).
Case GpsWithItsReceiverSettings() {
  Case c = GpsFixesAndSpecialIntervals();
  c.context.recorder.recorderName = "J0700";
  c.serialNumber = 700;
  PutSettingsRegisters(c, {{25, 1}, {27, 12}, {28, 34}, {29, 2}, {59, 0x02}, {60, 5}});
  return c;
}

// Model 9: interval 2 three pitch-and-roll values with both sensors at the third.
Case PitchAndRoll() {
  Case c = FamilyCase(9, 4, "X0009", 120, 1, kAlternateSteps);
  c.inputs.intervals[1] = Minute(2, 3, 3);
  Channels(c, "Temp.  P&R", "Temp.", "P&R");
  return c;
}

// Model 14 from firmware 5: normal with a burst of 5, then three tilt values with both at the third.
Case TiltBurst() {
  Case c = FamilyCase(14, 5, "K0014", 300, 1, kAlternateSteps);
  c.inputs.intervals[0].Settings.BurstIndex = 1;
  c.inputs.intervals[1] = Minute(2, 3, 3);
  c.inputs.intervals[1].Settings.BurstIndex = 1;
  Channels(c, "Temp.  Tilt", "Temp.", "Tilt");
  return c;
}

// Model 16 below firmware 5: two temperatures with both sensors at the second.
Case OldMagnetic() {
  Case c = FamilyCase(16, 3, "K0016", 200, 1, kAlternateSteps);
  c.context.recorder.oldFwType16 = true;
  c.inputs.intervals[1] = Minute(1, 2, 2);
  Channels(c, "Temp.  Magn.", "Temp.", "Magn.");
  return c;
}

// Model 10: two compass values with both sensors at the second.
Case CompassValues() {
  Case c = FamilyCase(10, 5, "K0010", 100, 1, kAlternateSteps);
  c.inputs.intervals[1] = Minute(2, 2, 2);
  // Oldest layout: hours, secondary count, minutes, seconds in slot bytes 1..4, count in 5..6;
  // interval 2 compass as primary (options bits 3 and 4).
  c.settings[69] = 1;
  c.settings[71] = 1;
  c.settings[73] = 0x18;
  c.settings[75] = 2;
  c.settings[76] = 1;
  c.settings[78] = 2;
  Sequence(c.settings, kAlternateSteps);
  Channels(c, "Temp.  Comp.", "Temp.", "Comp.");
  return c;
}

// Model 29, steps 1 and 2: interval 1 of count 2, interval 2 with the blink.
Case Transmitter() {
  Case c = FamilyCase(29, 5, "M0029", 60, 10, {1, 2});
  c.inputs.intervals[0].N = 2;
  c.inputs.intervals[1].Settings.Blink = true;
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  return c;
}

// Model 32 at firmware 31, setting 6: normal with its ECG saved, then four activity values with a
// heart rate and ECG at every second.
Case HeartRateAndActivityFirstGeneration() {
  Case c = FamilyCase(32, 31, "N0032", 6000, 10, kAlternateSteps);
  c.inputs.intervals[0].Settings.SaveBuff = true;
  c.inputs.intervals[1] = Minute(1, 4, 2);
  c.inputs.intervals[1].Settings.SaveBuff = true;
  c.inputs.nmsCalcType = 6;
  Channels(c, "Temp.  Heart", "Temp.", "Heart");
  // Newest layout: interval 1 its ECG saved, interval 2 activity as primary (mode byte 52) with its
  // ECG saved, secondary count 2, count 4; 298 Hz in 141..142.
  PutSettingsRegisters(c, {{66, 0x10}, {67, 1}, {71, 1}, {73, 0x18}, {74, 1}, {76, 52}, {77, 2}, {78, 4},
                           {141, 0x2A}, {142, 0x01}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 34 at firmware 31, steps 1, 2, 3 repeated: normal; three temperatures with an activity
// value and the blink at the third; two activity values with a temperature at the second.
Case ActivityAndTemperature() {
  Case c = FamilyCase(34, 31, "P0034", 150, 10, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2});
  c.inputs.intervals[1] = Minute(1, 3, 3);
  c.inputs.intervals[1].Settings.Blink = true;
  c.inputs.intervals[2] = Minute(2, 2, 2);
  Channels(c, "Temp.  Act.", "Temp.", "Act.");
  // Newest layout: interval 2 temperature as primary (mode 1) with the blink bit, secondary count 3;
  // interval 3 activity as primary (mode 4), secondary count 2.
  PutSettingsRegisters(c, {{67, 1}, {71, 1}, {73, 0x88}, {74, 1}, {76, 1}, {77, 3}, {78, 3}, {80, 0x08}, {81, 1},
                           {83, 4}, {84, 2}, {85, 2}});
  Sequence(c.settings, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2});
  return c;
}

// Model 19 at firmware 30 (G2), setting 5, hourly, steps 1 and 2: a heart rate with a long ECG
// buffer saved, then four temperatures with a heart rate at every second.
Case SecondGenerationHeartRate() {
  Case c = FamilyCase(19, 30, "S0019", 20000, 10, {1, 2});
  c.context.recorder.type19Fw30 = true;
  for (TCalcInterval& t : c.inputs.intervals) t.Seconds = 3600, t.HmsSum = 60, t.Settings.SaveBuff = true;
  c.inputs.intervals[0].Settings.BigHrBufferOn = true;
  TCalcInterval& temperatures = c.inputs.intervals[1];
  temperatures = Minute(1, 4, 2);
  temperatures.Seconds = 3600;
  temperatures.HmsSum = 60;
  c.inputs.nmsCalcType = 5;
  Channels(c, "Temp.  Heart", "Temp.", "Heart");
  // Newest layout: interval 1 normal with its ECG saved in the long buffer (options 0x50),
  // interval 2 temperature as primary (0x08), 60 minutes each; the sampling word of setting 5
  // (201 Hz) in registers 201..202.
  const std::pair<std::size_t, uint8_t> registers[] = {{66, 0x50}, {67, 60}, {71, 1},  {73, 0x08},
                                                       {74, 60},   {77, 2},  {78, 4},  {201, 201}};
  for (const auto& [r, value] : registers) c.settings[r] = value;
  Sequence(c.settings, {1, 2});
  return c;
}

// Model 25 at firmware 1, setting 8: a heart rate sent by radio with its ECG saved, then three
// values with a heart rate at the third.
Case HeartRateOfTheFirstFirmware() {
  Case c = FamilyCase(25, 1, "V0025", 10000, 10, kAlternateSteps);
  c.inputs.intervals[0].Settings.SaveBuff = true;
  c.inputs.intervals[0].Settings.RF = true;
  c.inputs.intervals[1] = Minute(2, 3, 3);
  c.inputs.nmsCalcType = 8;
  Channels(c, "Temp.  Heart", "Temp.", "Heart");
  return c;
}

// Model 0 from firmware 22 in high resolution: two measurements and 2 bytes a pass; a write every third.
Case HighResolutionTemperature() {
  Case c = FamilyCase(0, 22, "T0022", 20, 3, kAlternateSteps);
  c.context.recorder.type0Fw22 = true;
  Channels(c, "Temp.");
  return c;
}

// Model 1, two intervals of 4.5-byte values: interval 2 of count 2; a write every tenth.
Case TwoIntervalsWithTheInnerTemperature() {
  Case c = FamilyCase(1, 3, "P0001", 60, 10, kAlternateSteps);
  c.inputs.intervals[1].N = 2;
  Channels(c, "Temp.  Depth  T.In");
  return c;
}

// Model 3 from firmware 30 as its temperature variant (sensor mode 1): the 16-bit mode.
Case SixteenBitTemperature() {
  Case c = FamilyCase(3, 30, "U0030", 40, 10, kAlternateSteps);
  c.context.recorder.type3Fw30Mode1 = true;
  SubType(c, "QBX Wisk-T", 1, 3);
  Channels(c, "Temp.");
  // Newest layout: 16-bit minutes in slot bytes 1..2, count in 5..6.
  PutSettingsRegisters(c, {{67, 1}, {71, 1}, {74, 1}, {78, 3}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 4 from firmware 14: normal with a burst of 10, then three temperatures stored in pairs.
Case UlvoBurst() {
  Case c = FamilyCase(4, 14, "C0004", 200, 10, kAlternateSteps);
  c.inputs.intervals[0].Settings.BurstIndex = 1;
  c.inputs.intervals[1] = Minute(1, 3);
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  return c;
}

// Model 13 from firmware 10 (its charges 0.023): two depths with both at the second.
Case TiskDepths() {
  Case c = FamilyCase(13, 10, "N0013", 60, 10, kAlternateSteps);
  c.inputs.intervals[1] = Minute(2, 2, 2);
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  return c;
}

// Model 2 at firmware 21 in the pasteurisation edition: two pressures with both at the second.
Case PasteurisationPressures() {
  Case c = FamilyCase(2, 21, "M0002", 60, 10, kAlternateSteps);
  const TCalcRecorder fennick = CalcRecorderFor(2, 21, atFennick);
  c.context.recorder = fennick;
  c.context.recorder.notSelected = true;
  c.context.recorder.recorderName = "M0002";
  c.inputs.setup.BEL = c.inputs.setup.BEL_Ini = fennick.batteryLife;
  c.inputs.intervals[1] = Minute(2, 2, 2);
  Channels(c, "Temp.  Press.", "Temp.", "Press.");
  return c;
}

// Model 37 in water of 40 °C, steps 1 and 2: two temperatures with both at the second.
Case WarmWaterTemperatures() {
  Case c = FamilyCase(37, 5, "D0037", 60, 10, {1, 2});
  c.inputs.dremoTemperature = 40;
  c.inputs.intervals[1] = Minute(1, 2, 2);
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  return c;
}

// Model 3 below its 16-bit firmware as its temperature variant (sensor mode 1, `typeName`
// "QBX Wisk-T") or its pressure variant (sensor mode 2, "QBX Wisk-P"): one channel a
// measurement; interval 2 of count 2.
Case OneChannelVariant(int mode) {
  Case c = FamilyCase(3, 20, mode == 1 ? "U0020" : "U0021", 30, 10, kAlternateSteps);
  SubType(c, mode == 1 ? "QBX Wisk-T" : "QBX Wisk-P", mode, 2);
  Channels(c, mode == 1 ? "Temp." : "Depth");
  return c;
}

Case TemperatureOnlyVariant() { return OneChannelVariant(1); }
Case PressureOnlyVariant() { return OneChannelVariant(2); }

// Model 32 at firmware 20 as production mode offers it, setting 3, steps 1, 2, 3 repeated: two
// continuous recordings of 10 s; normal with its ECG saved and the blink; two activity values
// with a heart rate, its ECG and the blink at the second.
Case ContinuousHeartRateAndActivityWithBlinks() {
  Case c = FamilyCase(32, 20, "N0020", 12000, 10, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2});
  c.context.recorder.continuousSupported = true;
  c.inputs.intervals[0].N = 2;
  c.inputs.intervals[0].Settings.ContinuousMeasurement = true;
  c.inputs.intervals[1].Settings.SaveBuff = c.inputs.intervals[1].Settings.Blink = true;
  c.inputs.intervals[2] = Minute(1, 2, 2);
  c.inputs.intervals[2].Settings.SaveBuff = c.inputs.intervals[2].Settings.Blink = true;
  c.inputs.nmsCalcType = 3;
  c.inputs.continuousPeriod = 10;
  Channels(c, "Temp.  Heart", "Temp.", "Heart");
  return c;
}

// Model 38 at firmware 5, setting 4, fourteen steps alternating (its fixed layout): normal with its
// ECG saved, then temperature and heart rate of count 2 (G 2).
Case VessaHeartRateAndActivity() {
  Case c = FamilyCase(38, 5, "M0038", 3000, 10, kAlternateSteps);
  c.inputs.intervals[0].Settings.SaveBuff = true;
  c.inputs.intervals[1] = Minute(1, 2, 2);
  c.inputs.nmsCalcType = 4;
  Channels(c, "Temp.  Heart  Act.", "Temp.", "Heart", "Act.");
  // Newest layout: interval 1 its ECG saved (0x10) with a burst byte past the burst list (12);
  // interval 2 temperature and heart rate (mode 3) with burst byte 0x85; 150 Hz in 141..142.
  PutSettingsRegisters(c, {{66, 0x10}, {67, 1}, {71, 1}, {172, 12}, {73, 0x08}, {74, 1}, {76, 3}, {78, 2},
                           {173, 0x85}, {141, 150}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 38 in the fixed layout: three temperature-and-activity measurements with 30 samples
// saved, then a normal one with its ECG saved in the long buffer; setting 4.
Case VessaTemperatureAndActivity() {
  Case c = FamilyCase(38, 5, "M0039", 40000, 10, kAlternateSteps);
  c.inputs.intervals[0] = Minute(2, 3);
  c.inputs.intervals[0].Settings.BurstIndex = 4;
  c.inputs.intervals[0].Settings.SaveActBuffer = true;
  c.inputs.intervals[1].Settings.SaveBuff = true;
  c.inputs.intervals[1].Settings.BigHrBufferOn = true;
  c.inputs.nmsCalcType = 4;
  Channels(c, "Temp.  Heart  Act.", "Temp.", "Heart", "Act.");
  // Newest layout: interval 1 temperature and activity (0x08, mode 5) with burst byte 0x84, count
  // 3; interval 2 its ECG saved in the long buffer (0x50); 150 Hz in 141..142.
  PutSettingsRegisters(c, {{66, 0x08}, {67, 1}, {69, 5}, {71, 3}, {172, 0x84}, {73, 0x50}, {74, 1}, {78, 1},
                           {141, 150}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 40 at firmware 5, every ten minutes, interval 1 only: normal with 600 activity samples
// saved (burst 9).
Case ActivityWithLongBursts() {
  Case c = FamilyCase(40, 5, "K0401", 720000, 1000, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  for (TCalcInterval& t : c.inputs.intervals) t.Seconds = 600, t.HmsSum = 10;
  c.inputs.intervals[0].Settings.BurstIndex = 9;
  c.inputs.intervals[0].Settings.SaveActBuffer = true;
  Channels(c, "Temp.  Act.", "Temp.", "Act.");
  return c;
}

// Model 6 with four special intervals of 30 s and 5 values but two fixes: a position with a
// sensor value at every step.
Case GpsWithMoreSpecialIntervalsThanFixes() {
  Case c = FamilyCase(6, 15, "J0007", 300, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  c.inputs.intervals[0] = Minute(1, 1, 1);
  c.inputs.setup.NGPS = 2;
  c.inputs.setup.NSI = 4;
  c.inputs.setup.SITTS = 30;
  c.inputs.setup.SINTDM = 5;
  Channels(c, "Temp.  Pos.", "Temp.", "Pos.");
  return c;
}

// The satellite tag popping up after 30 days, with more packages made than its battery can send.
Case SatelliteTagPoppingUpLate() {
  Case c = SatelliteTag();
  c.context.recorder.recorderName = "Z0790";
  c.inputs.calcMemorySize = 400000;
  c.inputs.calcDays = 30;
  return c;
}

// Model 12 below its bursts, fourteen steps alternating: interval 2 four depths with both
// sensors at every second; the start erased 3 pages and 12 sectors.
Case VessaFWithErasedPages() {
  Case c = FamilyCase(12, 14, "B0012", 200, 85, kAlternateSteps);
  c.inputs.intervals[1] = Minute(2, 4, 2);
  Channels(c, "Temp.  Depth", "Temp.", "Depth");
  c.erasePages = 3;
  c.eraseSectors = 12;
  // Oldest layout: interval 2 depth as primary (options bits 3 and 4), secondary count 2.
  PutSettingsRegisters(c, {{69, 1}, {71, 1}, {73, 0x18}, {75, 2}, {76, 1}, {78, 4}});
  Sequence(c.settings, kAlternateSteps);
  return c;
}

// Model 39, steps 1..3: bursts of 5, 20 and 100, the two larger stored in M2 with C4 and C5.
Case CompassTiltLongBursts() {
  Case c = FamilyCase(39, 5, "H0391", 3000, 0, {1, 2, 3});
  c.inputs.intervals[0].Settings.BurstIndex = 1;
  c.inputs.intervals[1].Settings.BurstIndex = 3;
  c.inputs.intervals[2].Settings.BurstIndex = 5;
  Channels(c, "Temp.  Depth");
  return c;
}

// Model 21 without its sub-type, steps 1 and 2: interval 2 of count 3, every value of the
// primary size.
Case TarvikWithoutItsSubType() {
  Case c = FamilyCase(21, 5, "D0022", 400, 1, {1, 2});
  c.inputs.intervals[1].N = 3;
  Channels(c, "Temp.  Depth");
  return c;
}

// Model 25 at firmware 1, setting 8, blinking on the heart rate: a heart rate sent by radio, then
// three values with a heart rate and its ECG at the third.
Case HeartRateWithTheBlink() {
  Case c = FamilyCase(25, 1, "V0026", 10000, 10, kAlternateSteps);
  c.inputs.intervals[0].Settings.RF = true;
  c.inputs.intervals[0].Settings.Blink = true;
  c.inputs.intervals[1] = Minute(2, 3, 3);
  c.inputs.intervals[1].Settings.SaveBuff = true;
  c.inputs.intervals[1].Settings.Blink = true;
  c.inputs.nmsCalcType = 8;
  Channels(c, "Temp.  Heart", "Temp.", "Heart");
  return c;
}

// Model 34, steps 1 and 2: normal with the blink, then two activity values with a temperature and
// the blink at the second; memory for some thousand blinks.
Case ActivityWithTheBlink() {
  Case c = FamilyCase(34, 31, "P0035", 30000, 10, {1, 2});
  c.inputs.intervals[0].Settings.Blink = true;
  c.inputs.intervals[1] = Minute(2, 2, 2);
  c.inputs.intervals[1].Settings.Blink = true;
  Channels(c, "Temp.  Act.", "Temp.", "Act.");
  return c;
}

void PutFloat(RegisterImage& image, std::size_t r, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) image[r + i] = uint8_t(bits >> (8 * i));
}

// The image after the start: the start the sequence wrote and, unless `withTag` is false, the
// satellite tag's registers (which other recorders use otherwise).
RegisterImage SummaryImage(const RegisterImage& settings = RegisterImage(400), bool withTag = true) {
  RegisterImage image = settings;
  const uint8_t start[] = {1, 1, 24, 0, 0, 12};  // day, month, year, second, minute, hour
  for (int i = 0; i < 6; ++i) image[18 + i] = start[i];
  if (!withTag) return image;
  const uint16_t limits[] = {1000, 3000, 20, 100, 20, 14400};
  for (int i = 0; i < 6; ++i) image.setWordAt(175 + 2 * i, limits[i]);
  PutFloat(image, 187, 63.5f);
  PutFloat(image, 191, -21.25f);
  image[195] = 'A';
  image[196] = '1';
  const int16_t first[] = {2024, 1, 2, 3, 4, 5}, second[] = {2023, 12, 31, 23, 59, 58};
  for (int i = 0; i < 6; ++i) {
    image.setWordAt(197 + 2 * i, uint16_t(first[i]));
    image.setWordAt(235 + 2 * i, uint16_t(second[i]));
  }
  const float reals1[] = {1.5f, 98.7f, -0.25f, 0.0f, 1234.5f, 0.001f};
  for (int i = 0; i < 6; ++i) {
    PutFloat(image, 209 + 4 * i, reals1[i]);
    PutFloat(image, 247 + 4 * i, float(i + 2));
  }
  image[285] = 0xE8;
  image[286] = 0x03;
  image[291] = 1;
  image[292] = 2;
  image[293] = 3;
  image[317] = 2;
  image[318] = 7;
  return image;
}

std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < text.size();) {
    const auto at = text.find(end, from);
    lines.push_back(text.substr(from, at - from));
    from = at == std::string::npos ? text.size() : at + end.size();
  }
  return lines;
}

// The runs of lines report_settings_lines.py beside the test data works out for a golden.
std::vector<std::vector<std::string>> WorkedRuns(const std::string& golden) {
  std::vector<std::vector<std::string>> runs;
  bool mine = false;
  for (const std::string& line :
       SplitLines(ReadBytes(fs::path(VELMORA_TEST_DATA) / "setup" / "report_settings_lines.txt"), "\n")) {
    if (line.starts_with('[') && line.ends_with(']')) {
      mine = line == "[" + golden + "]";
      if (mine) runs.emplace_back();
    } else if (mine) {
      runs.back().push_back(line);
    }
  }
  return runs;
}

// Each worked-out run stands, line after line, in the written report.
void ExpectWorkedRuns(const std::string& written, const std::string& golden) {
  const std::vector<std::string> lines = SplitLines(written, "\r\n");
  const auto runs = WorkedRuns(golden);
  ASSERT_FALSE(runs.empty()) << "no worked-out lines for " << golden;
  for (const auto& run : runs) {
    EXPECT_NE(std::search(lines.begin(), lines.end(), run.begin(), run.end()), lines.end())
        << golden << " lacks the worked-out run beginning " << run.at(1);
  }
}

class CalcReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    folder_ = fs::temp_directory_path() / ("velmora_reports_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    boxes_ = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(boxes_);
  }
  void TearDown() override {
    gMeasurementDefinition.gNmsCalcType = TMeasurementDefinition{}.gNmsCalcType;
    fs::remove_all(folder_);
    SetMessageBoxService(nullptr);
    ProgramSession().gCurrentLogger.reset();
  }

  // The settings section describes the current recorder, and the heart filter of the
  // definition's heart-rate setting (no correction filter chosen).
  static void Use(const Case& c) {
    gMeasurementDefinition.gNmsCalcType = c.inputs.nmsCalcType;
    ProgramSession().gHeartFilters.gHeartFilterChosen = 0;
    RArrayOfLoggerType all;
    for (int t = 0; t < int(kLoggerTypeCount); ++t) all.push_back(TLoggerType(t));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    ProgramSession().gCurrentLogger->SetTypeNr(TLoggerType(c.context.recorder.type));
    ProgramSession().gCurrentLogger->SetRecVersion(c.context.recorder.recVersion);
    ProgramSession().gCurrentLogger->SetSubTypeActive(c.context.recorder.subTypeActive);
  }

  void ExpectNms(const Case& c, const std::string& golden) {
    Use(c);
    const TNmsReport report =
        WriteNmsCalcReport(c.context, c.inputs, folder_.string(), c.settings, {}, ProgramSession());
    ASSERT_FALSE(report.error) << *report.error;
    EXPECT_EQ(ReadBytes(report.fileName), Golden(golden, report.fileName));
    ExpectWorkedRuns(ReadBytes(report.fileName), golden);
  }

  // The report from the estimate's title on: the golden holds only that part.
  void ExpectNmsEstimate(const Case& c, const std::string& golden) {
    Use(c);
    const TNmsReport report =
        WriteNmsCalcReport(c.context, c.inputs, folder_.string(), c.settings, {}, ProgramSession());
    ASSERT_FALSE(report.error) << *report.error;
    const std::string written = ReadBytes(report.fileName);
    const auto from = written.find("\tEstimated time duration and battery usage for NMS\r\n");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(written.substr(from), Golden(golden, report.fileName));
    ExpectWorkedRuns(written, golden);  // the recorder lines
  }

  // The summary of the case's setup as simulated in `sim`, for sequence 5.
  static TSetupSummaryInputs SummaryInputs(const Case& c, const TNmsSimulation& sim, bool multiple) {
    TSetupSummaryInputs in;
    in.intervals = c.inputs.intervals;
    in.sequence = c.inputs.sequence;
    in.setup = c.inputs.setup;
    in.setup.TotMEM = sim.totMem;
    in.setup.BEL = sim.bel;  // as the report leaves the calculator inputs
    in.nms = &sim;
    in.recVersionText = std::to_string(c.context.recorder.recVersion);
    in.baudRate = c.context.recorder.type == 3 ? 4800 : 38400;
    in.newSequenceNumber = 5;
    in.multiInterval = multiple;
    in.intervalText = "00:01:00";
    in.erasePages = c.erasePages;
    in.eraseSectors = c.eraseSectors;
    in.serialNumber = c.serialNumber;
    return in;
  }

  // As a start does: the .NMS report first, whose run the summary reads.
  void ExpectRdt(const Case& c, const std::string& golden, bool multiple) {
    Use(c);
    ASSERT_FALSE(WriteNmsCalcReport(c.context, c.inputs, folder_.string(), c.settings, {}, ProgramSession()).error);
    ASSERT_TRUE(NmsCalcResult().has_value());
    const TNmsSimulation sim = *NmsCalcResult();
    TSetupSummaryInputs in = SummaryInputs(c, sim, multiple);
    in.groupLines = [&c](TextLines& out) { out.insert(out.end(), c.group.begin(), c.group.end()); };
    const RegisterImage image = SummaryImage(c.settings, c.context.recorder.type == 28);
    const RegisterImage before = image;
    const std::string file = (folder_ / "recorder.RDT").string();
    ASSERT_TRUE(WriteSetupSummaryFile(file, c.context, in, image));
    EXPECT_EQ(ReadBytes(file), Golden(golden, file));
    ExpectWorkedRuns(ReadBytes(file), golden);
    EXPECT_EQ(image, before);
  }

  fs::path folder_;
  std::shared_ptr<HeadlessMessageBox> boxes_;
};

// Which part of which file a row compares with its golden.
enum class CalcReportPart { kWholeNms, kNmsEstimate, kSummary, kMultipleIntervalSummary };

struct CalcReportRow {
  const char* name;  // the test's name
  Case (*make)();
  const char* golden;
  CalcReportPart part;
};

const CalcReportRow kCalcReportRows[] = {
    {"NmsOfASingleIntervalTemperatureRecorder", SingleIntervalTemperature, "nms_model0_single_interval.NMS",
     CalcReportPart::kWholeNms},
    {"NmsOfAMultipleIntervalDepthRecorder", MultipleIntervalDepth, "nms_model3_multiple_intervals.NMS",
     CalcReportPart::kWholeNms},
    {"NmsOfTheSatelliteTag", SatelliteTag, "nms_model28_satellite_tag.NMS", CalcReportPart::kWholeNms},
    {"SummaryOfASingleIntervalTemperatureRecorder", SingleIntervalTemperature, "rdt_model0_single_interval.RDT",
     CalcReportPart::kSummary},
    {"SummaryOfAMultipleIntervalDepthRecorder", MultipleIntervalDepth, "rdt_model3_multiple_intervals.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    // The second orbit name holds two zero bytes: shown as "NA", kept in the image.
    {"SummaryOfTheSatelliteTagLeavesItsImageAlone", SatelliteTag, "rdt_model28_satellite_tag.RDT",
     CalcReportPart::kSummary},
    {"NmsOfARecorderWhoseBatteryRunsOutAfterItsExperimentPeriod", DailyDepthUntilTheBatteryRunsOut,
     "nms_model3_battery_runs_out.NMS", CalcReportPart::kWholeNms},
    {"SummaryOfARecorderWhoseBatteryRunsOut", DailyDepthUntilTheBatteryRunsOut, "rdt_model3_battery_runs_out.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfTheSatelliteTagPoppingUpWithPackagesToSpare", SatelliteTagPoppingUp, "nms_model28_tag_pops_up.NMS",
     CalcReportPart::kWholeNms},
    {"NmsOfAHeartRateRecorderSendingByRadioAfterItsMemoryIsFull", HeartRateSentByRadio,
     "nms_model22_heart_rate_rf.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAHeartRateRecorderSendingAcousticallyWithEmptySteps", HeartRateSentAcoustically,
     "nms_model44_heart_rate_acoustic.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAContinuousHeartRateRecorderWhosePeriodEndsAtTheStart", ContinuousHeartRate,
     "nms_model33_continuous_heart_rate.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAHeartRateAndActivityRecorderWithEmptySteps", HeartRateWithActivity,
     "nms_model41_heart_rate_activity.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfATemperatureRecorderSendingByRadioAfterItsMemoryIsFull", TemperatureSentByRadio,
     "nms_model23_radio_temperature.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAnActivityRecorderSavingItsSamples", ActivityWithSavedSamples, "nms_model40_activity.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfALogicRecorderSavingOnlyInWater", LogicOnDeckAndInWater, "nms_model7_logic.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfALoadCellRecorderTakingTwoAPass", LoadCell, "nms_model31_load_cell.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfALoadCellRecorder", LoadCell, "rdt_model31_load_cell.RDT", CalcReportPart::kSummary},
    {"NmsOfAConductivityVariant", ConductivityVariant, "nms_model5_conductivity.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATarvikConductivityVariantWithEmptySteps", TarvikConductivity, "nms_model21_tarvik_ctd.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATarvikRecorderWithBursts", TarvikBursts, "nms_model27_bursts.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfATarvikRecorderWithBursts", TarvikBursts, "rdt_model27_bursts.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfASmallTarvikRecorderWithBursts", SmallTarvikBursts, "nms_model42_bursts.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATiltRecorderWithTheNewerFirmware", NewTiltBursts, "nms_model35_new_tilt.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAnOldChargedTiltRecorderDefinedADayAhead", OldChargedTiltBursts, "nms_model35_old_charged.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfAnOldChargedTiltRecorderDefinedADayAhead", OldChargedTiltBursts, "rdt_model35_old_charged.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfACompassTiltRecorderWithABurst", CompassTiltBurst, "nms_model39_compass.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAGpsRecorderWithFixesAndSpecialIntervals", GpsFixesAndSpecialIntervals, "nms_model6_gps.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfAGpsRecorderWithFixesAndSpecialIntervals", GpsFixesAndSpecialIntervals, "rdt_model6_gps.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfATiltRecorderWithBursts", TiltBurst, "nms_model14_tilt_burst.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAMagneticRecorderOfTheOldFirmware", OldMagnetic, "nms_model16_old_magnetic.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfACompassRecorder", CompassValues, "nms_model10_compass.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfACompassRecorder", CompassValues, "rdt_model10_compass.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfATelemetryTransmitterWithEmptySteps", Transmitter, "nms_model29_transmitter.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAFirstGenerationHeartRateAndActivityRecorder", HeartRateAndActivityFirstGeneration,
     "nms_model32_heart_activity.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAnActivityAndTemperatureRecorder", ActivityAndTemperature, "nms_model34_activity.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfASecondGenerationHeartRateRecorder", SecondGenerationHeartRate, "nms_model19_g2.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfASecondGenerationHeartRateRecorder", SecondGenerationHeartRate, "rdt_model19_g2.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfAHeartRateRecorderOfTheFirstFirmware", HeartRateOfTheFirstFirmware, "nms_model25_heart_rate.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATemperatureRecorderInHighResolution", HighResolutionTemperature, "nms_model0_high_resolution.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATemperatureVariantInSixteenBitMode", SixteenBitTemperature, "nms_model3_sixteen_bit.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfARecorderWithABurstOfTen", UlvoBurst, "nms_model4_burst.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfATiskWithTheLowerCharges", TiskDepths, "nms_model13_tisk.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAPasteurisationRecorder", PasteurisationPressures, "nms_model2_pasteurisation.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfARecorderInWarmWater", WarmWaterTemperatures, "nms_model37_warm_water.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfAHeartRateRecorderSendingByRadioInAGroup", HeartRateSentByRadio, "rdt_model22_heart_rate_rf.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfATemperatureRecorderSendingByRadioInNoGroup", TemperatureSentByRadio,
     "rdt_model23_radio_temperature.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAFirstGenerationHeartRateAndActivityRecorder", HeartRateAndActivityFirstGeneration,
     "rdt_model32_heart_activity.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAnActivityAndTemperatureRecorder", ActivityAndTemperature, "rdt_model34_activity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAnActivityRecorderWithItsAccColumns", ActivityWithSavedSamples, "rdt_model40_activity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAHeartRateAndActivityRecorderWithItsAccColumns", HeartRateWithActivity,
     "rdt_model41_heart_rate_activity.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAnAcousticHeartRateRecorderWithItsTransmitLines", HeartRateSentAcoustically,
     "rdt_model44_heart_rate_acoustic.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfATemperatureOnlyVariantBelowTheSixteenBitFirmware", TemperatureOnlyVariant,
     "nms_model3_temperature_only.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfARecorderMeasuringADayAfterItsDefinition", TarvikBurstsStartingADayLater,
     "nms_model27_delayed_start.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryTellsTheDelayFromTheStartFromThePcToTheMeasurementStart", TarvikBurstsStartingADayLater,
     "rdt_model27_delayed_start.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfAHeartRateAndActivityRecorderInItsFixedLayout", VessaHeartRateAndActivity,
     "nms_model38_fixed_layout.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfAHeartRateAndActivityRecorderInItsFixedLayout", VessaHeartRateAndActivity,
     "rdt_model38_fixed_layout.RDT", CalcReportPart::kMultipleIntervalSummary},
    // The cycle table of the summary has the heading of the report that came before it.
    {"SummaryOfAConductivityVariant", ConductivityVariant, "rdt_model5_conductivity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfATemperatureVariantInSixteenBitMode", SixteenBitTemperature, "rdt_model3_sixteen_bit.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfAnActivityRecorderSavingSixHundredSamples", ActivityWithLongBursts, "nms_model40_long_bursts.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAPressureOnlyVariant", PressureOnlyVariant, "nms_model3_pressure_only.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAHeartRateAndActivityRecorderRecordingContinuouslyWithBlinks", ContinuousHeartRateAndActivityWithBlinks,
     "nms_model32_continuous_blink.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAGpsRecorderWithMoreSpecialIntervalsThanFixes", GpsWithMoreSpecialIntervalsThanFixes,
     "nms_model6_more_special_intervals.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfARadioTemperatureRecorderBlinkingOnTransmission", TemperatureSentByRadioWithTheBlink,
     "nms_model20_radio_blink.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfARadioTemperatureRecorderBlinkingOnTransmissionInAGroup", TemperatureSentByRadioWithTheBlink,
     "rdt_model20_radio_blink.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfAnActivityRecorderWithEmptySteps", ActivityWithEmptySteps, "nms_model36_activity.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfAnActivityRecorderWithEmptySteps", ActivityWithEmptySteps, "rdt_model36_activity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfASecondGenerationActivityRecorder", SecondGenerationActivity, "nms_model43_activity.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfASecondGenerationActivityRecorder", SecondGenerationActivity, "rdt_model43_activity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfALogicRecorderWithItsPressureLimit", LogicOnDeckAndInWater, "rdt_model7_logic.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfACompassTiltRecorderWithLongBursts", CompassTiltLongBursts, "nms_model39_tilt_bursts.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATarvikRecorderWithoutItsSubType", TarvikWithoutItsSubType, "nms_model21_tarvik_td.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAHeartRateRecorderBlinkingOnTheHeartRate", HeartRateWithTheBlink, "nms_model25_heart_rate_blink.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAnActivityRecorderBlinkingOnItsRecords", ActivityWithTheBlink, "nms_model34_activity_blink.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAPitchAndRollLogicRecorderAlwaysInWater", PitchAndRollLogicAlwaysInWater,
     "nms_model11_logic_in_water.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAHeartRateAndActivityRecorderMeasuringTemperatureAndActivity", VessaTemperatureAndActivity,
     "nms_model38_temperature_and_activity.NMS", CalcReportPart::kNmsEstimate},
    {"SummaryOfAHeartRateAndActivityRecorderMeasuringTemperatureAndActivity", VessaTemperatureAndActivity,
     "rdt_model38_temperature_and_activity.RDT", CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfARecorderWithErasedPages", VessaFWithErasedPages, "nms_model12_erased_pages.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfARecorderWithErasedPagesAndSectors", VessaFWithErasedPages, "rdt_model12_erased_pages.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"SummaryOfAGpsRecorderWithItsReceiverSettings", GpsWithItsReceiverSettings, "rdt_model6_fps_sector.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfTheDremoBuildOfAHeartRateAndActivityRecorder", DremoHeartRateWithActivity, "nms_model41_dremo.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfAPitchAndRollRecorder", PitchAndRoll, "nms_model9_pitch_roll.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfAConductivityRecorderWithAllItsSensors", ConductivityWithAllSensors, "nms_model5_all_sensors.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfTheSatelliteTagPoppingUpWithMorePackagesThanItCanSend", SatelliteTagPoppingUpLate,
     "nms_model28_tag_pops_up_late.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfARadioTemperatureRecorderWhoseBatteryRunsOut", TemperatureSentByRadioUntilTheBatteryRunsOut,
     "nms_model23_battery_runs_out.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfARadioTemperatureRecorderWhoseBatteryAndMemoryEndTogether",
     TemperatureSentByRadioUntilBatteryAndMemoryEndTogether, "nms_model23_empty_and_full.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfARadioTemperatureRecorderWhoseBatteryAndMemoryEndTogether",
     TemperatureSentByRadioUntilBatteryAndMemoryEndTogether, "rdt_model23_empty_and_full.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsInTheShortPresentation", SingleIntervalTemperatureInShort, "nms_model0_short_presentation.NMS",
     CalcReportPart::kWholeNms},
    {"SummaryInTheShortPresentation", SingleIntervalTemperatureInShort, "rdt_model0_short_presentation.RDT",
     CalcReportPart::kSummary},
    {"NmsOfALogicRecorderAlwaysOnDeck", LogicAlwaysOnDeck, "nms_model7_always_on_deck.NMS",
     CalcReportPart::kNmsEstimate},
    {"NmsOfATwoIntervalRecorderWithTheInnerTemperature", TwoIntervalsWithTheInnerTemperature,
     "nms_model1_two_intervals.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfARecorderHoldingHalfAValueMore", SmallTarvikBurstsWithAnOddMemory, "nms_model42_odd_memory.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfARecorderHoldingHalfAValueMore", SmallTarvikBurstsWithAnOddMemory, "rdt_model42_odd_memory.RDT",
     CalcReportPart::kMultipleIntervalSummary},
    {"NmsOfAnAcousticHeartRateRecorderWithItsTransmissionOff", HeartRateWithTheAcousticTransmissionOff,
     "nms_model44_acoustic_off.NMS", CalcReportPart::kNmsEstimate},
    {"NmsOfALogicRecorderWithTheSalinitySwitch", LogicWithTheSalinitySwitch, "nms_model8_logic_salinity.NMS",
     CalcReportPart::kNmsEstimate},
    {"SummaryOfALogicRecorderWithTheSalinitySwitch", LogicWithTheSalinitySwitch, "rdt_model8_logic_salinity.RDT",
     CalcReportPart::kMultipleIntervalSummary},
};

void PrintTo(const CalcReportRow& row, std::ostream* os) { *os << row.golden; }

class CalcReportsTableTest : public CalcReportsTest, public ::testing::WithParamInterface<CalcReportRow> {};

TEST_P(CalcReportsTableTest, MatchesItsGolden) {
  const CalcReportRow& row = GetParam();
  switch (row.part) {
    case CalcReportPart::kWholeNms:
      ExpectNms(row.make(), row.golden);
      break;
    case CalcReportPart::kNmsEstimate:
      ExpectNmsEstimate(row.make(), row.golden);
      break;
    case CalcReportPart::kSummary:
    case CalcReportPart::kMultipleIntervalSummary:
      ExpectRdt(row.make(), row.golden, row.part == CalcReportPart::kMultipleIntervalSummary);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Goldens, CalcReportsTableTest, ::testing::ValuesIn(kCalcReportRows),
                         [](const ::testing::TestParamInfo<CalcReportRow>& info) { return info.param.name; });

TEST_F(CalcReportsTest, NmsEncodesACopyOfTheSettingsImage) {
  const Case c = SingleIntervalTemperature();
  Use(c);
  RegisterImage settings = c.settings;
  const RegisterImage before = settings;
  // The report shows the encoded seconds of interval 1.
  const TNmsReport report = WriteNmsCalcReport(
      c.context, c.inputs, folder_.string(), settings, [](RegisterImage& image) { image[70] = 42; }, ProgramSession());
  ASSERT_FALSE(report.error);
  EXPECT_NE(ReadBytes(report.fileName).find("\t1. interval period   :     00:01:42  x      1\r\n"), std::string::npos);
  EXPECT_EQ(settings, before);
}

TEST_F(CalcReportsTest, NmsThatCannotBeReplacedComputesNothing) {
  const Case c = SingleIntervalTemperature();
  Use(c);
  const RegisterImage settings = c.settings;
  ASSERT_FALSE(WriteNmsCalcReport(c.context, c.inputs, folder_.string(), settings, {}, ProgramSession()).error);
  ASSERT_TRUE(NmsCalcResult().has_value());
  // A folder in the report's place cannot be removed.
  const fs::path blocked = folder_ / "TarvikT.NMS";
  fs::remove(blocked);
  fs::create_directories(blocked / "inside");
  const TNmsReport report = WriteNmsCalcReport(c.context, c.inputs, folder_.string(), settings, {}, ProgramSession());
  ASSERT_TRUE(report.error);
  EXPECT_FALSE(report.simulation);
  EXPECT_FALSE(NmsCalcResult().has_value());  // no earlier figures for the summary
  const auto boxes = boxes_->Presented();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File handle error");
  EXPECT_EQ(boxes[0].text, blocked.string() + " is beeing used (by another program)\rTerminating Calculation");
}

TEST_F(CalcReportsTest, SummaryStartDateRepairsAndReports) {
  const Case c = SingleIntervalTemperature();
  Use(c);
  TSetupSummaryInputs in;
  RegisterImage image = SummaryImage();
  image[18] = 30;  // 30 February 2023 becomes the 28th without a box
  image[19] = 2;
  image[20] = 23;
  TextLines lines = SetupSummaryText(c.context, in, image, "x.RDT");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tRecorder started from PC    : 2023-02-28 12:00:00"), lines.end());
  EXPECT_TRUE(boxes_->Presented().empty());
  image[18] = 29;  // 29 February 2023 cannot be built
  lines = SetupSummaryText(c.context, in, image, "x.RDT");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tRecorder started from PC    : 2000-01-01 12:00:00"), lines.end());
  ASSERT_EQ(boxes_->Presented().size(), 1u);
  EXPECT_EQ(boxes_->Presented()[0].caption, "DateTime error");
}

// Registers 18..23 (day, month, year, second, minute, hour) as the summary shows them: a month or
// day out of range becomes 1, the 30th or 31st of February the 28th, an hour, minute or second out
// of range 0; a date that still cannot be built is reported and replaced by 1 January 2000.
struct StartRegistersRow {
  std::array<uint8_t, 6> registers;
  const char* shown;
  bool reported;
};

const StartRegistersRow kStartRegistersRows[] = {
    {{0, 13, 24, 59, 59, 23}, "2024-01-01 23:59:59", false},
    {{32, 0, 24, 60, 60, 24}, "2024-01-01 00:00:00", false},
    {{31, 2, 24, 5, 6, 7}, "2024-02-28 07:06:05", false},
    {{31, 4, 23, 0, 0, 12}, "2000-01-01 12:00:00", true},
};

TEST_F(CalcReportsTest, SummaryStartRepairsEachPart) {
  const Case c = SingleIntervalTemperature();
  Use(c);
  TSetupSummaryInputs in;
  for (const StartRegistersRow& row : kStartRegistersRows) {
    SCOPED_TRACE(row.shown);
    RegisterImage image = SummaryImage();
    for (std::size_t i = 0; i < row.registers.size(); ++i) image[18 + i] = row.registers[i];
    const std::size_t before = boxes_->Presented().size();
    const TextLines lines = SetupSummaryText(c.context, in, image, "x.RDT");
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("\tRecorder started from PC    : ") + row.shown),
              lines.end());
    EXPECT_EQ(boxes_->Presented().size(), before + (row.reported ? 1 : 0));
  }
}

// The satellite tag's summary tells of the replaced temperature only in production mode and only
// for register 1 holding 8, between its limits and its location.
TEST_F(CalcReportsTest, SatelliteTagSummaryTellsOfTheReplacedTemperature) {
  const Case c = SatelliteTag();
  Use(c);
  struct Row {
    bool productionMode;
    uint8_t register1;
    bool told;
  };
  for (const Row row : {Row{true, 8, true}, Row{false, 8, false}, Row{true, 7, false}}) {
    SCOPED_TRACE(std::to_string(row.productionMode) + " " + std::to_string(row.register1));
    TSetupSummaryInputs in;
    in.productionMode = row.productionMode;
    RegisterImage image = SummaryImage(c.settings);
    image[1] = row.register1;
    const TextLines lines = SetupSummaryText(c.context, in, image, "x.RDT");
    const auto limit = std::find(lines.begin(), lines.end(), "\tSurface depth time limit: 14400");
    ASSERT_NE(limit, lines.end());
    const auto told = std::find(lines.begin(), lines.end(), "\tReg[1]=8 => Tout replaced by Ti");
    if (!row.told) {
      EXPECT_EQ(told, lines.end());
      EXPECT_EQ(*(limit + 2), "\tLogger location:");
      continue;
    }
    ASSERT_EQ(told, limit + 2);
    EXPECT_EQ(*(limit + 1), "");
    EXPECT_EQ(*(told + 2), "\tLogger location:");
  }
}

TEST_F(CalcReportsTest, GpsHemispheresAsTheDefinitionStoresThem) {
  Case c = MakeCase(6, 15, "G0700", 100);
  Use(c);
  TSetupSummaryInputs in;
  in.serialNumber = 700;
  RegisterImage image = SummaryImage();
  image[29] = 1;
  image[25] = 1;  // north
  image[26] = 1;  // east
  TextLines lines = SetupSummaryText(c.context, in, image, "x.RDT");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tLatitude hemisphere : N"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tLongitude hemisphere: E"), lines.end());
  image[26] = 0;
  lines = SetupSummaryText(c.context, in, image, "x.RDT");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tLongitude hemisphere: W"), lines.end());
}

// The .MDT is the same text as the .RDT; only writing it warns of a battery
// below 20 % (unless freshly recharged) or, failing that, of a recorder five
// years old or more.
TEST_F(CalcReportsTest, MdtIsTheSummaryWithTheBatteryWarnings) {
  const Case c = MultipleIntervalDepth();
  Use(c);
  const TNmsSimulation sim = SimulateNms(c.context.recorder, c.inputs);
  TSetupSummaryInputs in = SummaryInputs(c, sim, true);
  const RegisterImage image = SummaryImage(c.settings);
  const std::string rdt = (folder_ / "recorder.RDT").string(), mdt = (folder_ / "sequence.mdt").string();

  in.recorderAgeDays = 1826;
  ASSERT_TRUE(WriteSetupSummaryFile(rdt, c.context, in, image));
  EXPECT_TRUE(boxes_->Presented().empty()) << "no warning with the .RDT";
  ASSERT_TRUE(WriteSetupSummaryFile(mdt, c.context, in, image));
  std::string rdtText = ReadBytes(rdt), mdtText = ReadBytes(mdt);
  const auto nameLineEnd = [](const std::string& t) { return t.find("\r\n"); };
  EXPECT_EQ(rdtText.substr(nameLineEnd(rdtText)), mdtText.substr(nameLineEnd(mdtText)));
  ASSERT_EQ(boxes_->Presented().size(), 1u);
  EXPECT_EQ(boxes_->Presented()[0].caption, "Battery warning");
  EXPECT_EQ(boxes_->Presented()[0].text,
            "This logger is more than 5 years old and battery estimation has become unreliable");

  in.recorderAgeDays = 1825;
  ASSERT_TRUE(WriteSetupSummaryFile(mdt, c.context, in, image));
  EXPECT_EQ(boxes_->Presented().size(), 1u) << "younger than five years";

  in.recorderAgeDays = 4000;
  in.setup.BEL = c.context.recorder.batteryLife * 0.15;  // 15 % at the start: the age is not mentioned
  ASSERT_TRUE(WriteSetupSummaryFile(mdt, c.context, in, image));
  ASSERT_EQ(boxes_->Presented().size(), 2u);
  EXPECT_EQ(boxes_->Presented()[1].caption, "Low battery");
  EXPECT_EQ(boxes_->Presented()[1].text, "Warning the logger has  15.0% battery life left");
}

// Which warning writing the .MDT shows, by recorder: a freshly recharged battery is never low;
// the age warning skips the models 0, 21, 27, 35, 39 and 42 in this edition, covers them all in
// the Quorra edition and none in the others.
struct MdtWarningRow {
  int type;
  uint8_t firmware;
  TApplicationType edition;
  bool rechargeable, fullyCharged;
  double batteryShare;  // of the full battery at the measurement start
  const char* caption;  // the box shown, "" for none
};

const MdtWarningRow kMdtWarningRows[] = {
    {35, 23, atVelmora, true, true, 0.15, ""},
    {35, 23, atVelmora, true, false, 0.15, "Low battery"},
    {35, 23, atVelmora, false, true, 0.15, "Low battery"},
    {3, 15, atVelmora, false, true, 0.15, "Low battery"},
    {35, 23, atVelmora, true, true, 0.5, ""},
    {27, 15, atVelmora, false, false, 0.5, ""},
    {0, 10, atVelmora, false, false, 0.5, ""},
    {3, 15, atVelmora, false, false, 0.5, "Battery warning"},
    {0, 10, atQuorra, false, false, 0.5, "Battery warning"},
    {3, 15, atFennick, false, false, 0.5, ""},
};

TEST_F(CalcReportsTest, MdtWarningsByRecorder) {
  for (const MdtWarningRow& row : kMdtWarningRows) {
    SCOPED_TRACE(std::to_string(row.type) + " " + std::to_string(row.edition) + " " + std::to_string(row.batteryShare));
    Case c = MakeCase(row.type, row.firmware, "W0001", 1000);
    c.context.recorder = CalcRecorderFor(row.type, row.firmware, row.edition);
    c.context.recorder.notSelected = true;
    c.context.recorder.recorderName = "W0001";
    c.context.recorder.rechargeable = row.rechargeable;
    Use(c);
    const TNmsSimulation sim = SimulateNms(c.context.recorder, c.inputs);
    TSetupSummaryInputs in = SummaryInputs(c, sim, true);
    in.setup.BEL = int32_t(c.context.recorder.batteryLife * row.batteryShare);
    in.batteryFullyCharged = row.fullyCharged;
    in.recorderAgeDays = 2000;
    const std::size_t before = boxes_->Presented().size();
    ASSERT_TRUE(WriteSetupSummaryFile((folder_ / "sequence.MDT").string(), c.context, in, SummaryImage(c.settings)));
    const auto boxes = boxes_->Presented();
    if (*row.caption == '\0') {
      EXPECT_EQ(boxes.size(), before);
    } else {
      ASSERT_EQ(boxes.size(), before + 1);
      EXPECT_EQ(boxes.back().caption, row.caption);
    }
  }
}

// The report a setup dialog asks for: the program's definition and
// calculator inputs, written into the main window's NMS folder from a copy
// of the settings image.
TEST_F(CalcReportsTest, ProgramReportGoesToTheNmsFolder) {
  const Case c = MultipleIntervalDepth();
  Use(c);
  ProgramSession().gCurrentLogger->RecorderNotSelected = true;
  ProgramSession().gCurrentLogger->RecorderName = "U0456";
  SetProgramDefinitionFiles({folder_, folder_ / "Templets.INI"});
  // The case's definition: interval 1 one minute once, interval 2 one minute
  // twice with depth as secondary every second measurement, alternating.
  gMeasurementDefinition = TMeasurementDefinition{};
  TMeasurementDefinition& def = gMeasurementDefinition;
  def.NmsMultiInterval = true;
  def.NmsMeasITs[0] = TMeasIT{0, 1, 0, 1, 0, {}};
  def.NmsMeasITs[1] = TMeasIT{0, 1, 0, 2, 2, {}};
  def.NmsMeasPrim[1] = 2;
  for (std::size_t step = 1; step <= 14; ++step) def.NmsIntSeq[step] = uint8_t(step % 2 ? 1 : 2);
  def.NmsIntervals = c.inputs.intervals;
  def.NmsCalcIntSeq = c.inputs.sequence;
  ProgramSession().gCalcSetup = c.inputs.setup;
  AllocateRegisterImages(gTypeTable[3].MaxInd, gTypeTable[3].MaxRam, ProgramSession());
  ProgramSession().gSettingsImage.fill(0);
  const RegisterImage before = ProgramSession().gSettingsImage;

  ProgramSession().gCalcMemorySize = 12;  // the case's memory, no recorder selected
  const TNmsReport report = WriteProgramNmsCalcReport(kStart, folder_, ProgramSettings());
  ProgramSession().gCalcMemorySize = 87236;
  ASSERT_FALSE(report.error) << *report.error;
  // The program's report is the golden one but for the title and the
  // regional date format.
  std::string expected = Golden("nms_model3_multiple_intervals.NMS", report.fileName);
  const std::string title = "\t" + applicationTitle() + "\r\n";
  expected.replace(expected.find("\tVelmora test\r\n"), std::string("\tVelmora test\r\n").size(), title);
  const std::regex stamp(" *[0-9][^ \t]* [0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  EXPECT_EQ(std::regex_replace(ReadBytes(report.fileName), stamp, " T"), std::regex_replace(expected, stamp, " T"));
  EXPECT_EQ(fs::path(report.fileName), folder_ / (std::string(gTypeFileNames[3]) + ".NMS"));
  EXPECT_EQ(ReadBytes(report.fileName).rfind("\tFilename: " + report.fileName + "\r\n", 0), 0u);
  ASSERT_TRUE(NmsCalcResult());
  EXPECT_EQ(NmsCalcResult()->result.RowCount, report.simulation->result.RowCount);
  EXPECT_EQ(ProgramSession().gSettingsImage, before);

  // The summary after the start reads the same report and the program's state.
  ProgramSession().gRidImage[6] = 1, ProgramSession().gRidImage[7] = 1,
  ProgramSession().gRidImage[8] = 19;  // made 2019-01-01
  ProgramSession().gRecVersionText = "10";
  gMeasurementDefinition.gIntervalText = "00:01:00";
  TSetupSummaryInputs in = ProgramSummaryInputs(4800, 6, kStart);
  EXPECT_EQ(in.nms, &*NmsCalcResult());
  EXPECT_EQ(in.recorderAgeDays, 1826);
  EXPECT_EQ(in.crc16MinVersion, gTypeDataFormat[3]);
  EXPECT_EQ(in.capacityMinVersion, gCapacityMinVersion[3]);
  EXPECT_EQ(in.baudRate, 4800u);
  EXPECT_EQ(in.newSequenceNumber, 6);
  EXPECT_EQ(in.intervalText, "00:01:00");
  EXPECT_EQ(in.recVersionText, "10");
  ProgramSession().gRidImage[7] = 13;  // no date: no age rather than no summary
  EXPECT_EQ(ProgramSummaryInputs(4800, 6, kStart).recorderAgeDays, 0);
  ProgramSession().gRecVersionText.clear();

  SetProgramDefinitionFiles({});
  EXPECT_THROW(WriteProgramNmsCalcReport(kStart, folder_, ProgramSettings()), std::logic_error);
  ProgramSession().gCalcSetup = {};
  gMeasurementDefinition = TMeasurementDefinition{};
}

// The program's context: the current recorder, the program's choices and the
// satellite-tag record of the new definition.
TEST_F(CalcReportsTest, ProgramContextFromTheProgramState) {
  const Case tag = SatelliteTag();
  Use(tag);
  ProgramSession().gCurrentLogger->RecorderName = "Z0789";
  ProgramSession().gCurrentLogger->RecorderNotSelected = false;
  ProgramSession().gSatTagSetup = tag.context.satTagSetup;
  gMeasurementDefinition.NmsSatTagSettings.RunMode = 1;
  gMeasurementDefinition.NmsSatTagSettings.ReleaseTime = tag.context.satTagSetup.ReleaseTime;
  gMeasurementDefinition.NmsSatTagSettings.SaltWaterSwitch = true;
  ProgramSettings().calculator.NmsSimple = true;
  UserSettings settings;
  settings.datFormat.gDatDecimalPoint = 0;
  settings.calculator.NmsSimple = true;
  const TCalcReportContext c = ProgramReportContext(kStart, settings);
  EXPECT_EQ(c.recorder.type, 28);
  EXPECT_EQ(c.recorder.recorderName, "Z0789");
  EXPECT_FALSE(c.recorder.notSelected);
  EXPECT_TRUE(c.nmsSimple);
  EXPECT_EQ(c.decimalMode, 0);
  EXPECT_EQ(c.now, kStart);
  EXPECT_EQ(c.satTagSetup.BulkMeasurements, 72);
  EXPECT_EQ(c.satTagSetup.ReleaseTime, tag.context.satTagSetup.ReleaseTime);
  EXPECT_TRUE(c.satTagSetup.StartBySaltwater);
  EXPECT_EQ(c.satTagSetup.RunMode, 1);
  // The encoder's values of the definition win over a stale record.
  gMeasurementDefinition.NmsSatTagSettings.RunMode = 2;
  gMeasurementDefinition.NmsSatTagSettings.SaltWaterSwitch = false;
  const TCalcReportContext again = ProgramReportContext(kStart, settings);
  EXPECT_EQ(again.satTagSetup.RunMode, 2);
  EXPECT_FALSE(again.satTagSetup.StartBySaltwater);
  EXPECT_EQ(again.satTagSetup.BulkMeasurements, 72);
  gMeasurementDefinition = TMeasurementDefinition{};
  ProgramSettings().calculator.NmsSimple = false;
  ProgramSession().gSatTagSetup = {};
}

TEST(RealWidth5, TextFileRealFormat) {
  EXPECT_EQ(RealWidth5(1.5), " 1.5E+0000");
  EXPECT_EQ(RealWidth5(-0.25), "-2.5E-0001");
  EXPECT_EQ(RealWidth5(0), " 0.0E+0000");
  EXPECT_EQ(RealWidth5(9.96), " 1.0E+0001");
}

}  // namespace
}  // namespace velmora
