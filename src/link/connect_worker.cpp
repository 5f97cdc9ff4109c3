/*
 * Carries a connection from the first contact to an on-line recorder: it finds the rate and model
 * that answer, reads the registers and RAM, judges the stored data, writes the files and reports,
 * and last sends changed settings back. ConnectAndRetrieveId holds the order, and it matters,
 * because later steps work on what earlier ones left in session_ and link_.gIoBuffer, where one
 * reply overwrites another. A step that returns false ends the run. Run turns exceptions into a
 * message and reports the result to the progress window, and ConnectThread puts it on a thread of
 * its own.
 */
#include "link/connect_worker.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/conversion_model_rows.h"
#include "core/session_model_switch.h"
#include "core/model_set.h"
#include "core/application_type.h"
#include "core/bcd.h"
#include "core/checksum.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/date_time_text.h"
#include "core/global_variables.h"
#include "core/link_model_rows.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_decoding.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "core/time_arithmetic.h"
#include "core/utc.h"
#include "link/calibration_report.h"
#include "link/clock_files.h"
#include "link/image_routines.h"
#include "link/info_report.h"
#include "link/memory_use.h"
#include "link/memory_use_input.h"
#include "link/recorder_files.h"
#include "link/recorder_identity.h"
#include "link/rid_calibration.h"
#include "link/rid_calibration_load.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

// The estimate's measurement count; an estimate that gave no number (a family it does not
// count) leaves the count out of the connection message instead of ending the connection.
std::optional<long long> WholeNumber(const std::string& text) {
  long long v = 0;
  // from_chars stops at the first character that does not fit, so the end test is what turns 12.5
  // or a trailing blank into no number.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

constexpr std::uint8_t kCmdRam = 5;
constexpr std::uint8_t kCmdClock = 23;
constexpr std::uint8_t kCmdClockControl = 25;
constexpr std::uint8_t kCmdClockTrim = 27;
constexpr std::uint8_t kCmdSleepStatus = 18;

std::string NotSupportedCaption() {
  return "Please use " + std::string(ApplicationName(gApplicationType == atVelmora ? atQuorra : atVelmora));
}

std::string NotSupportedText() {
  switch (gApplicationType) {
    case atQuorra: return "This recorder is not supported by Quorra";
    case atVelmora: return "This recorder is not supported by Velmora";
    case atFennick: return "This recorder is not supported by Fennick";
    default: return "This recorder is not supported";
  }
}

// The settings checksum of an image recomputed and stored at the model's CRCA.
void RefreshImageCrc(RegisterImage& image, const RecorderSession& session) {
  const TLoggerType t = CurrentLogger(session).TypeNr();
  StoreImageCrc(image, SettingsImageCrc(image, t, session), gTypeTable[t].CRCA);
}

std::size_t LargestRegisterCount() {
  std::size_t n = 0;
  for (const TRec& row : gTypeTable) n = std::max<std::size_t>(n, row.MaxInd);
  return n;
}

std::size_t LargestRamSize() {
  std::size_t n = 0;
  for (const TRec& row : gTypeTable) n = std::max<std::size_t>(n, row.MaxRam);
  return n;
}

}  // namespace

void ConnectWorker::LoadCalibrationOfRid() {
  // A recorder whose firmware counts in other widths than the model's assumed one gets its own
  // full scale before its ranges fill the register and backup limit sets.
  shell_.SetRawCountLimits();
  // The qualifier is needed: inside the class the bare name finds this member function, not the
  // free one.
  velmora::LoadCalibrationOfRid(session_, [this](const RegisterImage& image, const std::string& fileWord) {
    shell_.CheckModelConstants(image, fileWord);
  });
}

void ConnectWorker::CheckMemoryBytesUsed() {
  // The count passes through the session's 32-bit field, where the check can correct it, and comes
  // back from there.
  session_.gLastUplNrByte = int32_t(memoryBytes_);
  CheckMeasBytesUsed(true, true, true, session_);
  memoryBytes_ = session_.gLastUplNrByte;
}

bool IsDualBaudType(int type) { return HasDualBaudRate(type); }

std::uint32_t AlternativeBaudRate(int type) {
  // The older recorders of these models answer at 9600 baud.
  return IsDualBaudType(type) ? 9600 : 0;
}

ConnectWorker::ConnectWorker(LinkSession& link, RecorderSession& session, ConnectProgress& progress,
                             ConnectShell& shell, ConnectOptions options)
    : link_(link), session_(session), progress_(progress), shell_(shell), options_(std::move(options)) {}

int ConnectWorker::type() const { return CurrentLogger(session_).TypeNr(); }
int ConnectWorker::firmware() const { return CurrentLogger(session_).RecVersion(); }
// A clock given in the options takes precedence, which gives callers control over the dates
// written.
TDateTime ConnectWorker::now() const { return options_.now ? options_.now() : Now(); }

// The cancel flag is cleared before the run, so an earlier cancel does not end this one, and again
// after it, so it does not reach the next user of gDelay. An exception is kept inside, and one
// that follows a cancel shows no box. finished comes last because it closes the window's modal
// loop.
void ConnectWorker::Run() {
  link_.gDelay.ClearCanceled();
  try {
    ConnectAndRetrieveId();
  } catch (const std::exception& e) {
    if (!link_.gDelay.Canceled()) ShowMessageBox("Unhandled error occured", e.what(), MB_ICONERROR);
  }
  link_.gDelay.ClearCanceled();
  if (success_) shell_.ConnectionSucceeded();
  progress_.finished(success_ ? kConnectResultOk : kConnectResultAbort);
}

bool ConnectWorker::sendOld(std::uint8_t cmd, int n) {
  // An old type 0 knows no acknowledge, so its replies come straight after the echo.
  if (type() == TarvikZellNr && session_.gType0OldSerial) return link_.SendCommandNoAck(cmd, n);
  return link_.SendCommand(cmd, n);
}

void ConnectWorker::ReportConnectFault() {
  // A port that could not be opened says why, in the system's words.
  link_.Form2.ComErrorInfo(link_.gComError, link_.gComError == ceDeviceError ? link_.gPortErrorText : "");
  shell_.SetStatusBar(gPowOnTypes[CurrentLogger(session_).TypeNr()] ? "PowOn" : "", 2);
  // Puts back the time saved at the start, as this attempt did not lead to a connection.
  session_.gPcConnectionTime = savedConnectionTime_;
}

void ConnectWorker::EndSessionAndReportConnectFault() {
  // Saved so that, whatever EndSession does to gComError, the report names the fault that caused
  // it.
  const auto code = link_.gComError;
  EndSession();
  link_.gComError = code;
  ReportConnectFault();
}

void ConnectWorker::EndSession() { link_.EndSession(type()); }

// ConfirmType calls this a second time after a model switch, so the flags of a previous run are
// reset here. rerunDone_ is not among them, which is what limits the recursion to one.
void ConnectWorker::ConnectAndRetrieveId() {
  // A. Start.
  session_.gTypeSwitched = session_.gConnFlag37 = session_.gConnFlag36 = session_.gDataRetrieved =
      session_.gNoDataPending = false;
  session_.gRecorderOpFailed = session_.gPowerDownRegistered = session_.gCrcPassedOnCompare = false;
  link_.gComError = ceOk;
  link_.recorder.TypeNr = type();
  savedConnectionTime_ = session_.gPcConnectionTime;
  ClearExtraMeasurements(session_);
  line("Connecting to recorder");
  link_.gDelay.Reset();
  progress_.enableCancel(true);

  // B. Connection.
  int attempt = 0;
  if (!Connect(attempt)) return;

  // C. Identity and model.
  const std::string attemptText = session_.gDeviceFromWizard ? "" : std::to_string(attempt);
  last("Connecting to recorder " + attemptText + "\tOK");
  link_.gDelay.Reset();
  progress_.enableCancel(false);
  session_.gPcConnectionTime = FormatDateTime("ddddd tt", now(), options_.formats);

  TLoggerType found = CurrentLogger(session_).TypeNr();
  if (!ReadIdentity(found)) return;
  if (!ConfirmType(found)) return;
  publish();

  // D. Firmware and the register image.
  if (!ReadRid()) return;

  // E. Folders and file names.
  PrepareFiles();
  publish();

  // F. RAM.
  if (!ReadRam()) return;

  // G. Calibration and conversion settings.
  LoadCalibrationOfRid();
  transmissionTime_ = shell_.ReadRecorderIni(CurrentLogger(session_).RecorderName);
  SetFirmwareFlags(session_.gRidImage, session_);
  if (type() == QbxUlvoAtHrtNr) {
    // Word n starts at register 2n: word 94 at 188 and word 95 at 190.
    session_.gRidWord94 = session_.gRidImage.wordAt(188);
    session_.gRidWord95 = session_.gRidImage.wordAt(190);
    session_.gRidByte196 = session_.gRidImage[196];
    session_.gRidByte197 = session_.gRidImage[197];
  }
  if (type() == TarvikZellNr) {
    // Register 11 may be 7 or 15 under the first flag and 15, 23 or 31 under the second; another
    // value is noted in the window and the connection goes on.
    const uint8_t r11 = session_.gRidImage[11];
    if ((session_.gType0Fw12to14 && r11 != 7 && r11 != 15) ||
        (session_.gType0Fw15to17 && r11 != 15 && r11 != 23 && r11 != 31))
      line("Testing eeprom size \tfault");
  }

  // H. Power-down test.
  TestPowerDown();

  // I. Data in memory.
  ComputeMemoryInUse();

  // J. Measurement state.
  EvaluateState();

  // K. Clock.
  ReadClock();

  // L. Files and reports.
  WriteFilesAndReports();
  shell_.SetStatusBar("Meas.seq.no: " + std::to_string(CurrentLogger(session_).SequenceNumber()), 1);
  shell_.SetStatusBar("On-line", 2);
  // Set before the messages and the final writes, so a fault while writing settings, or an
  // exception there, still ends as a connected recorder.
  success_ = true;
  session_.gReconState = 0;

  // M. Messages.
  ShowStateMessages();

  // N. Final writes.
  if (type() == QBXGPSNr) ReadRidPosition(session_);
  shell_.ClearPressureCorrections();
  UpdateSettings();
  session_.gCompareRidInSnms = true;
  if (type() == TarvikCompassNr) session_.gRid38Is70 = session_.gRidImage[38] == 70;
  publish();
}

// With a device from the wizard one model or two are tried once; without it attempts repeat until
// one succeeds, the user cancels or gConnectRetries is reached. A cancel in the second case
// returns without a fault report.
bool ConnectWorker::Connect(int& attempt) {
  auto& s = link_.settings;
  const int t = type();
  if (session_.gDeviceFromWizard) {
    auto connectAndIdentify = [&](int as) {
      if (!link_.ConnectRecorder(as)) return false;
      // ReadIdentity sends nothing in the wizard case and takes this reply from gIoBuffer. Force
      // applies the waits because the model is still in doubt.
      if (!link_.SendCommand(kCmdIdentity, 4, 0, true)) link_.gConnected = false;
      return link_.gConnected;
    };
    if (!connectAndIdentify(t)) {
      // Second guess by power supply: a model from gPowOnTypes is tried as PTHessalNr on a cable,
      // the others as QBXVessaNr without one.
      if (gPowOnTypes[t]) {
        if (connectAndIdentify(PTHessalNr)) s.gUseCable = true;
      } else if (connectAndIdentify(QBXVessaNr)) {
        s.gUseCable = false;
      }
    }
  } else {
    // Rates strictly between 2400 and 9600 are replaced, so 4800 is and 2400 is not.
    if (s.gBaudRate > 2400 && s.gBaudRate < 9600 && options_.baudTrimOn) s.gBaudRate = options_.preferredBaud;
    bool r = false;
    do {
      if (link_.gDelay.Canceled()) return false;
      ++attempt;
      last("Connecting to recorder " + std::to_string(attempt));
      r = link_.ConnectRecorder(t);
      wait(s.gConnectRetryDelay);
      if (!r && IsDualBaudType(t)) {
        if (link_.gDelay.Canceled()) return false;
        const auto nominal = static_cast<std::uint32_t>(gTypeTable[t].Baud);
        // The rate swaps and stays swapped: starting at a nominal 4800, the first attempt tries
        // 4800 then 9600, the second 9600 then 4800.
        s.gBaudRate = s.gBaudRate == nominal ? AlternativeBaudRate(t) : nominal;
        r = link_.ConnectRecorder(t);
        wait(s.gConnectRetryDelay);
      }
      // TarvikZellNr gets an extra try at 9600 in all but the last attempt; with five retries that
      // is attempts 1 to 4.
      if (!r && t == TarvikZellNr && attempt < s.gConnectRetries) {
        s.gBaudRate = 9600;
        r = link_.ConnectRecorder(t);
        wait(s.gConnectRetryDelay);
      }
    } while (!r && attempt < s.gConnectRetries);
    // Cancel pressed during the last attempt ends the attempts as during any other one.
    if (!r && link_.gDelay.Canceled()) return false;
  }
  if (link_.gConnected) return true;
  // No answer is a time-out; a port that would not open is no silent recorder.
  if (link_.gComError != ceDeviceError) link_.gComError = ceTimeoutOnCommandEcho;
  last("Connecting to recorder " + (session_.gDeviceFromWizard ? std::string() : std::to_string(attempt)) + "\tFault");
  ReportConnectFault();
  return false;
}

bool ConnectWorker::ReadIdentity(TLoggerType& found) {
  auto& l = CurrentLogger(session_);
  line("Retrieving recorder EP-ID");
  if (session_.gDeviceFromWizard) {
    wait(100);
  } else {
    const bool ok =
        gMultiIntervalTypes[type()] ? link_.SendCommand(kCmdIdentity, 4) : link_.SendCommandNoAck(kCmdIdentity, 4);
    if (!ok) {
      last("Retrieving recorder EP-ID..\tFault");
      EndSessionAndReportConnectFault();
      return false;
    }
  }
  last("Retrieving recorder EP-ID..\tOK");
  const auto& io = link_.gIoBuffer;
  // Slot 4 is the high byte: 2 and 37 give 2 * 256 + 37 = 549, the highest serial number that can
  // still count as old below.
  l.SetSerialNumber(io[4] * 256 + io[3]);
  found = TypeFromTypeCode(io[1]).value_or(l.TypeNr());
  // All three must hold; such a recorder is not asked for its version, and ReadRid fills that in.
  session_.gType0OldSerial = link_.settings.gBaudRate == 9600 && found == TarvikZellNr && l.SerialNumber() <= 549;

  if (!session_.gType0OldSerial) {
    line("Confirming type & version");
    if (!link_.SendCommand(gTypeTable[found].CmVNr, 2)) {
      last("Confirming type & version..\tFault");
      EndSessionAndReportConnectFault();
      return false;
    }
    const std::uint8_t code = io[1];
    l.SetRecVersion(io[2]);
    session_.gRecVersionText = std::to_string(io[2]);
    // A known code in the version reply outranks the one from the identity; with an unknown one
    // that is confirmed, found keeps the identity's type.
    if (auto known = TypeFromTypeCode(code)) {
      found = *known;
    } else if (!ConfirmUnknownType()) {
      EndSession();
      return false;
    }
    SetOldFirmwareFlags(found, session_);
    // An old serial number does not get here, so version 7 passes there while a version below 8 is
    // rejected here.
    if (found == TarvikZellNr && l.RecVersion() < 8) {
      last("Confirming type & version..\tFault");
      RejectRecorderType(code, session_);
      shell_.SetStatusBar("", 2);
      EndSession();
      return false;
    }
    last("Confirming type & version..\tOK");
  }
  return true;
}

// False has two meanings: with gTypeSwitched set the session now has the new model and the run
// must start again, without it the recorder is not supported.
bool ConnectWorker::ConfirmRecorderType(TLoggerType found) {
  auto& l = CurrentLogger(session_);
  if (found == l.TypeNr()) return true;
  if (l.IsValidType(found)) {
    // The window reloads its settings for the new model, so the port and rate that reached this
    // recorder are carried across the switch.
    const auto port = link_.settings.gComPort;
    const auto baud = link_.settings.gBaudRate;
    // The worker's own session takes the new model; the window only shows it.
    SwitchSessionModel(session_, found);
    shell_.SwitchRecorderModel(found);
    session_.gTypeSwitched = true;
    link_.settings.gComPort = port;
    link_.settings.gBaudRate = baud;
    return false;
  }
  ShowMessageBox("Type error", "The recorder is not supported", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}

bool ConnectWorker::ConfirmType(TLoggerType found) {
  auto& l = CurrentLogger(session_);
  session_.AllocateImages(LargestRegisterCount(), LargestRamSize());
  line("Testing recorder ID for type");
  if (rerunDone_ && found != l.TypeNr()) {
    // The run for the switched model found yet another model: no third run.
    last("Testing recorder ID for type..\tFault");
    shell_.SetStatusBar("", 2);
    EndSession();
    return false;
  }
  if (!ConfirmRecorderType(found)) {
    last("Testing recorder ID for type..\tFault");
    // One more run for the new model, and only when the main window did switch.
    if (session_.gTypeSwitched && !rerunDone_ && l.TypeNr() == found) {
      rerunDone_ = true;
      line("Recorder type changed to " + l.LoggerTypeName(session_));
      ConnectAndRetrieveId();
      // The inner run has done the rest and set success_ if it got through, so the outer run just
      // stops.
      return false;
    }
    if (!session_.gTypeSwitched)
      ShowMessageBox(NotSupportedCaption(), NotSupportedText(), MB_ICONINFORMATION | MB_SETFOREGROUND);
    shell_.SetStatusBar("", 2);
    EndSession();
    return false;
  }
  last("Testing recorder ID for type..\tOK");
  // The link keeps its own copy of type and version, from which it chooses its waits, so it
  // follows the confirmed model.
  link_.recorder.TypeNr = l.TypeNr();
  link_.recorder.RecVersion = l.RecVersion();
  if (session_.gDeviceFromWizard && !gMultiIntervalTypes[type()]) wait(100);
  return true;
}

// The first reply fills both gRidReadBack and gSettingsImage. When its checksum fails, a second
// reply replaces gRidReadBack alone, which leaves two separate reads to compare: equal ones are
// accepted even though neither checksum holds, and gCrcPassedOnCompare records it.
bool ConnectWorker::ReadRid() {
  auto& l = CurrentLogger(session_);
  const int t = type();
  WarnUnknownFirmwareVersion(session_);
  if (t == TarvikZellNr) {
    if (session_.gType0OldSerial) {
      // Version 7 holds until the image arrives and its register 9 gives the real number.
      l.SetRecVersion(7);
      session_.gRecVersionText = "7";
    }
    SetType0FirmwareFlags(session_);
    session_.gFwAbove12 = l.RecVersion() > 12;
  } else if (t == QbxMagneticNr) {
    SetVersionFeatureFlags(session_);
  }
  const int fw = l.RecVersion();
  if (!KeepsOwnEncodeFlag(t)) session_.gEncodeFlag = SendsEncodedSettings(t, fw);
  if (HoldsTypeFirmwareFlag(t)) session_.gTypeFwFlags[t] = TypeFirmwareFlag(t, fw);

  const int count = l.GetMaxIndSize(session_);
  line("Retrieving  recorder RID");
  if (!sendOld(kCmdReadRid, count)) {
    last("Retrieving recorder RID..\tFault");
    EndSessionAndReportConnectFault();
    return false;
  }
  last("Retrieving recorder RID..\tOK");
  line("Testing recorder sub-type");
  // Slot 1 of the reply is register 1; for the models concerned Quorra goes on only when it holds
  // 16.
  if (gApplicationType == atQuorra && link_.gIoBuffer[1] != 16 && NeedsFullEditionSubType(t)) {
    last("Testing recorder sub-type..\tFault");
    ShowMessageBox("Please use " + std::string(ApplicationName(atVelmora)), "This recorder is not supported by Quorra",
                   MB_ICONINFORMATION | MB_SETFOREGROUND);
    shell_.SetStatusBar("", 2);
    EndSession();
    return false;
  }
  last("Testing recorder sub-type..\tOK");
  l.SetRecorderName();
  const bool early = t == QBXUlvoHrtActivityNr && fw < 7;
  // Patched in the buffer, before the copies, so that each image gets the patched bytes.
  if (early) PatchEarlyRidFromResource(link_.gIoBuffer, l.RecorderName);
  CopyReplyToImage(link_.gIoBuffer, session_.gRidReadBack, session_);
  if (t == TarvikZellNr && session_.gType0OldSerial) {
    l.SetRecVersion(session_.gRidReadBack[9]);
    session_.gRecVersionText = std::to_string(session_.gRidReadBack[9]);
  }
  DetermineSubType(session_.gRidReadBack, session_);
  SetFirmwareFlags(session_.gRidReadBack, session_);
  CopyReplyToImage(link_.gIoBuffer, session_.gSettingsImage, session_);
  l.SetRecorderName();

  if (session_.gCrcTestOnRid) {
    line("Making CRC test     ");
    if (RidCrcOk(session_.gRidReadBack, count, l.TypeNr(), session_)) {
      last("Making CRC test..     \tOK");
    } else {
      last("Making CRC test..     \tFault");
      line("Retrieving recorder RID 2");
      if (!sendOld(kCmdReadRid, count)) {
        last("Retrieving recorder RID 2..\tFault");
        EndSessionAndReportConnectFault();
        return false;
      }
      last("Retrieving recorder RID 2..\tOK");
      if (early) PatchEarlyRidFromResource(link_.gIoBuffer, l.RecorderName);
      CopyReplyToImage(link_.gIoBuffer, session_.gRidReadBack, session_);
      line("Making CRC test 2    ");
      if (RidCrcOk(session_.gRidReadBack, count, l.TypeNr(), session_)) {
        last("Making CRC test 2..     \tOK");
      } else {
        last("Making CRC test 2..     \tFault");
        line("Making RID comparison: ");
        if (!SettingsMatchReadBack(session_.gSettingsImage, session_.gRidReadBack, count)) {
          last("Making RID comparison: \tFault");
          ShowMessageBox("CRC error", "The CRC test and 2xRID compare failed!\rPlease try again",
                         MB_ICONERROR | MB_SETFOREGROUND);
          EndSession();
          return false;
        }
        last("Making RID comparison: \tOK");
        session_.gCrcPassedOnCompare = true;
      }
    }
  }
  // gIoBuffer holds the latest reply, first or second, so gRidImage is built from the same bytes
  // as gRidReadBack.
  CopyIoBufferToRid(link_.gIoBuffer, session_);
  ReadImageSettings(session_.gRidReadBack, session_);
  DetermineSubType(session_.gRidImage, session_);
  if (session_.gRidImage[9] != l.RecVersion() && t != PTHessalNr) {
    // The version from the version command wins over register 9 of the image. For an old serial
    // number the two already agree, since its version was taken from that register.
    session_.gRidImage[9] = session_.gRidReadBack[9] = l.RecVersion();
    line("RID showing wrong SW-version!");
  }
  SerialNumberFromRid(session_);
  CopyRidToMed(session_);
  FormatRidIdentification(session_.gRidImage, session_);
  return true;
}

void ConnectWorker::PrepareFiles() {
  auto& l = CurrentLogger(session_);
  const std::filesystem::path folder = shell_.RecorderDataFolder(l.RecorderName);
  // With ec the calls report a file-system error instead of throwing, so a folder that cannot be
  // made does not end the connection.
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec) && std::filesystem::create_directories(folder, ec)) {
    line("Created recorder data-directory:");
    line(folder.string());
  }
  session_.gRecorderFileBase = RecorderFileBase(folder, l.RecorderName).string();
  SetSequenceFileBase(session_, folder);
  shell_.SetRecorderFiles(folder, l.RecorderName, session_.gSequenceNr);

  line("Making the MED file");
  session_.gRitFlag = false;
  const std::size_t count = l.GetMaxIndSize(session_);
  if (SaveMedFile(session_.gSequenceFileBase, session_.gMedImage.registers().first(count), shell_.Listings())) {
    last("Making the MED file..\tOK");
    const std::filesystem::path mdd = session_.gSequenceFileBase + ".MDD";
    if (std::filesystem::exists(mdd, ec)) {
      session_.gRitFlag = true;
      shell_.ListMddFile(mdd);
    }
  } else {
    last("Making the MED file..\tFault");
  }
  session_.gUseRbd = shell_.ReadRbdFile(l.RecorderName);
}

// Must leave its reply in gIoBuffer: TestPowerDown and ComputeMemoryInUse read the RAM registers
// from there, so no other command may run before ReadClock.
bool ConnectWorker::ReadRam() {
  const int t = type();
  const int ramSize = gTypeTable[t].MaxRam;
  line("Retrieving RAM data");
  bool ok;
  if (t == TarvikZellNr && session_.gType0OldSerial) {
    ok = link_.SendCommandNoAck(kCmdRam, ramSize);
  } else {
    if (IsHeartOrActivityModel(t)) wait(1000);
    ok = link_.SendCommand(kCmdRam, ramSize);
  }
  if (!ok) {
    last("Retrieving RAM data..\tFault");
    EndSessionAndReportConnectFault();
    return false;
  }
  last("Retrieving RAM data..\tOK");
  for (int r = 1; r <= ramSize && r <= int(session_.gRamImage.highest()); ++r)
    session_.gRamImage[r] = link_.gIoBuffer[r];
  line("Making the MRD file");
  if (SaveMrdFile(session_.gSequenceFileBase, std::span<const uint8_t>(link_.gIoBuffer).subspan(1, ramSize),
                  shell_.Listings()))
    last("Making the MRD file..\tOK");
  else
    last("Making the MRD file..\tFault");
  return true;
}

void ConnectWorker::TestPowerDown() {
  const int t = type();
  const int fw = firmware();
  auto rid = [this](int r) { return session_.gRidImage[r]; };
  auto ramReg = [&](int r) { return link_.gIoBuffer[r]; };
  line("Testing for power-down");
  const bool laterOld = HasFirstPointerLayout(t, fw);
  bool indicator = false;
  if (t == PTHessalNr) indicator = rid(57) || rid(39) || (ramReg(15) & 0x03);
  // For these models the result replaces the one above rather than adding to it, and the RAM
  // copies of both registers count too.
  if (KeepsPowerDownInRam(t, fw)) indicator = rid(57) || rid(39) || ramReg(39) || ramReg(57);
  bool registered;
  if (IsLaterGenerationModel(t))
    registered = indicator || (laterOld && ramReg(381));
  else
    registered = rid(57) || (gPowOnTypes[t] && rid(39)) || ramReg(57);
  session_.gPowerDownRegistered = registered;
  if (!registered) {
    last("Testing power-down..\tOK");
    return;
  }
  // After a power-down the memory pointer in RAM is replaced by the one kept in the RID image,
  // because the count in ComputeMemoryInUse is made from gIoBuffer. The first branch moves
  // registers 293 to 296 into slots 48 to 51.
  auto& io = link_.gIoBuffer;
  if (laterOld) {
    for (int i = 0; i < 4; ++i) io[48 + i] = session_.gRidImage[293 + i];
  } else {
    for (int r : {48, 49, 50}) io[r] = session_.gRidImage[r];
    if (t == TarvikCTDnr) io[51] = session_.gRidImage[51];
  }
  last(rid(57) || ramReg(57) ? "Testing for power-down..\tfault" : "Testing for power-down..\tfault <--RAM detec.");
}

void ConnectWorker::ComputeMemoryInUse() {
  auto& l = CurrentLogger(session_);
  const int t = type();
  const int fw = firmware();
  if (!session_.gPowerDownRegistered) {
    if (fw < gRstMinVersion[t] || (t == QBXWiskNr && fw < 30)) ReadExtraMeasurement(session_, link_.gIoBuffer);
  } else if (KeepsPowerDownInRam(t, fw) && t != TarvikZellUsbNr && link_.gIoBuffer[39]) {
    session_.gRidImage[39] = link_.gIoBuffer[39];
    if (!SaveRidFile(session_.gRecorderFileBase, session_.gRidImage.registers().first(l.GetMaxIndSize(session_))))
      line("Making the RID file..\tFault");
  }

  TMemoryUseInput in = CurrentMemoryUseInput(link_.gIoBuffer, session_);
  in.connected = true;  // the session learns of the connection only when the worker is done
  TMemoryUse use;
  // The order counts: HasFirstPointerLayout depends on the firmware and must be asked before
  // IsUsbLineModel, which could take the same model by type alone. Whatever matches nothing is
  // counted as banked.
  if (t == QBXVessaFNr) {
    use = ComputeMemoryUsedFlat512(in);
  } else if (HasFirstPointerLayout(t, fw)) {
    use = ComputeMemoryUsedLong293(in);
  } else if (IsUsbLineModel(t)) {
    use = ComputeMemoryUsedLong48(in);
  } else if (session_.gHrtExtLayout || session_.gHrtExtLayout2) {
    use = ComputeMemoryUsedBigEndian(in);
  } else if (CountsHeartMemory(t)) {
    use = ComputeMemoryUsedHeart(in);
  } else if (t == PTHessalNr) {
    const auto& io = link_.gIoBuffer;
    // Four bytes, lowest first: 0x10, 0x27, 0, 0 make 10000, and with 4 bytes per measurement that
    // is 2500. A remainder is dropped by the cast.
    use.bytes = int64_t(io[41]) | int64_t(io[42]) << 8 | int64_t(io[43]) << 16 | int64_t(io[44]) << 24;
    use.measurements = int64_t(use.bytes / session_.gBytesPerMeasurement[PTHessalNr]);
  } else if (t == KrestTxNr) {
    use = ComputeMemoryUsedTransmitter(in);
  } else if (t == QbxDremiNr) {
    use = ComputeMemoryUsedShort(in);
  } else if (t == QBXWiskNr && session_.gType3Fw30Mode1) {
    use = ComputeMemoryUsedTwoBytes(in);
  } else if (t == QBXTiskNr && session_.gType13Fw11) {
    use = ComputeMemoryUsedOneAndHalf(in);
  } else {
    use = ComputeMemoryUsedBanked(in);
  }
  if (use.corrupt) ShowMessageBox(use.corrupt->caption, use.corrupt->text, MB_ICONERROR | MB_SETFOREGROUND);
  memoryBytes_ = use.bytes;
  session_.gLastUplNrData = use.measurements;
  if (use.text) session_.gTdEquivalentText = *use.text;
  CheckMemoryBytesUsed();

  // After a power-down the RID image keeps the pointers it was read with.
  if (!session_.gPowerDownRegistered && !IsLaterGenerationModel(t))
    StoreMemoryPointerInRid(session_.gRidImage, link_.gIoBuffer, session_);
  if (!session_.gPowerDownRegistered) {
    const auto& io = link_.gIoBuffer;
    if (t == QBXGPSNr) {
      for (int i = 0; i < 3; ++i) session_.gRidImage[191 + i] = io[324 + i];
      for (int i = 0; i < 4; ++i) session_.gRidImage[161 + i] = io[231 + i];
    } else if (const int from = LogicPointerRamRegister(t); from != 0) {
      for (int i = 0; i < 3; ++i) session_.gRidImage[27 + i] = io[from + i];
    }
  }
  // Register 44 is the high byte, so 1 there and 2 in register 43 make sequence 258.
  l.SetSequenceNumber(session_.gRidImage[44] * 256 + session_.gRidImage[43]);
  // A fresh battery reads as full. The battery word lies outside the settings checksum, so the
  // image keeps the checksum the recorder stored: a RID taken with a wrong one is saved as read.
  MarkFreshBatteryFull(session_.gRidImage);
  l.RecorderNotSelected = false;
  session_.gConnectEstimate = shell_.EstimateBatteryAndMemory(now());
}

// Sets the flags from the byte count and register kRegPssm. With 500 bytes in memory, 0 gives
// gConnFlag36 and gConnFlag37 with data pending, 2 gives gDataRetrieved with nothing pending, 3
// leaves the data pending, and 1 clears gConnFlag36. With no bytes gNoDataPending is true whatever
// the register says.
void ConnectWorker::EvaluateState() {
  pssm_ = session_.gRidImage[kRegPssm];
  session_.gConnFlag36 = memoryBytes_ >= 1 && pssm_ != 1;
  session_.gConnFlag37 = pssm_ == 0;
  session_.gDataRetrieved = session_.gConnFlag36 && pssm_ == 2;
  if (!(session_.gConnFlag36 && (pssm_ == 2 || pssm_ == 3))) session_.gRetrieveByUserDefinition = false;
  session_.gNoDataPending = !session_.gConnFlag36 ? true : pssm_ == 0 ? false : pssm_ != 3;
  if (session_.gConnFlag36 && !session_.gDataRetrieved) {
    // The count is stored after the copy, which would overwrite it, and the timing is decoded
    // before the window takes it.
    CopyRidToMid(session_);
    KeepMemoryCountInMid(memoryBytes_, session_);
    DecodeMidTiming(true, session_);
    shell_.TakeMidTiming();
    session_.gMidImage[9] = CurrentLogger(session_).RecVersion();
    line("Making the MID file");
    if (SaveMidFile(session_.gSequenceFileBase,
                    session_.gMidImage.registers().first(CurrentLogger(session_).GetMaxIndSize(session_))))
      last("Making the MID file..\tOK");
    else
      last("Making the MID file..\tFault");
  }
}

// Each reply is decoded before the next command, since the three share gIoBuffer. A command that
// fails still has its fields filled from what the buffer holds, so Valid, set only when the three
// answered, tells whether they count.
void ConnectWorker::ReadClock() {
  auto& io = link_.gIoBuffer;
  auto& c = session_.gClockRecord;
  int answered = 0;
  line("Reading Clk-data     ");
  if (sendOld(kCmdClock, 6)) ++answered;
  // The date comes as day, month, year and the time as second, minute, hour, each in packed
  // decimal, so 0x59 reads 59.
  c.Year = BcdToByte(io[3]);
  c.Month = BcdToByte(io[2]);
  c.Day = BcdToByte(io[1]);
  c.Second = BcdToByte(io[4]);
  c.Minute = BcdToByte(io[5]);
  c.Hour = BcdToByte(io[6]);
  wait(options_.clockCommandDelay);
  if (sendOld(kCmdClockControl, 2)) ++answered;
  c.Contr1 = io[1];
  c.Contr2 = io[2];
  // Waits for this reply because bit 0x20 of Contr2 decides: when it is clear and the firmware is
  // below the model's limit, the hour read above is turned to 24-hour form.
  if (!(c.Contr2 & 0x20) && firmware() < gMsoMinVersion[type()]) Hour12To24(c.Hour);
  wait(options_.clockCommandDelay);
  if (sendOld(kCmdClockTrim, 1)) ++answered;
  c.Trim = io[1];
  c.Valid = answered == 3;
  last(c.Valid ? "Reading Clk-data     \tOK" : "Reading Clk-data     \tFault");

  c.PcTime = now();
  const std::filesystem::path ridClock = session_.gRecorderFileBase + ".CLK";
  const std::filesystem::path midClock = session_.gSequenceFileBase + ".CLK";
  // Read before the write below replaces the file.
  session_.gRidClockFileRead = ReadPrevClock(ridClock, session_.gPrevClockRecord);
  if (!WriteClockFile(ridClock, c, false)) line("Making the CLK file..\tFault");
  WriteClockReport(session_.gRecorderFileBase + ".CCT", c, "RID", now(), options_.formats);
  session_.gMidClockFileRead = ReadPrevClock(midClock, session_.gPrevClockRecord);
  if (session_.gConnFlag36 && !session_.gDataRetrieved && session_.gConnFlag37) {
    std::error_code ec;
    // Asked before the write, so that a write which returns false is a fault only when no file
    // stood there.
    const bool kept = std::filesystem::exists(midClock, ec);  // the sequence's first connection stays
    if (!WriteClockFile(midClock, c, true) && !kept) line("Making the CLK file..\tFault");
    // The report follows the file, so both keep the first connection of the sequence.
    TClockRecord first = c;
    ReadPrevClock(midClock, first);
    WriteClockReport(session_.gSequenceFileBase + ".CCT", first, "MID", now(), options_.formats);
  } else if (pssm_ != 0 && !session_.gPowerDownRegistered) {
    WriteClockDriftReport(session_.gRecorderFileBase + ".CCD",
                          session_.gRidClockFileRead ? &session_.gPrevClockRecord : nullptr, c, now(),
                          options_.formats);
  }
}

void ConnectWorker::WriteFilesAndReports() {
  auto& l = CurrentLogger(session_);
  const int t = type();
  line("Making the RID file");
  last(SaveRidFile(session_.gRecorderFileBase, session_.gRidImage.registers().first(l.GetMaxIndSize(session_)))
           ? "Making the RID file..\tOK"
           : "Making the RID file..\tFault");
  ReportContext ctx{now(), options_.formats, options_.datDecimalPoint, &session_, transmissionTime_};
  line("Making the RIT file");
  last(WriteRecorderInfoReport(ctx, false, link_.settings.gBaudRate) ? "Making the RIT file..\tOK"
                                                                     : "Making the RIT file..\tFault");
  line("Making the RCI file");
  if (IsTiCompensated(t, firmware()))
    session_.gCalReportOk = WriteTiCalibrationReport(ctx);
  else if (t == TarvikLCnr)
    session_.gCalReportOk = WriteLoadCellCalibrationReport(ctx);
  else
    session_.gCalReportOk = WriteCalibrationReport(ctx);
  last(session_.gCalReportOk ? "Making the RCI file..\tOK" : "Making the RCI file..\tFault");
  EvaluateCalibrationRangeStatus(session_);
}

// A power-down box comes in addition to the state message. Production tests skip the state message
// for a recorder that was asleep, and a wizard connection skips the warning for one that had taken
// no measurements.
void ConnectWorker::ShowStateMessages() {
  const char cr = '\r';
  if (session_.gPowerDownRegistered)
    ShowMessageBox("Power down fault",
                   std::string("A power down was registered by the recorder") + cr +
                       "This can be caused by an expired battery" + cr + "or a circuitry failure in the recorder" + cr +
                       "Connection was OK and the recorder is on-line" + cr,
                   MB_ICONWARNING | MB_SETFOREGROUND);
  if (options_.productionTest && pssm_ != 0) return;
  std::string text = std::string("The recorder is on-line!") + cr;
  if (pssm_ != 0) {
    ShowMessageBox("Connection OK", text + "The recorder was in sleep mode", MB_ICONINFORMATION | MB_SETFOREGROUND);
    return;
  }
  const uint8_t state = RecorderStartState(session_.gRidImage, session_);
  if (state <= 1) {
    if (session_.gDeviceFromWizard) return;
    text += state == 0 ? std::string("The recorder was initiated") + cr + "but NOT STARTED !"
                       : std::string("The recorder started") + cr + "but no measurements were taken !";
    const std::string disconnect = gPowOnTypes[type()] ? "If disconnected or removed from the ComBox"
                                   : state == 0        ? "If disconnect function used or cable unplugged"
                                                       : "If disconnect function used or unplugged";
    text += std::string() + cr + cr + "                  Warning" + cr +
            "The recorder has been REMOVED from measurement mode" + cr + disconnect + cr +
            "the recorder will goto sleep mode";
    ShowMessageBox("Connection OK", text, MB_ICONWARNING | MB_SETFOREGROUND);
    return;
  }
  text += std::string("The recorder was in measurement mode") + cr;
  if (!(session_.gConnFlag36 || session_.gExtraTempValid)) {
    text += "No measurements had been taken";
  } else if (const auto count = WholeNumber(session_.gConnectEstimate.MF10St)) {
    text += "Number of measurements taken: " + std::to_string(*count);
  }
  ShowMessageBox("Connection OK", text, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

// Writes settings only when the recorder was found with kRegPssm at 0. SendStatusByte serves newer
// firmware; for older firmware the image is rebuilt from the RID, changed, given a new checksum
// and sent in the form the model takes. A fault is shown but leaves success_ as it is.
void ConnectWorker::UpdateSettings() {
  auto& l = CurrentLogger(session_);
  const int t = type();
  const int fw = firmware();
  if (!(t == TarvikZellNr && session_.gType0OldSerial) && pssm_ == 0) {
    line("Updating settings to recorder");
    wait(1000);
    auto& io = link_.gIoBuffer;
    bool ok;
    if (fw >= gLayoutMinVersion[t]) {
      ok = SendStatusByte(link_, 3, session_);
    } else {
      for (std::size_t r = 1; r <= l.GetMaxIndSize(session_); ++r) session_.gSettingsImage[r] = session_.gRidImage[r];
      // A value of 3 is what EvaluateState reads as data still to be retrieved; 57 and 39 are
      // among the registers TestPowerDown examines, so they are cleared along with it.
      session_.gSettingsImage[kRegPssm] = 3;
      session_.gSettingsImage[57] = session_.gSettingsImage[58] = 0;
      if (!gAltEncoderTypes[t]) session_.gSettingsImage[39] = 0;
      // Must follow the changes above and precede the copy, which takes the image into the buffer
      // that is sent.
      RefreshImageCrc(session_.gSettingsImage, session_);
      CopySettingsHeaderToIoBuffer(io, session_);
      const auto& row = gTypeTable[t];
      if (t == QBXVessaNr && session_.gType2OldSerial) {
        ok = link_.SendCommandEchoedData(row.CmHNr, l.GetHIndSize(), 2, true);
      } else if (t == QbxWiskHRTNr && session_.gOldFwType19) {
        ok = link_.SendCommandAckedData(row.CmHNr, 117, 2);
      } else if (fw >= gMsoMinVersion[t] || (t == QbxTiltNr && fw >= 5)) {
        // Here three bytes are enough: the checksum pair and kRegPssm, placed in slots 1 to 3,
        // where SendCommandAckedData takes its data.
        io[1] = session_.gSettingsImage[row.CRCA];
        io[2] = session_.gSettingsImage[row.CRCA + 1];
        io[3] = session_.gSettingsImage[kRegPssm];
        ok = link_.SendCommandAckedData(kCmdStatusByte, 3, 2);
      } else {
        ok = link_.SendCommandAckedData(row.CmHNr, l.GetHIndSize(), 2);
      }
    }
    if (ok) {
      last("Updating settings to recorder  \tOK");
    } else {
      last("Updating settings to recorder  \tFault");
      link_.Form2.ComErrorInfo(link_.gComError, "Writing settings to recorder failed");
    }
  }
  if (!link_.settings.gUseCable && EndsWithSleepStatus(t, fw)) link_.SendCommandAckStatus(kCmdSleepStatus);
}

// The thread calls worker_.Run as soon as it exists, so worker_ has to be declared ahead of
// thread_: members are built in declaration order.
ConnectThread::ConnectThread(LinkSession& link, RecorderSession& session, ConnectProgress& progress,
                             ConnectShell& shell, ConnectOptions options)
    : worker_(link, session, progress, shell, std::move(options)), thread_([this] { worker_.Run(); }) {}

ConnectThread::~ConnectThread() {
  // Waits for the run to end by itself and does not cancel it; destroying a joinable std::thread
  // would end the program.
  if (thread_.joinable()) thread_.join();
}

bool ConnectThread::Join() {
  // Success is read after the join, when the worker no longer writes it.
  if (thread_.joinable()) thread_.join();
  return worker_.Success();
}

}  // namespace velmora
