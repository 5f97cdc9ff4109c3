// A worker run into a session of its own (not the program's) writes the same
// files and leaves the same state as a run into the program's session, and the
// program's session stays as it was: connect, retrieval and start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "core/interval_slots.h"
#include "core/recorder_session.h"
#include "link/retrieval_fixture.h"
#include "setup/definition_ini.h"
#include "setup/start_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A file that
// cannot be opened reads as an empty string.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `folder` by its path inside the folder, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // A run that wrote nothing may have left no folder; that gives an empty map, where the directory
  // iterator below would throw.
  if (!fs::exists(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = FileBytes(entry.path());
  // The map is sorted by relative path, so the order in which the file system lists entries does
  // not matter when two runs are compared.
  return files;
}

// The fallback for plain numbers and strings. Integers are widened first, because a uint8_t would
// otherwise be printed as a character, and 21 significant digits are enough to tell any two 80-bit
// long double values apart.
template <typename T>
std::string Text(const T& value) {
  std::ostringstream out;
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>)
    out << int64_t(value);
  else
    out << std::setprecision(21) << value;
  return out.str();
}

std::string Text(const RegisterImage& image) {
  std::string s;
  // The comma after each byte keeps 1,23 and 12,3 apart and lets images of different length differ
  // as text.
  for (uint8_t b : image.registers()) s += std::to_string(b) + ",";
  return s;
}

// The records held in arrays, declared before the array's text finds them.
std::string Text(const TIntervalSlot& s);
std::string Text(const std::vector<uint8_t>& values);
std::string Text(const WordPair& w);
std::string Text(const IntRange& r);
std::string Text(const TRidCalibration::Magnetic& m);

// The call to Text for an element finds only overloads declared above this template, or in the
// namespace of the element's own type. An overload for a record from outside this namespace, or
// for a standard container, must therefore be declared before this point, or the fallback would be
// picked and fail to compile on the stream output.
template <typename T, std::size_t N>
std::string Text(const std::array<T, N>& values) {
  std::string s;
  for (const T& v : values) s += Text(v) + ",";
  return s;
}

// Bars separate the fields so that neighbouring numbers cannot run together. The casts to int make
// the mode and the two registers print as numbers. A field is compared only if it is written out
// here.
std::string Text(const TSatTagRegisterSettings& s) {
  std::ostringstream out;
  out << int(s.RunMode) << "|" << s.ReleaseTime << "|" << s.TransmitWhenSurfaced << "|" << s.BulkMeasurements << "|"
      << s.BulkTransmissions << "|" << s.StatMeasurements << "|" << s.StatTransmissions << "|" << s.LightMeasurements
      << "|" << s.LightTransmissions << "|" << s.StartBySaltwater << "|" << Text(s.Limits) << "|" << s.TransmissionWord
      << "|" << int(s.Register317) << "|" << int(s.Register318);
  return out.str();
}

std::string Text(const std::vector<uint8_t>& values) {
  std::string s;
  for (uint8_t v : values) s += std::to_string(v) + ",";
  return s;
}

// The order of the types counts: the same set in another order gives another text.
std::string Text(const RArrayOfLoggerType& types) {
  std::string s;
  for (TLoggerType t : types) s += std::to_string(int(t)) + ",";
  return s;
}

std::string Text(const TMBC_RES& e) {
  return e.MF10St + "|" + std::to_string(e.Total_Meas) + "|" + std::to_string(e.BLN_L) + "|" + std::to_string(e.BLN_H) +
         "|" + std::to_string(e.BNP) + "|" + std::to_string(e.BatteryFullyCharged);
}

std::string Text(const MBCalcResultStore& store) { return Text(store.get()); }

// Compared through its byte form, so two records are equal here when ToBytes gives the same bytes
// for both.
std::string Text(const TClockRecord& c) {
  const auto bytes = c.ToBytes();
  return Text(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string Text(const TStartTimeParts& p) {
  return Text(std::array<uint16_t, 6>{p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second});
}

// The array size has to match the list: one member too many does not compile, and one too few
// leaves a zero at the end. A slot that is on with value 7, secondary and not primary begins
// "1,7,0,1,".
std::string Text(const TIntervalSlot& s) {
  return Text(std::array<int, 13>{s.Enabled, s.Value, s.Primary, s.Secondary, s.Extra, s.SaveBuff, s.BurstOn,
                                  s.BurstIndex, s.Continuous, s.NoAccFilter, s.RF, s.Blink, s.BigHrBuffer});
}

std::string Text(const RangeBins& b) { return Text(std::array<uint16_t, 3>{b.Bin1, b.Bin2, b.Status}); }

std::string Text(const TRangeBins& b) { return Text(std::array<int, 4>{b.Bin1, b.Bin2, b.Status, b.Spare}); }

std::string Text(const WordPair& w) { return Text(std::array<uint16_t, 2>{w.First, w.Second}); }

std::string Text(const IntRange& r) { return Text(std::array<int64_t, 2>{r.Low, r.High}); }

// Goes through the long double form of the fallback, so the limits are compared at 21 digits and
// not rounded to the stream's usual six.
std::string Text(const RealRange& r) { return Text(std::array<long double, 2>{r.Low, r.High}); }

std::string Text(const TRidCalibration::Magnetic& m) {
  return Text(std::array<uint16_t, 4>{m.Min, m.Max, m.Span, m.Center});
}

// Each set reads as name(ok):values; so that a set with a changed flag or a missing value differs
// visibly in the failure message.
std::string Text(const std::vector<SingleConstantSet>& sets) {
  std::string s;
  for (const SingleConstantSet& set : sets) {
    s += set.name + "(" + Text(set.ok) + "):";
    for (long double v : set.values) s += Text(v) + ",";
    s += ";";
  }
  return s;
}

// Every member of the session's calibration record, by name, as text.
void CalibrationFields(const RecorderSession& s, std::map<std::string, std::string>& f) {
// One token gives both the key and the member, so the two cannot drift apart. The prefix is needed
// because names such as gTempRangeBins exist in the session as well as in its calibration record
// and would otherwise overwrite each other in the map.
#define VELMORA_CAL(name) f["gRidCalibration." #name] = Text(s.gRidCalibration.name)
  VELMORA_CAL(gCalTemp);
  VELMORA_CAL(gCalPres);
  VELMORA_CAL(gCalTempRef);
  VELMORA_CAL(gCalTi);
  VELMORA_CAL(gCalCond);
  VELMORA_CAL(gCalCondTempRef);
  VELMORA_CAL(gCalCondTempRef1);
  VELMORA_CAL(gCalLight);
  VELMORA_CAL(gCalLightTempRef);
  VELMORA_CAL(gCalGeoMagU);
  VELMORA_CAL(gCalGeoMagV);
  VELMORA_CAL(gCalGeoMagW);
  VELMORA_CAL(gCalTtic);
  VELMORA_CAL(gCalPtic);
  VELMORA_CAL(gCalT2ohm);
  VELMORA_CAL(gCalP2volt);
  VELMORA_CAL(gCalLoadCell);
  VELMORA_CAL(gCalPcor);
  VELMORA_CAL(gTempRangeBins);
  VELMORA_CAL(gPressRangeBins);
  VELMORA_CAL(gTiRangeBins);
  VELMORA_CAL(gCondRangeBins);
  VELMORA_CAL(gLightRangeBins);
  VELMORA_CAL(gRangeBins5);
  VELMORA_CAL(gRangeBins6);
  VELMORA_CAL(gTiltZRangeBins);
  VELMORA_CAL(gMagRangeWords);
  VELMORA_CAL(gTempRange);
  VELMORA_CAL(gTiRange);
  VELMORA_CAL(gCondRange);
  VELMORA_CAL(gPressRange);
  VELMORA_CAL(gLightRange);
  VELMORA_CAL(gPressDepthMin);
  VELMORA_CAL(gPressDepthMax);
  VELMORA_CAL(gAngleRanges);
  VELMORA_CAL(gOorDvTemp);
  VELMORA_CAL(gOorDvPress);
  VELMORA_CAL(gOorDvTi);
  VELMORA_CAL(gOorDvCond);
  VELMORA_CAL(gOorDvLight);
  VELMORA_CAL(gOorDvAngle);
  VELMORA_CAL(gCalXMin);
  VELMORA_CAL(gCalXMax);
  VELMORA_CAL(gCalXMid);
  VELMORA_CAL(gCalXSpan);
  VELMORA_CAL(gCalYMin);
  VELMORA_CAL(gCalYMax);
  VELMORA_CAL(gCalYMid);
  VELMORA_CAL(gCalYSpan);
  VELMORA_CAL(gCalZMin);
  VELMORA_CAL(gCalZMax);
  VELMORA_CAL(gCalZMid);
  VELMORA_CAL(gCalZSpan);
  VELMORA_CAL(gCalMagnetic);
  VELMORA_CAL(gTiltSpanX);
  VELMORA_CAL(gTiltSpanY);
  VELMORA_CAL(gTiltSpanZ);
  VELMORA_CAL(gTiltNewOrigo);
  VELMORA_CAL(gNXSpan);
  VELMORA_CAL(gNYSpan);
  VELMORA_CAL(gNZSpan);
  VELMORA_CAL(gCalSource);
  VELMORA_CAL(gCalMinVersion);
  VELMORA_CAL(gCalUtc);
  VELMORA_CAL(gCalVtc);
  VELMORA_CAL(gCalWtc);
  VELMORA_CAL(gCalXtc);
  VELMORA_CAL(gCalYtc);
  VELMORA_CAL(gCalZtc);
  VELMORA_CAL(gMagFieldCal);
  VELMORA_CAL(gCalRefTemp1);
  VELMORA_CAL(gCalRefTemp2);
  VELMORA_CAL(gSatTagSets);
#undef VELMORA_CAL
}

// Every field of a session, by name, as text.
std::map<std::string, std::string> Fields(const RecorderSession& s) {
  std::map<std::string, std::string> f;
// As with the calibration, the key is the member's own name. A new session member takes part in
// the comparisons of this file only once it has a line here, and its type needs a Text overload if
// the fallback cannot print it.
#define VELMORA_FIELD(name) f[#name] = Text(s.name)
  VELMORA_FIELD(gConnected);
  VELMORA_FIELD(gSensorMode);
  VELMORA_FIELD(gType0OldSerial);
  VELMORA_FIELD(gType0Fw12to14);
  VELMORA_FIELD(gType0Fw15to17);
  VELMORA_FIELD(gType0Fw22);
  VELMORA_FIELD(gType0Reg15or23);
  VELMORA_FIELD(gType0Reg31);
  VELMORA_FIELD(gType2OldSerial);
  VELMORA_FIELD(gType2Reg11);
  VELMORA_FIELD(gType3Fw14);
  VELMORA_FIELD(gType3Fw30Mode1);
  VELMORA_FIELD(gType4Reg11);
  VELMORA_FIELD(gType5Fw20);
  VELMORA_FIELD(gType13Fw11);
  VELMORA_FIELD(gType16Fw8);
  VELMORA_FIELD(gType19Fw30);
  VELMORA_FIELD(gType21Reg2);
  VELMORA_FIELD(gType22Fw30);
  VELMORA_FIELD(gType41Fw37);
  VELMORA_FIELD(gUsbTypeReg2);
  VELMORA_FIELD(gHrtExtLayout);
  VELMORA_FIELD(gHrtExtLayout2);
  VELMORA_FIELD(gFwAbove12);
  VELMORA_FIELD(gType35NewFw);
  VELMORA_FIELD(gOldFwType5);
  VELMORA_FIELD(gOldFwType16);
  VELMORA_FIELD(gOldFwType19);
  VELMORA_FIELD(gOldFwType1);
  VELMORA_FIELD(gWizardDeviceOnline);
  VELMORA_FIELD(gRetrieveRestart);
  VELMORA_FIELD(gRecVersionText);
  VELMORA_FIELD(gMagneticNewLayout);
  VELMORA_FIELD(gMagneticLayout2);
  VELMORA_FIELD(gRidWord94);
  VELMORA_FIELD(gRidWord95);
  VELMORA_FIELD(gRidByte196);
  VELMORA_FIELD(gRidByte197);
  VELMORA_FIELD(gFirstDifferentRegister);
  VELMORA_FIELD(gHrSetting);
  VELMORA_FIELD(gImageContinuousPeriod);
  VELMORA_FIELD(gSatTagSettings);
  VELMORA_FIELD(gSatTagSetup);
  VELMORA_FIELD(gType2Fw21Option);
  VELMORA_FIELD(gRidImage);
  VELMORA_FIELD(gRidReadBack);
  VELMORA_FIELD(gSettingsImage);
  VELMORA_FIELD(gMidImage);
  VELMORA_FIELD(gMedImage);
  VELMORA_FIELD(gRbdImage);
  VELMORA_FIELD(gCompareImage);
  VELMORA_FIELD(gRamImage);
  VELMORA_FIELD(gDeviceFromWizard);
  VELMORA_FIELD(gCrcTestOnRid);
  VELMORA_FIELD(gPcConnectionTime);
  VELMORA_FIELD(gRidFilePcTime);
  VELMORA_FIELD(gTypeSwitched);
  VELMORA_FIELD(gCrcPassedOnCompare);
  VELMORA_FIELD(gPowerDownRegistered);
  VELMORA_FIELD(gConnFlag36);
  VELMORA_FIELD(gConnFlag37);
  VELMORA_FIELD(gDataRetrieved);
  VELMORA_FIELD(gNoDataPending);
  VELMORA_FIELD(gRetrieveByUserDefinition);
  VELMORA_FIELD(gRecorderOpFailed);
  VELMORA_FIELD(gRitFlag);
  VELMORA_FIELD(gCompareErrors);
  VELMORA_FIELD(gCalReportOk);
  VELMORA_FIELD(gRechargeable);
  VELMORA_FIELD(gGpsSettings);
  VELMORA_FIELD(gCompareRidInSnms);
  VELMORA_FIELD(gFlashErasePostTest);
  VELMORA_FIELD(gRid38Is70);
  VELMORA_FIELD(gReconState);
  VELMORA_FIELD(gLastUplNrData);
  VELMORA_FIELD(gSequenceNr);
  VELMORA_FIELD(gSequenceNrText);
  VELMORA_FIELD(gRecorderFileBase);
  VELMORA_FIELD(gSequenceFileBase);
  VELMORA_FIELD(gExtraTempRaw);
  VELMORA_FIELD(gExtraPressRaw);
  VELMORA_FIELD(gExtraCondRaw);
  VELMORA_FIELD(gExtraTempValid);
  VELMORA_FIELD(gExtraPressValid);
  VELMORA_FIELD(gExtraCondValid);
  VELMORA_FIELD(gConnectEstimate);
  VELMORA_FIELD(gConnectIntervalMode);
  VELMORA_FIELD(gClockRecord);
  VELMORA_FIELD(gPrevClockRecord);
  VELMORA_FIELD(gRidClockFileRead);
  VELMORA_FIELD(gMidClockFileRead);
  VELMORA_FIELD(gMsFactor);
  VELMORA_FIELD(gOorCorrClamp);
  VELMORA_FIELD(gOorCorrPrevious);
  VELMORA_FIELD(MBCalcResult);
  VELMORA_FIELD(gReconStartDate);
  VELMORA_FIELD(gReconStartTime);
  VELMORA_FIELD(gStartDateTimeParts);
  VELMORA_FIELD(gStartDelay);
  VELMORA_FIELD(gAltInterval1);
  VELMORA_FIELD(gAltInterval2);
  VELMORA_FIELD(gAltInterval1Count);
  VELMORA_FIELD(gAltInterval2Count);
  VELMORA_FIELD(gIntervalSlots);
  VELMORA_FIELD(gSaveBuffInFirstSlot);
  VELMORA_FIELD(gRetrievePageNr);
  VELMORA_FIELD(gRetrieveByteCount);
  VELMORA_FIELD(gNrDataRetrieved);
  VELMORA_FIELD(gNrDataRetrievedText);
  VELMORA_FIELD(gNrMeasRetrieved);
  VELMORA_FIELD(gNrMeasRetrievedText);
  VELMORA_FIELD(gUserNrData);
  VELMORA_FIELD(gConvNewData);
  VELMORA_FIELD(gOorCountDV);
  VELMORA_FIELD(gOorCountUV);
  VELMORA_FIELD(gOorShow);
  VELMORA_FIELD(gErasePageCount);
  VELMORA_FIELD(gErasePage);
  VELMORA_FIELD(gErasePagesDone);
  VELMORA_FIELD(gEraseSectorCount);
  VELMORA_FIELD(gEraseSector);
  VELMORA_FIELD(gEraseSectorsDone);
  VELMORA_FIELD(gEraseBlock);
  VELMORA_FIELD(gEraseBlockCount);
  VELMORA_FIELD(gEraseBlockStarted);
  VELMORA_FIELD(gSecondFlash);
  VELMORA_FIELD(gNewSequenceNumber);
  VELMORA_FIELD(gMddFileBase);
  VELMORA_FIELD(gNmsAborted);
  VELMORA_FIELD(gNmsRunFlag);
  VELMORA_FIELD(NmsExtraDelay);
  VELMORA_FIELD(NmsMeasDD);
  VELMORA_FIELD(gBytesPerMeasurement);
  VELMORA_FIELD(gTypeFwFlags);
  VELMORA_FIELD(gTempRangeBins);
  VELMORA_FIELD(gPressRangeBins);
  VELMORA_FIELD(gCondRangeBins);
  VELMORA_FIELD(gLightRangeBins);
  VELMORA_FIELD(gBinRange1Max);
  VELMORA_FIELD(gBinRange1Min);
  VELMORA_FIELD(gBinRange2Max);
  VELMORA_FIELD(gBinRange2Min);
#undef VELMORA_FIELD
  CalibrationFields(s, f);
  // A session without a recorder gets the single key gCurrentLogger; one with a recorder gets keys
  // that begin with "gCurrentLogger." instead. Comparing one kind with the other therefore ends in
  // a missing key, not in a match.
  if (!s.gCurrentLogger) {
    f["gCurrentLogger"] = "none";
    return f;
  }
  const TCurrentLogger& l = *s.gCurrentLogger;
// Here the key is given as a string, since several values come from calls and not from members.
#define VELMORA_LOGGER_FIELD(name, value) f["gCurrentLogger." name] = Text(value)
  VELMORA_LOGGER_FIELD("TypeNr", l.TypeNr());
  VELMORA_LOGGER_FIELD("SerialNumber", l.SerialNumber());
  VELMORA_LOGGER_FIELD("RecVersion", l.RecVersion());
  VELMORA_LOGGER_FIELD("SequenceNumber", l.SequenceNumber());
  VELMORA_LOGGER_FIELD("RecorderName", l.RecorderName);
  VELMORA_LOGGER_FIELD("RecorderNotSelected", l.RecorderNotSelected);
  // This one is asked with the session at hand, so its answer may differ between two sessions that
  // hold equal recorders.
  VELMORA_LOGGER_FIELD("SubTypeActive", l.SubTypeActive(s));
  VELMORA_LOGGER_FIELD("TempOnly", l.TempOnly);
  VELMORA_LOGGER_FIELD("UserDefOn", l.UserDefOn());
  VELMORA_LOGGER_FIELD("ValidLoggerTypes", l.ValidLoggerTypes());
#undef VELMORA_LOGGER_FIELD
  return f;
}

// The program's session is as a fresh one holding its current recorder as it
// stood when the worker started: no worker wrote into it.
void ExpectUntouched(const RecorderSession& program, const TCurrentLogger& loggerAtStart) {
  // The yardstick is a newly built session plus a copy of the recorder from before the run. The
  // check therefore belongs before a run into the program's session, which fills these same
  // fields.
  RecorderSession fresh;
  fresh.gCurrentLogger = std::make_unique<TCurrentLogger>(loggerAtStart);
  const auto is = Fields(program), was = Fields(fresh);
  // Goes field by field, so a failure names each field that was written. A key that is missing
  // from the program's session makes at() throw, which fails the test too.
  for (const auto& [name, value] : was) EXPECT_EQ(is.at(name), value) << name << " of the program's session";
}

// The fields the same run writes alike into whichever session it is given.
void ExpectSameFields(const RecorderSession& own, const RecorderSession& program) {
  // Both runs must have been made with the same recorder and settings, otherwise the sessions
  // differ for reasons of their own.
  const auto a = Fields(own), b = Fields(program);
  for (const auto& [name, value] : a) EXPECT_EQ(value, b.at(name)) << name;
}

// Files written by a run, as the next run into the other session will write them again.
struct RunResult {
  // Keyed by path inside the run's folder, with the whole content as value; a run may add entries
  // that are not files but should be compared in the same way.
  std::map<std::string, std::string> files;
  std::vector<std::string> lines;
};

void ExpectSameRun(const RunResult& own, const RunResult& program) {
  EXPECT_EQ(own.lines, program.lines);
  std::vector<std::string> ownNames, programNames;
  for (const auto& [name, bytes] : own.files) ownNames.push_back(name);
  for (const auto& [name, bytes] : program.files) programNames.push_back(name);
  // The names come first and stop the check when they differ, so the at() below finds every file
  // and a missing one is reported by name.
  ASSERT_EQ(ownNames, programNames);
  for (const auto& [name, bytes] : own.files) EXPECT_EQ(bytes, program.files.at(name)) << name;
}

// The program's current recorder as it stood before the first run.
void FreshLogger() { ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(VelmoraValidLoggerTypes()); }

// Takes the model from the test parameter, so the same comparison runs once for each recorder
// listed further down.
class ConnectIntoSession : public ConnectTest, public ::testing::WithParamInterface<RecorderSetup> {
 protected:
  RunResult ConnectRun(RecorderSession& session) {
    // Each run begins with a new current recorder in the program's session and a new simulated
    // recorder, so the second run does not start from what the first left behind.
    FreshLogger();
    StartRecorder(GetParam(), GetParam().type);
    // The progress window keeps its lines across runs; the count taken here cuts off those of the
    // run before.
    const std::size_t before = progress.lines().size();
    EXPECT_TRUE(Connect(session)) << ::testing::PrintToString(progress.lines());
    const auto all = progress.lines();
    RunResult r{FilesUnder(Folder(session)), {all.begin() + std::ptrdiff_t(before), all.end()}};
    // The files are already in memory. Removing the folder makes sure that the next run's result
    // holds only what that run wrote.
    fs::remove_all(Folder(session));
    return r;
  }
};

// The order matters: the run into the separate session comes first, and the program's session is
// checked while it should still be blank. Only then does the second run fill it, as the pattern
// for files, lines and fields.
TEST_P(ConnectIntoSession, WritesTheSameReportsAndLeavesTheProgramSessionAlone) {
  RecorderSession own;
  const RunResult first = ConnectRun(own);
  EXPECT_FALSE(first.files.empty());
  EXPECT_TRUE(first.files.contains(CurrentLogger(own).RecorderName + ".RIT"));
  // Comparing two runs would also pass if both wrote too little, so the two reports are asked for
  // by name.
  EXPECT_TRUE(first.files.contains(CurrentLogger(own).RecorderName + ".RCI"));
  EXPECT_TRUE(own.gCalReportOk);
  // The recorder's calibration and its ranges went into the worker's session.
  EXPECT_NE(own.gRidCalibration.gCalTemp[1], 0);
  EXPECT_EQ(own.gRidCalibration.gTempRangeBins.Status, 1);
  EXPECT_EQ(own.gTempRangeBins.Status, 1);
  EXPECT_EQ(own.gPressRangeBins.Status, 1);
  ExpectUntouched(ProgramSession(), *programLoggerAtStart);

  const RunResult second = ConnectRun(ProgramSession());
  ExpectSameRun(first, second);
  ExpectSameFields(own, ProgramSession());
}

// The model number becomes part of the test name, so a failure shows which recorder it belongs to.
INSTANTIATE_TEST_SUITE_P(
    Models, ConnectIntoSession,
    ::testing::Values(
        RecorderSetup{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .sequence = 5, .calibrated = true},
        RecorderSetup{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2, .sequence = 9, .calibrated = true}),
    [](const auto& info) { return "Model" + std::to_string(int(info.param.type)); });

// A recorder of another model than the program had chosen: the worker switches
// its own session to that model (the window switches that session's recorder),
// and the program's session stays as it was.
class ModelSwitchIntoSession : public ConnectTest {};

TEST_F(ModelSwitchIntoSession, SwitchesTheWorkersSessionOnly) {
  RecorderSession own;
  FreshLogger();
  // The simulated recorder is a TarvikTDNr, while the second argument names TarvikTiltNr as the
  // model chosen beforehand; the connect has to discover the difference.
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2, .calibrated = true}, TarvikTiltNr);
  std::size_t registersAtSwitch = 0, ramAtSwitch = 0;
  // The shell needs to be told which session the worker uses, so that its part of the switch falls
  // on that one and not on the program's.
  shell.session = &own;
  // The sizes are taken inside the callback because they must already be those of the new model
  // when the window is told. Looking after the connect would not show whether the images were
  // resized in time.
  shell.onSwitch = [&](TLoggerType) {
    registersAtSwitch = own.gRidImage.registerCount();
    ramAtSwitch = own.gRamImage.registerCount();
  };
  ASSERT_TRUE(Connect(own)) << ::testing::PrintToString(progress.lines());
  EXPECT_THAT(shell.switches, ::testing::ElementsAre(TarvikTDNr));
  EXPECT_EQ(registersAtSwitch, gTypeTable[TarvikTDNr].MaxInd);
  EXPECT_EQ(ramAtSwitch, gTypeTable[TarvikTDNr].MaxRam);
  // The serial number is stored low byte first: 321 = 65 + 256 * 1, so register 4 holds 65 and
  // register 5 holds 1.
  EXPECT_EQ(own.gRidImage.at(4) + 256 * own.gRidImage.at(5), 321);
  EXPECT_EQ(CurrentLogger(own).TypeNr(), TarvikTDNr);
  ExpectUntouched(ProgramSession(), *programLoggerAtStart);
}

class RetrievalIntoSession : public RetrievalTest {
 protected:
  // Connects to a recorder with 600 bytes of known data and retrieves them into the given session.
  // The count comes back through the reference, since the return value carries the files and
  // lines.
  RunResult RetrievalRun(RecorderSession& session, int64_t& retrieved) {
    FreshLogger();
    std::vector<uint8_t> memory(600);
    // Steps of 7 make neighbouring bytes differ: 3, 10, 17 and so on up to 255 at index 36, then 6
    // at index 37. The pattern repeats only after 256 bytes, so a lost or shifted byte changes the
    // files.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t((i * 7 + 3) & 0xFF);
    ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0, .calibrated = true}, memory, 600,
                      {}, session);
    // The shell works on a session of its own choosing unless it is pointed to the same one as the
    // retrieval.
    retrievalShell.session = &session;
    retrieved = Retrieve(false, false, session);
    RunResult r{FilesUnder(Folder(session)), window.lines()};
    fs::remove_all(Folder(session));
    return r;
  }
};

TEST_F(RetrievalIntoSession, WritesTheSameFilesAndLeavesTheProgramSessionAlone) {
  RecorderSession own;
  int64_t first = 0, second = 0;
  const RunResult ownRun = RetrievalRun(own, first);
  EXPECT_EQ(first, 600);
  // Both names begin with the recorder's sequence number, directly followed by the recorder's
  // name.
  EXPECT_TRUE(ownRun.files.contains(std::to_string(setup.sequence) + CurrentLogger(own).RecorderName + ".DAD"));
  EXPECT_TRUE(ownRun.files.contains(std::to_string(setup.sequence) + CurrentLogger(own).RecorderName + ".MIT"));
  EXPECT_TRUE(own.gDataRetrieved);
  EXPECT_EQ(own.gNrDataRetrieved, 600);
  // Checked before the second retrieval, which writes the same counts and flags into the program's
  // session.
  ExpectUntouched(ProgramSession(), *programLoggerAtStart);

  const RunResult programRun = RetrievalRun(ProgramSession(), second);
  EXPECT_EQ(second, first);
  ExpectSameRun(ownRun, programRun);
  ExpectSameFields(own, ProgramSession());
}

class StartIntoSession : public StartTest, public ::testing::WithParamInterface<RecorderSetup> {
 protected:
  // Connects, runs a complete start on the worker's thread and gathers all it left behind: the
  // session's folder, the NMS folder, the start log and the registers on the recorder. Everything
  // on disk is removed again, so that the next run, into the other session, begins from the same
  // state.
  RunResult StartRun(RecorderSession& session) {
    FreshLogger();
    // The definition is a global that the start works on, so it is set back or the second run
    // would begin with the first one's values.
    gMeasurementDefinition = TMeasurementDefinition{};
    StartRecorder(GetParam(), GetParam().type);
    // Has to come after StartRecorder, whose recorder it replaces, and before Connect, which reads
    // the registers.
    if (programmed) Reprogram();
    EXPECT_TRUE(Connect(session)) << ::testing::PrintToString(progress.lines());
    // Drops what the connect has logged, so that the recorder's log begins with the start.
    recorder->ClearLog();
    // Times are counted in days and a day has 1440 minutes, so this puts the start ten minutes
    // ahead of the clock.
    gMeasurementDefinition.SetStartDateTime(Clock() + 10.0 / 1440);
    StartOptions o;
    o.now = options.now;
    o.clockCommandDelay = 0;
    const std::size_t before = startProgress.lines().size();
    // The program's own estimate and reports, which fill the session's battery
    // estimate and interval slots.
    const fs::path nms = data.path() / "NMS";
    fs::create_directories(nms);
    SetProgramDefinitionFiles({.nmsFolder = nms, .templateListFile = {}});
    // The start fixture's shell, the ProgramShell around it and the worker must all be given the
    // same session; one left on another would spread the results over two.
    start.session = &session;
    UserSettings settings;
    ProgramShell shell(start, options.now, settings, session);
    worker = std::make_unique<StartWorker>(link, session, startProgress, shell, *steps, gMeasurementDefinition, o);
    StartThread thread(*worker);
    // Join waits for the worker to end. Only then may the lines, files and registers be read, as
    // nothing writes to them any longer.
    EXPECT_TRUE(thread.Join()) << ::testing::PrintToString(startProgress.lines());
    // This setting is global too and would go on naming a folder that is removed a few lines
    // below.
    SetProgramDefinitionFiles({});
    const auto all = startProgress.lines();
    RunResult r{FilesUnder(Folder(session)), {all.begin() + std::ptrdiff_t(before), all.end()}};
    // The prefix keeps these files apart from files of the same name in the session's folder. The
    // map is a temporary that lives as long as the loop, so its contents can be moved out.
    for (auto& [name, bytes] : FilesUnder(nms)) r.files["NMS/" + name] = std::move(bytes);
    fs::remove_all(nms);
    // The log and the registers are entered as if they were files, so ExpectSameRun compares them
    // byte for byte without a check of their own.
    r.files["start log"] = FileBytes(StartLog());
    const auto onRecorder = recorder->Registers();
    r.files["settings on the recorder"] = std::string(onRecorder.begin(), onRecorder.end());
    fs::remove_all(Folder(session));
    // The log lies outside the session's folder and has to be removed separately, or the second
    // run would find the first one's.
    fs::remove(StartLog());
    return r;
  }
  // The recorder as an earlier start left it: changes to the registers of the fixture's recorder.
  std::function<void(RegisterImage&)> programmed;

 private:
  // Builds the recorder again with changed registers. The changes go in before SealSettings, so
  // that it works on the image as finally programmed, and the finished image is what the simulated
  // model is given.
  void Reprogram() {
    RegisterImage rid = RidFor(setup);
    programmed(rid);
    SealSettings(rid, setup);
    sim::SimModel model = sim::SimModelFor(setup.type, {.firmware = setup.firmware, .serial = setup.serial});
    // RAM, clock and trim are set by hand as well, because this model is made from scratch and
    // takes nothing over from the recorder it replaces.
    model.registers = Bytes(rid);
    model.ram = RamFor(setup);
    model.clock = {0x14, 0x12, 0x26, 0x05, 0x29, 0x10};
    model.clockControl = {0x00, 0x20};
    model.trim = 0x42;
    // The assignment destroys the former recorder, so pointers or paths taken from it must not be
    // used afterwards.
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    recorder->EndReadsItLeavesWaiting(link.Form2.ComPort);
    // The new recorder has a device path of its own; without this line the link would still try to
    // reach the old one.
    link.settings.gComPort = recorder->DevicePath();
  }
};

// The start writes 6 as the new sequence number into the session, and the same 6 leads the name of
// the .MDD file, while the .RDD file carries the recorder's name alone. The program's session must
// still show 0 and an empty file base until the second run.
TEST_P(StartIntoSession, WritesTheSameImageAndFilesAndLeavesTheProgramSessionAlone) {
  RecorderSession own;
  const RunResult ownRun = StartRun(own);
  EXPECT_EQ(own.gNewSequenceNumber, 6);
  EXPECT_FALSE(own.gMddFileBase.empty());
  EXPECT_TRUE(ownRun.files.contains(CurrentLogger(own).RecorderName + ".RDD"));
  EXPECT_TRUE(ownRun.files.contains("6" + CurrentLogger(own).RecorderName + ".MDD"));
  ExpectUntouched(ProgramSession(), *programLoggerAtStart);
  EXPECT_EQ(ProgramSession().gNewSequenceNumber, 0);
  EXPECT_TRUE(ProgramSession().gMddFileBase.empty());

  const RunResult programRun = StartRun(ProgramSession());
  ExpectSameRun(ownRun, programRun);
  ExpectSameFields(own, ProgramSession());
}

// Four models go through the same start; the setups differ in model, firmware and, for one, the
// serial number.
INSTANTIATE_TEST_SUITE_P(Models, StartIntoSession,
                         ::testing::Values(RecorderSetup{.type = QBXVessaNr, .firmware = 20, .pssm = 2},
                                           RecorderSetup{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2},
                                           RecorderSetup{.type = QBXTiskNr, .firmware = 9, .pssm = 2},
                                           RecorderSetup{.type = QbxTiltNr, .firmware = 5, .pssm = 2}),
                         [](const auto& info) { return "Model" + std::to_string(int(info.param.type)); });

// A recorder whose last definition measured secondary in the first interval slot, without the
// acceleration filter, and primary in the others: the program's estimate during the start
// decodes those slots from the recorder's registers and leaves them in the worker's session only.
class StartSlotsIntoSession : public StartIntoSession {};

TEST_P(StartSlotsIntoSession, LeavesTheRecordersSlotsInTheWorkersSessionOnly) {
  // Set before the first StartRun and kept for the second, so both runs meet a recorder with the
  // same registers.
  programmed = [](RegisterImage& rid) {
    for (int k = 1; k <= 7; ++k) rid[std::size_t(IntervalSlotRegister(k))] = 0x08 | 0x02;  // on, minutes
    // The first slot ends up as 0x0A | 0x30 = 0x3A. The others stay at 0x0A, and with the 0x10 bit
    // clear they are read as primary.
    rid[std::size_t(IntervalSlotRegister(1))] |= 0x10 | 0x20;  // secondary, unfiltered acceleration
    // The slot's value lies three registers after its flags and is expected back as Value 7.
    rid[std::size_t(IntervalSlotRegister(1) + 3)] = 7;
  };
  RecorderSession own;
  const RunResult ownRun = StartRun(own);
  const auto& slots = own.gIntervalSlots;
  EXPECT_TRUE(slots[0].Enabled);
  EXPECT_TRUE(slots[0].Secondary);
  EXPECT_FALSE(slots[0].Primary);
  EXPECT_TRUE(slots[0].NoAccFilter);
  EXPECT_EQ(slots[0].Value, 7);
  // Counting starts at 1 because the first slot, checked above, is the one that differs.
  for (std::size_t k = 1; k < slots.size(); ++k) {
    EXPECT_TRUE(slots[k].Enabled) << k;
    EXPECT_TRUE(slots[k].Primary) << k;
    EXPECT_FALSE(slots[k].NoAccFilter) << k;
  }
  EXPECT_FALSE(own.gSaveBuffInFirstSlot) << "a buffer of the heart-rate recorders only";
  ExpectUntouched(ProgramSession(), *programLoggerAtStart);

  const RunResult programRun = StartRun(ProgramSession());
  ExpectSameRun(ownRun, programRun);
  ExpectSameFields(own, ProgramSession());
}

// Tests belong to the fixture they name, so this suite needs its own list of models and does not
// run the test of the class it derives from.
INSTANTIATE_TEST_SUITE_P(Models, StartSlotsIntoSession,
                         ::testing::Values(RecorderSetup{.type = QbxTiltNr, .firmware = 5, .pssm = 2}),
                         [](const auto& info) { return "Model" + std::to_string(int(info.param.type)); });

}  // namespace
}  // namespace velmora::test
