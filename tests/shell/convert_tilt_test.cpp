// The tilt and compass recorders converted by File > Reconvert Data against the simulated
// recorder, offscreen: the angles, the bursts and the magnetic files reach the files the user
// opens.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calibration/single_spike_correction.h"
#include "calibration/ui/magnetic_field_form.h"
#include "calibration/ui/reconversion_form.h"
#include "calibration/ui/single_spike_frame.h"
#include "calibration/ui/tilt_form.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/recorder_files.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/ui/dat_format_form.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ConvertTiltTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override {
    SingleSpikeSettings().DefaultValues();  // the settings of the program run
    TearDownWindow();
  }

  // Connects the recorder `r` and reconverts the raw values `raw` as an earlier retrieval left
  // them; the message boxes shown, if any.
  // With `sequence`, the sequence's register image an earlier retrieval left beside the raw
  // values (read when the recorder connects again).
  // With `recorder`, changes to the register image the simulated recorder holds.
  std::string Reconvert(const test::RecorderSetup& r, const std::vector<int>& raw,
                        const std::function<void(RegisterImage&)>& sequence = nullptr,
                        const std::function<void(RegisterImage&)>& recorder = nullptr) {
    std::string text;
    for (int value : raw) text += std::to_string(value) + "\r\n";
    return ReconvertText(r, text, sequence, recorder);
  }
  // As Reconvert, with the raw data file's text as it is.
  std::string ReconvertText(const test::RecorderSetup& r, const std::string& rawText,
                            const std::function<void(RegisterImage&)>& sequence = nullptr,
                            const std::function<void(RegisterImage&)>& recorder = nullptr) {
    RegisterImage rid = test::RidFor(r);
    if (recorder) recorder(rid);
    test::SealSettings(rid, r);
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam, 0);
    ConnectingMainWindow::StartRecorder(r, rid, ram);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    if (!ProgramSession().gConnected) return "not connected: " + ::testing::PrintToString(asked);
    fs::create_directories(SequenceFile(".DAD").parent_path());
    {
      std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
      dad << rawText;
    }
    if (sequence) {
      RegisterImage mid = rid;
      sequence(mid);
      if (!WriteRegisterFile(SequenceFile(".MID"), mid.registers())) return "no .MID written";
      window->action(MenuId::RecorderConnect)->trigger();
      if (!ProgramSession().gConnected) return "not connected again: " + ::testing::PrintToString(asked);
    }
    return ReconvertAgain();
  }

  // File > Reconvert Data on the current measurement; the message boxes shown, if any.
  std::string ReconvertAgain() {
    boxes->Presented().clear();
    window->action(MenuId::FileReconvertCurrent)->trigger();
    std::string said;
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    return said;
  }

  // Switches the single-spike correction on in the definition dialog the menu item `item` opens
  // (time in seconds, limit), and presses OK; what went wrong, if anything.
  std::string SwitchSpikesOn(MenuId item, const char* seconds, const char* limit) {
    std::string wrong = "the dialog did not show";
    test::WhenShown<QDialog>([&](QDialog& dialog) {
      auto* frame = dialog.findChild<TSingleSpikeFrame*>();
      QPushButton* ok = nullptr;
      for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "OK") ok = b;
      if (!frame || !frame->isVisibleTo(&dialog) || !ok) {
        wrong = "no single spike correction in " + dialog.windowTitle().toStdString();
        dialog.reject();
        return;
      }
      wrong = frame->ActiveChk->isChecked() ? "on before the user switched it on" : "";
      frame->ActiveChk->setChecked(true);
      frame->TimeTxt->setText(seconds);
      frame->UnitCbo->setCurrentIndex(0);  // sec
      frame->LimitTxt->setText(limit);
      ok->click();
    });
    window->action(item)->trigger();
    return wrong;
  }

  // One column of the data rows of `path` (0 is the first value after the date-time).
  static std::vector<std::string> Column(const fs::path& path, std::size_t column) {
    std::vector<std::string> values;
    for (const std::string& row : Values(path)) {
      std::vector<std::string> fields;
      std::stringstream in(row);
      for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
      values.push_back(column < fields.size() ? fields[column] : std::string());
    }
    return values;
  }

  static std::vector<std::string> HeaderLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] != '#') break;
      if (line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// A Tarvik tilt: the first full record (temperature, pressure, Y, X, Z, low bytes first) and a
// single axes-only record of slot code 4 without bursts: the second row has no temperature and
// pressure, and both have their tilt rows.
TEST_F(ConvertTiltTest, ATarvikTiltReconversionConvertsFullAndAxesOnlyRecords) {
  const test::RecorderSetup r{.type = TarvikTiltNr, .firmware = 20, .serial = 350};
  const std::string said =
      Reconvert(r, {0x20, 0x4E, 0xDC, 0x05, 0xD0, 0x07, 0xD0, 0x07, 0xC4, 0x09, 0xD0, 0x07, 0xD0, 0x07, 0xC4, 0x09});
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_FALSE(dab.empty()) << said;
  EXPECT_EQ(dab.front(), "20000\t1500\t2000\t2000\t2500") << said;
  EXPECT_EQ(Values(SequenceFile(".TNR")).size(), dab.size());
  EXPECT_EQ(Values(SequenceFile(".ACC")).size(), dab.size());
  EXPECT_TRUE(fs::exists(SequenceFile(".A90")));
}

// A QBX tilt: a temperature-and-pressure record and an accelerometer record a measurement.
TEST_F(ConvertTiltTest, AQbxTiltReconversionConvertsItsAngles) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9, 230, 242, 53, 208, 7, 208, 7, 196, 9});
  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"1500\t1000\t2000\t2000\t2500", "1510\t1010\t2000\t2000\t2500"}))
      << said;
  EXPECT_EQ(Values(SequenceFile(".TNR")).size(), 2u);
  EXPECT_EQ(Values(SequenceFile(".ACT")).size(), 2u);
}

// The user chooses dotted dates and dotted times for the data files of a magnetic recorder. A
// dotted date takes a colon between the time's fields: each reconversion, also the one after the
// program has shown the data file of the first, writes its times with colons and declares the
// colon in its headers, the .MNR file by the choice number (0), the 90-degree tilt file by the
// character, so that every reader of the files takes them as written.
TEST_F(ConvertTiltTest, ADottedDateTakesColonsInTheHeadersAndRowsOfEveryReconversion) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 8, .serial = 160};
  const std::string first = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9, 0x20, 0x4E, 0x20, 0x4E, 0x20, 0x4E});
  ASSERT_EQ(Values(SequenceFile(".MNR")).size(), 1u) << first;
  test::WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.dmyRbtn->click();
    form.DSbox->SetItemIndex(0);  // Dot (.)
    form.TDotRbtn->click();
    form.DTB1->click();  // joined date and time
    form.FtabRbtn->click();
    form.Drbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();

  // The measurement number, "dd.mm.yy hh:mm:ss", then the values.
  const std::regex dottedRow(R"(1\t\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d(\t[^\t]+)+)");
  const auto lastRow = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string row;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') row = line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    return row;
  };
  for (int run = 1; run <= 2; ++run) {
    const std::string said = ReconvertAgain();
    const std::vector<std::string> mnr = HeaderLines(SequenceFile(".MNR"));
    const std::vector<std::string> a90 = HeaderLines(SequenceFile(".A90"));
    ASSERT_GE(mnr.size(), 9u) << "run " << run << "\n" << said;
    ASSERT_GE(a90.size(), 9u) << "run " << run << "\n" << said;
    EXPECT_EQ(mnr[6], "#6\tDecimal point:\t1") << "run " << run;
    EXPECT_EQ(mnr[7], "#7\tDate def.:\t0\t0") << "run " << run;
    EXPECT_EQ(mnr[8], "#8\tTime def.:\t0") << "run " << run;
    EXPECT_EQ(a90[7], "#7\tDate def.:\t.") << "run " << run;
    EXPECT_EQ(a90[8], "#8\tTime def.:\t:") << "run " << run;
    for (const char* extension : {".MNR", ".A90"}) {
      const std::string row = lastRow(SequenceFile(extension));
      EXPECT_TRUE(std::regex_match(row, dottedRow)) << "run " << run << " " << extension << ": " << row;
    }
  }
}

// A QBX tilt's raw data of garbage lines only: no measurement is valid, so the conversion
// fails and says so, whichever record the garbage ends in.
TEST_F(ConvertTiltTest, AQbxTiltRawFileOfGarbageLinesIsNoValidMeasurement) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const struct {
    const char* raw;
    int values;
  } cases[] = {{"x\r\n", 1}, {"x\r\nx\r\n", 2}, {"x\r\nx\r\nx\r\n", 3}};
  for (const auto& c : cases) {
    std::string said;
    if (&c == &cases[0]) {
      said = ReconvertText(r, c.raw);
    } else {
      std::ofstream(SequenceFile(".DAD"), std::ios::binary | std::ios::trunc) << c.raw;
      said = ReconvertAgain();
    }
    const std::string told = "Conversion Error: The raw data file holds no valid measurement: " +
                             std::to_string(c.values) +
                             " value(s) are not numbers, the first in line 1. No data file was written.\n";
    EXPECT_TRUE(said.ends_with(told)) << c.raw << "\n" << said;
    EXPECT_FALSE(fs::exists(SequenceFile(".DAT"))) << c.raw;
  }
}

// A QBX tilt whose sequence file holds a temperature constant that is no number: the
// reconversion from the sequence's constants tells the user once, and goes on with the set.
TEST_F(ConvertTiltTest, CorruptTemperatureConstantsAreToldOnce) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const auto corrupt = [](RegisterImage& mid) {
    test::PutConstants(mid, gTypeTable[QbxTiltNr].TCA, {std::numeric_limits<long double>::quiet_NaN()});
  };
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9}, corrupt);
  const std::string told =
      "Conversion Error: The temperature calibration constants in the MID file are corrupted\rPlease use your RBD "
      "file to\rrestore the original constants\n";
  std::size_t times = 0;
  for (std::size_t at = said.find(told); at != std::string::npos; at = said.find(told, at + told.size())) ++times;
  EXPECT_EQ(times, 1u) << said;
  EXPECT_EQ(Values(SequenceFile(".DAB")).size(), 1u) << said;
}

// A magnetic recorder of the newer layout writes its magnetic files with their headers; the
// offset files name the six channels they define.
TEST_F(ConvertTiltTest, AMagneticReconversionWritesTheMagneticFiles) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 8, .serial = 160};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9, 0x20, 0x4E, 0x20, 0x4E, 0x20, 0x4E});
  for (const char* extension : {".MNR", ".MHN", ".MAG"}) EXPECT_TRUE(fs::exists(SequenceFile(extension))) << said;
  EXPECT_EQ(Values(SequenceFile(".MNR")).size(), 1u) << said;
  for (const char* extension : {".BMD", ".BAD"}) {
    const std::vector<std::string> header = HeaderLines(SequenceFile(extension));
    ASSERT_GE(header.size(), 5u) << extension << "\n" << said;
    EXPECT_EQ(header[4], "#4\tChannels:\t6") << extension;
    EXPECT_EQ(header[3], "#3\tColumns:\t8") << extension;
  }
}

// The magnetic recorder's field column takes the field to the nearest whole nT, halves to the
// even neighbour. The recorder's magnetometer ranges 19998..20002 give every axis the midpoint
// 20000 and the span 4, so a count is half a unit: U 20003 is 1.5 units, and without the newer
// layout (firmware 4) the field is 1.5 x 52379 = 78568.5 nT, written as 78568 (with the
// data files' decimal comma and the column's one decimal).
TEST_F(ConvertTiltTest, TheMagneticFieldColumnRoundsAHalfToTheEvenNeighbour) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 4, .serial = 162};
  const auto ranges = [](RegisterImage& rid) {
    for (int axis = 0; axis < 3; ++axis) {
      rid.setWordAt(static_cast<std::size_t>(344 + 4 * axis), 19998);
      rid.setWordAt(static_cast<std::size_t>(346 + 4 * axis), 20002);
    }
  };
  // Temperature and pressure, the accelerometer, then U 20003, V 20000 and W 20000.
  const std::vector<int> raw{220, 232, 53, 208, 7, 208, 7, 196, 9, 0x23, 0x4E, 0x20, 0x4E, 0x20, 0x4E};
  const std::string said = Reconvert(r, raw, nullptr, ranges);
  EXPECT_EQ(Column(SequenceFile(".DAT"), 9), std::vector<std::string>{"78568,0"}) << said;
}

// The last `count` fields of each data line of a text file.
std::vector<std::string> LastFields(const fs::path& path, std::size_t count) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
    if (fields.size() < count) continue;
    std::string tail;
    for (std::size_t i = fields.size() - count; i < fields.size(); ++i) tail += (tail.empty() ? "" : " ") + fields[i];
    lines.push_back(tail);
  }
  return lines;
}

// A value of a data row, its decimal comma read as a point.
double Number(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  try {
    return std::stod(text);
  } catch (const std::exception&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

// A tilted magnetic recorder (firmware 4, the older layout) and its heading, dip and field,
// worked out by hand. Accelerometer ranges 1000..3000 on every axis (midpoint 2000, gain 1/1000)
// and magnetometer ranges 19998..20002 (midpoint 20000, gain 1/2). The sample X 2500, Y 2000,
// Z 2866 is 500, 0 and 866 mg: pitch theta = atan2(-500, 866) = -30.0007 deg, roll phi = 0.
// U 20002, V 19998, W 19998 are the offsets 2, -2, -2; V always and W below firmware 8 turn
// over, so a = b = c = 1 and the field length D = sqrt(3). The tilt correction (on by default)
// turns c over: H1 = a cos(theta) - c sin(theta) = 0.36601, H2 = b = 1; the heading is
// 360 - atan(1 / 0.36601) = 290.10 -> 290, on four compass points 270; the horizontal length
// G = 1.06488 gives the dip acos(G / D) = 52.06 -> 52, negative as c < 0. The field is
// D x 52379 = 90723.09 nT. With the position correction on and a field of 62855 nT at
// deployment and at retrieval, the field factor is 62855 / 52379 and the field
// D x 62855 = 108868.05 nT.
TEST_F(ConvertTiltTest, ATiltedMagneticRecordersHeadingDipAndFieldAreWorkedOutByHand) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 4, .serial = 163};
  const auto ranges = [](RegisterImage& rid) {
    for (int axis = 0; axis < 3; ++axis) {
      // The recorder keeps the accelerometer's maximum first.
      rid.setWordAt(static_cast<std::size_t>(326 + 4 * axis), 3000);
      rid.setWordAt(static_cast<std::size_t>(328 + 4 * axis), 1000);
      rid.setWordAt(static_cast<std::size_t>(344 + 4 * axis), 19998);
      rid.setWordAt(static_cast<std::size_t>(346 + 4 * axis), 20002);
    }
  };
  // Temperature and pressure, X 2500, Y 2000, Z 2866, then U 20002, V 19998, W 19998.
  const std::vector<int> raw{220, 232, 53, 0xC4, 0x09, 0xD0, 0x07, 0x32, 0x0B, 0x22, 0x4E, 0x1E, 0x4E, 0x1E, 0x4E};
  std::string said = Reconvert(r, raw, nullptr, ranges);
  const auto dat = [this](std::size_t column) {
    const std::vector<std::string> values = Column(SequenceFile(".DAT"), column);
    return values.size() == 1 ? Number(values.front()) : -1.0;
  };
  EXPECT_EQ(dat(6), 290.0) << said;
  EXPECT_EQ(dat(7), 270.0);
  EXPECT_EQ(dat(8), -52.0);
  EXPECT_EQ(dat(9), 90723.0);
  // .MNR: D and the three scaled axes in thousandths (c after the tilt step), the raw length
  // sqrt(12) = 3.46 and the offsets as turned; .MHN: G, H1 and H2 in thousandths; .MAG: the
  // field, then a, b, c, each times 52379.
  EXPECT_EQ(LastFields(SequenceFile(".MNR"), 8), std::vector<std::string>{"1732 3 1000 1000 -1000 2 2 2"});
  EXPECT_EQ(LastFields(SequenceFile(".MHN"), 3), std::vector<std::string>{"1065 366 1000"});
  EXPECT_EQ(LastFields(SequenceFile(".MAG"), 4), std::vector<std::string>{"90723 52379 52379 52379"});

  test::WhenShown<TPosForm>([](TPosForm& form) {
    form.UsePOS->setChecked(true);
    form.D.field->setValue(62855);
    form.R.field->setValue(62855);
    form.OKBtn->click();
  });
  window->action(MenuId::EditMagneticDefinition)->trigger();
  said = ReconvertAgain();
  EXPECT_EQ(dat(6), 290.0) << said;
  EXPECT_EQ(dat(9), 108868.0);
  EXPECT_EQ(LastFields(SequenceFile(".MAG"), 4), std::vector<std::string>{"108868 62855 62855 62855"});
}

// A magnetic recorder of the newer layout corrects its magnetometer midpoints with the
// measurement's temperature. Its sequence holds the temperature curve 0.015 degC a count, the
// reference temperature count 2000 (30 degC) and the correction sets -1 a degree for U, V and W;
// its register image no temperature range, so the range is the default -2..45 degC. The
// measurement's count 4000 is 60 degC: the U midpoint 0 is corrected by -1 * (30 - 60) = +30.
// With "Outside Temp. Cal. Range Limit Temp. used" chosen, the correction takes the range's
// limit, 45 degC: -1 * (30 - 45) = +15; the limit is counted once for the pressure reference and
// once for each of the three midpoints.
TEST_F(ConvertTiltTest, TheMagnetometersTemperatureCorrectionTakesTheLimitTemperature) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 8, .serial = 161};
  const auto sequence = [](RegisterImage& mid) {
    test::PutConstants(mid, gTypeTable[QbxMagneticNr].TCA, {0, 0.015L, 0, 0, 0, 0});
    for (int reg : {360, 410, 460}) test::PutConstants(mid, reg, {-1, 0, 0, 0, 0});
    mid[514] = 2000 & 0xFF;  // the reference temperature count, low byte first
    mid[515] = 2000 >> 8;
  };
  // Temperature 4000 and pressure 1000 (low bytes, then the high nibbles), the accelerometer and
  // the magnetometer.
  const std::vector<int> raw{160, 232, 0x3F, 208, 7, 208, 7, 196, 9, 0x20, 0x4E, 0x20, 0x4E, 0x20, 0x4E};
  std::string said = Reconvert(r, raw, sequence);
  const auto correctedU = [this] {
    const std::vector<std::string> rows = Values(SequenceFile(".BMD"));
    if (rows.size() != 1) return std::string("rows: ") + std::to_string(rows.size());
    std::vector<std::string> fields;
    std::stringstream in(rows.front());
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields.size() == 6 ? fields[3] : rows.front();
  };
  EXPECT_EQ(Values(SequenceFile(".DAB")).front().substr(0, 10), "4000\t1000\t") << said;
  EXPECT_EQ(correctedU(), "30") << said;

  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.TOCR_box->SetItemIndex(1);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  said = ReconvertAgain();
  EXPECT_EQ(correctedU(), "15") << said;
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(cit), {}};
  EXPECT_NE(report.find("\tNumber of Limit Temp. Corrections: 4\r\n"), std::string::npos) << report;
}

// The report of a magnetic recorder's reconversion tells its angles and its compass: the angle
// and heading decimals of the type's formats (none), no offset or declination adjustment, no X-Z
// swapping, and the magnetometer ranges of the recorder's calibration (19998..20002 on every
// axis, midpoint 20000), the W line two blanks shorter before its colon.
TEST_F(ConvertTiltTest, TheReportTellsTheMagneticRecordersAnglesAndCompassRanges) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 4, .serial = 163};
  const auto ranges = [](RegisterImage& rid) {
    for (int axis = 0; axis < 3; ++axis) {  // each axis's words maximum first
      rid.setWordAt(static_cast<std::size_t>(344 + 4 * axis), 20002);
      rid.setWordAt(static_cast<std::size_t>(346 + 4 * axis), 19998);
    }
  };
  const std::vector<int> raw{220, 232, 53, 208, 7, 208, 7, 196, 9, 0x20, 0x4E, 0x20, 0x4E, 0x20, 0x4E};
  const std::string said = Reconvert(r, raw, nullptr, ranges);
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(cit), {}};
  const std::string block =
      "\tAngle unit: deg.(\xB0)\r\n"
      "\tAngle numb. of decimals :\t0\r\n"
      "\tNo Angle offset adjustment\r\n"
      "\tX-Z swapping: false\r\n"
      "\tCompass Heading unit           : deg.(\xB0)\r\n"
      "\tHeading numb. of decimals      :\t0\r\n"
      "\tNo declination adjustment      :\r\n"
      "\t(U,V,W) decimal limits used:\r\n"
      "\tU:      Min - Max / Midrange      : 19998 - 20002 / 20000\r\n"
      "\tV:      Min - Max / Midrange      : 19998 - 20002 / 20000\r\n"
      "\tW:      Min - Max / Midrange    : 19998 - 20002 / 20000\r\n"
      "\tDecimal point                  : ";
  EXPECT_NE(report.find(block), std::string::npos) << said << report;
}

// A Tarvik compass whose middle heading is a spike: reconverted with the heading's spike
// correction on, the spike becomes the line between its neighbours and its compass point
// follows the corrected heading. The compass blocks carry the headings 200.0°, 300.0° and
// 210.0°; the corrected middle is (200 + 210) / 2 = 205; four compass points: 136..225 give 180,
// 226..315 give 270.
TEST_F(ConvertTiltTest, ASpikeCorrectedHeadingTakesItsCompassPointAlong) {
  const test::RecorderSetup r{.type = TarvikCompassNr, .firmware = 20, .serial = 390};
  // Each measurement: temperature 20000, pressure 1500, Y, X, Z level; then the compass block:
  // U, V, W, the compensated acceleration, the heading in tenths, pitch, roll, inner temperature.
  const auto measurement = [](int headingTenths) {
    std::vector<int> v{0x20, 0x4E, 0xDC, 0x05, 0xD0, 0x07, 0xD0, 0x07, 0xC4, 0x09};
    v.insert(v.end(), 12, 0);
    v.insert(v.end(), {headingTenths & 255, headingTenths >> 8, 0, 0, 0, 0, 0x09, 0x03});
    return v;
  };
  std::vector<int> raw;
  for (int h : {2000, 3000, 2100}) {
    const std::vector<int> m = measurement(h);
    raw.insert(raw.end(), m.begin(), m.end());
  }
  // One measurement a minute: slot 1 of 60 seconds for 1000 measurements, the sequence's only
  // step.
  const auto everyMinute = [](RegisterImage& mid) {
    mid[67] = 60;
    mid.setWordAt(71, 1000);
    mid[115] = 1;
  };
  std::string said = Reconvert(r, raw, everyMinute);
  const fs::path dat = SequenceFile(".DAT");
  EXPECT_EQ(Column(dat, 4), (std::vector<std::string>{"200", "300", "210"})) << said;
  EXPECT_EQ(Column(dat, 5), (std::vector<std::string>{"180", "270", "180"})) << said;

  // Edit > Reconvert Definitions > Compass: the heading's spikes of 50° or more removed when
  // their neighbours lie up to two minutes apart.
  ASSERT_EQ(SwitchSpikesOn(MenuId::Edit2D, "60", "50"), "");
  said = ReconvertAgain();
  EXPECT_EQ(Column(dat, 4), (std::vector<std::string>{"200", "205", "210"})) << said;
  EXPECT_EQ(Column(dat, 5), (std::vector<std::string>{"180", "180", "180"})) << said;
}

// Edit > Reconvert Definitions > Tilt with new ranges whose limits add up to an odd count: the
// midpoint of an axis is a whole count, half the sum taken down (1500..2501 turns about 2000),
// so a sample of 2000, 2000, 2500 lies on the Z axis. Worked out by hand: span 1001, the gained
// Z 500 x 2 / 1001 = 0.999001 g, so the .TNR row is gn 999, gr 500, Xn 0, Yn 0, Zn 999, Xr 0,
// Yr 0, Zr 500 (a midpoint of 2000.5 would give 998, 500, -1, -1, 998, ...).
TEST_F(ConvertTiltTest, ANewTiltRangeTurnsAboutTheWholeCountHalfwayBetweenItsLimits) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const std::vector<int> raw{220, 232, 53, 208, 7, 208, 7, 196, 9};
  const std::string first = Reconvert(r, raw);
  ASSERT_TRUE(ProgramSession().gConnected) << first;
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  bool shown = false;
  test::WhenShown<TTiltForm>([&shown](TTiltForm& form) {
    shown = true;
    form.NewOr->setChecked(false);
    for (std::size_t i = 0; i < 6; ++i) form.rangeFields[i]->setValue(i % 2 == 0 ? 1500 : 2501);
    form.OKBtn->click();
  });
  window->action(MenuId::Edit3D)->trigger();
  ProgramSession().gProductionMode = false;
  ASSERT_TRUE(shown);
  ASSERT_TRUE(window->mainForm()->recorderIni.gTiltNewOrigo);

  const std::string said = ReconvertAgain();
  const std::vector<std::string> rows = Values(SequenceFile(".TNR"));
  ASSERT_EQ(rows.size(), 1u) << said;
  std::vector<double> tnr;
  std::stringstream in(rows.front());
  for (std::string f; std::getline(in, f, '\t');) tnr.push_back(std::stod(f));
  EXPECT_EQ(tnr, (std::vector<double>{999, 500, 0, 0, 999, 0, 0, 500})) << rows.front() << "\n" << said;
}

// Edit > Reconvert Definitions > Tilt of a connected QBX tilt shows the ranges its calibration
// gave (the recorder keeps each axis's words maximum first: X 1300..2700, Y 1350..2650, Z
// 1400..2600), both while no new range is set and from "Calibration values from recorder ";
// a new range taken from them on OK is the recorder's.
TEST_F(ConvertTiltTest, TheTiltDefinitionShowsTheConnectedRecordersCalibrationRanges) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9}, nullptr, [](RegisterImage& rid) {
    const int words[] = {2700, 1300, 2650, 1350, 2600, 1400};
    for (int i = 0; i < 6; ++i) rid.setWordAt(326 + 2 * i, uint16_t(words[i]));
  });
  ASSERT_TRUE(ProgramSession().gConnected) << said;
  const std::array<int, 6> calibration{1300, 2700, 1350, 2650, 1400, 2600};
  ProgramSession().gProductionMode = true;  // new ranges are set in production
  RecorderIniSettings& rec = window->mainForm()->recorderIni;
  rec.gTiltNewOrigo = false;
  rec.gNLimits = {1500, 2500, 1500, 2500, 1500, 2500};
  std::array<int, 6> shown{}, fromRecorder{};
  test::WhenShown<TTiltForm>([&](TTiltForm& form) {
    for (std::size_t i = 0; i < 6; ++i) shown[i] = form.rangeFields[i]->value();
    form.NewOr->setChecked(false);
    form.CURbtn->click();
    form.RIDbtn->click();
    for (std::size_t i = 0; i < 6; ++i) fromRecorder[i] = form.rangeFields[i]->value();
    form.OKBtn->click();
  });
  window->action(MenuId::Edit3D)->trigger();
  ProgramSession().gProductionMode = false;
  EXPECT_EQ(shown, calibration) << "while no new range is set";
  EXPECT_EQ(fromRecorder, calibration) << "Calibration values from recorder";
  EXPECT_TRUE(rec.gTiltNewOrigo);
  EXPECT_EQ(rec.gNLimits, (std::array<uint16_t, 6>{1300, 2700, 1350, 2650, 1400, 2600}));
}

// Edit > Reconvert Definitions > Tilt of a connected QBX tilt edits the one spike record that
// serves "Tilt-X", "Tilt-Y" and "Tilt-Z" alike; Cancel changes nothing, OK keeps the entries.
TEST_F(ConvertTiltTest, TheTiltDialogsSpikeCorrectionServesTheThreeAxes) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9});
  ASSERT_TRUE(ProgramSession().gConnected) << said;
  test::WhenShown<QDialog>([](QDialog& dialog) { dialog.reject(); });
  window->action(MenuId::Edit3D)->trigger();
  EXPECT_FALSE(SingleSpikeSettings().DoCorrection()) << "Cancel commits nothing";

  ASSERT_EQ(SwitchSpikesOn(MenuId::Edit3D, "90", "12.5"), "");
  for (const char* axis : {"Tilt-X", "Tilt-Y", "Tilt-Z"}) {
    const TSpikeRecord* spike = SingleSpikeSettings().GetRecord(axis);
    ASSERT_NE(spike, nullptr) << axis;
    EXPECT_TRUE(spike->FDoCorrection) << axis;
    EXPECT_EQ(spike->FTime, 90) << axis;
    EXPECT_EQ(spike->FLimit, 12.5) << axis;
  }
  EXPECT_FALSE(SingleSpikeSettings().GetRecord("Comp.Head")->FDoCorrection) << "the compass keeps its own";
}

}  // namespace
}  // namespace velmora
