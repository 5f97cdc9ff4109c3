/*
 * Puts a recorder into power-saving sleep through two step sequences that share the SleepPass
 * helper. Both read the identity into the link's buffer, test it, rebuild the session's settings
 * image from the register image, store its checksum and send it, with progress lines along the
 * way. The image must be complete before the checksum is stored, and the checksum must be in it
 * before the image is copied to the buffer. A failed step closes the window and ends the sequence,
 * except for the clock trim, whose fault is shown and passed over.
 */
#include "link/sleep_mode.h"

#include "core/application_type.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/retrieval_model_rows.h"
#include "core/sensor_model_rows.h"
#include "core/setup_model_rows.h"
#include "core/utc.h"
#include "core/calibration_model_rows.h"
#include "link/clock_trim.h"
#include "link/com_error.h"
#include "link/recorder_commands.h"

namespace velmora {
namespace {

constexpr std::uint8_t kPssmPowerSaving = 1;

TLoggerType Type(const RecorderSession& session) { return CurrentLogger(session).TypeNr(); }

std::string SleepDoneText(bool cable) {
  if (cable)
    return "The recorder is now in power saving sleep mode\rPlease disconnect the recorder\rBefore exiting " +
           std::string(ApplicationName(gApplicationType));
  return "The recorder is now in power saving sleep mode\rPlease remove the recorder from the communication "
         "box\rbefore pressing OK";
}

void InfoBox(std::string_view caption, std::string_view text) {
  ShowMessageBox(caption, text, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void ErrorBox(std::string_view caption, std::string_view text) {
  ShowMessageBox(caption, text, MB_ICONERROR | MB_SETFOREGROUND);
}

// Computes the CRC from the settings image and stores it in the same image at the model's CRCA
// register. The returned value is for the progress line.
std::uint16_t StoreSettingsCrc(RecorderSession& session) {
  const TLoggerType t = Type(session);
  const std::uint16_t crc = SettingsImageCrc(session.gSettingsImage, t, session);
  StoreImageCrc(session.gSettingsImage, crc, gTypeTable[t].CRCA);
  return crc;
}

// One pass of a sequence: the window's lines and the ways a pass ends.
class SleepPass {
 public:
  explicit SleepPass(SleepContext& c) : c_(c), link_(c.link), session_(c.session) {}

  void Begin() {
    session_.gRecorderOpFailed = false;
    link_.gDelay.Reset();
    link_.gDelay.ClearCanceled();
    c_.window.Show();
  }
  void Step(std::string name) { c_.window.addLine(std::move(name)); }
  void Result(int line, const std::string& name, std::string_view tabs, bool ok) {
    c_.window.setLine(line, name + ".." + std::string(tabs) + (ok ? "OK" : "Fault"));
  }
  // Runs one step; false after its Fault line.
  bool Run(int line, const std::string& name, std::string_view tabs, bool ok) {
    // The command is the argument, so it has already run when Run is entered. Callers therefore
    // call Step first, to have the name in the window while the command is busy.
    Result(line, name, tabs, ok);
    return ok;
  }
  bool ReadIdentity(bool waitFirst) {
    Step("Retrieving recorder ID");
    if (waitFirst && WaitsBeforeIdentity(Type(session_))) link_.gDelay.Delay(500);
    // Both variants ask for the same 4 bytes. TestIdentity reads the answer from gIoBuffer, so no
    // other command may come between.
    const bool ok = gMultiIntervalTypes[Type(session_)] ? link_.SendCommand(kCmdIdentity, 4, 0, false)
                                                : link_.SendCommandNoAck(kCmdIdentity, 4);
    return Run(0, "Retrieving recorder ID", "\t", ok);
  }
  // False when the identity differs; the window is closed and the port too.
  bool TestIdentity() {
    Step("Testing ID");
    if (Run(1, "Testing ID", "\t\t", CheckRecorderId(link_.gIoBuffer, session_))) return true;
    c_.shell.SetStatusBar("", 2);
    ErrorBox("Recorder ID Error", "The ID does not match");
    c_.window.Close();
    link_.CloseComPort();
    return false;
  }
  // The recorder reported wrong data: the conversation stays open.
  bool EchoError(std::string_view comErrorText) {
    TComHost::ComErrorInfo(link_.gComError, comErrorText);
    ErrorBox("Data Echo Error", kSleepEchoErrorText);
    c_.window.Close();
    return false;
  }
  // Ends a failed pass: the conversation closed one way or the other, the fault shown.
  bool Abort(bool closePort) {
    // Saved before the port or session is closed, because it is reported afterwards and closing
    // may use the link again.
    const auto code = link_.gComError;
    c_.window.Refresh();
    // UpdateSettingsAndSleep passes false and ends the session; RunSleepModeSequence passes true
    // and closes the port.
    if (closePort) {
      link_.CloseComPort();
      c_.shell.SetStatusBar("", 2);
    } else {
      link_.EndSession(Type(session_));
    }
    TComHost::ComErrorInfo(code, "");
    c_.window.Close();
    return false;
  }
  // The qualifier is needed: a plain Now() would find this member and call itself without end.
  TDateTime Now() const { return c_.now ? c_.now() : velmora::Now(); }

  SleepContext& c_;
  LinkSession& link_;
  RecorderSession& session_;
};

void PrepareSettings(RecorderSession& session, const SleepRequest& r, TDateTime now) {
  const TLoggerType t = Type(session);
  // Starts from the image read from the recorder. The changes below are laid over it, so the copy
  // must stay first.
  CopyRidImageToSettings(session);
  RegisterImage& s = session.gSettingsImage;
  s.at(39) = 0;
  s.at(45) = r.pssm;
  s.at(57) = 0;
  s.at(58) = 0;
  s.at(gTypeTable[t].FlagA) = 0;
  s.at(51) = 0;
  s.at(52) = 0;
  if (r.clockTest) InitMemoryAddressRegisters(s, session);
  if (r.clearSequence) s.at(43) = 0, s.at(44) = 0;
  if (r.writeBattery) {
    StampImageDateTime(s, now);
    // High byte in 17, low byte in 16: a battery value of 1000 gives 3 and 232.
    s.at(17) = static_cast<std::uint8_t>(r.battery / 256);
    s.at(16) = static_cast<std::uint8_t>(r.battery % 256);
  }
  TFeatureLogicLevel::SetFactoryToWorking(CurrentLogger(session), s);
  s.at(56) = ClockTrimValue(t);
}

bool WriteSettingsHeader(LinkSession& link, RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  const std::uint8_t cmd = gTypeTable[t].CmHNr;
  CopySettingsHeaderToIoBuffer(link.gIoBuffer, session);
  // The first matching case wins, so the order matters: old-serial recorders, then firmware below
  // the layout version, then the old-firmware flag with its own length, then the rest. The first
  // group gets its data echoed, the others acknowledged.
  if (HasOldSerialStatusFirmware(t) && session.gType2OldSerial)
    return link.SendCommandEchoedData(cmd, l.GetHIndSize(), 2, true);
  if (l.RecVersion() < gLayoutMinVersion[t]) return link.SendCommandAckedData(cmd, l.GetHIndSize(), 2);
  if (HoldsOldHeartFirmwareFlag(t) && session.gOldFwType19) return link.SendCommandAckedData(cmd, gHrWriteLen, 1);
  return link.SendCommandAckedData(cmd, l.GetHIndSize(), 1);
}

bool NeedsIndToRam(bool clockTest, const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  // After a clock test the step is unconditional. Otherwise the model must be in both tables, and
  // if it has subtypes, its subtype must be inactive; a model without subtypes is not asked.
  return clockTest || (gPressureTypes[t] && gIndRamTypes[t] && (!gHasSubType[t] || !l.SubTypeActive(session)));
}

}  // namespace

void PatchSleepSettings(RegisterImage& image, const RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  image.at(45) = kPssmPowerSaving;
  image.at(47) = 0;
  image.at(gTypeTable[t].FlagA) = 0;
  image.at(57) = 0;
  image.at(58) = 0;
  image.at(39) = 0;
  // gEncodeFlag is tested first, so with it set register 59 is left alone even on a tilt or
  // two-axis compass model.
  if (session.gEncodeFlag) {
    image.at(60) = 1;
  } else if (l.IsTiltCompType() || IsTwoAxisCompassModel(t)) {
    image.at(59) = 250;
    image.at(60) = 1;
  } else {
    image.at(60) = 0;
  }
  // These values replace registers 60 to 65, including the 60 chosen above, so this block must
  // stay after that choice.
  if (IsOldType0Recorder(session)) {
    const std::uint8_t old[] = {3, 4, 170, 170, 0, 0};
    for (std::size_t i = 0; i < 6; ++i) image.at(60 + i) = old[i];
  }
}

bool UpdateSettingsAndSleep(SleepContext& context, const SleepRequest& request) {
  SleepPass pass(context);
  RecorderSession& session = context.session;
  LinkSession& link = context.link;
  SleepWindow& window = context.window;
  pass.Begin();
  if (!pass.ReadIdentity(true)) return pass.Abort(false);
  if (!pass.TestIdentity()) return false;

  if (request.clockTest) {
    const auto result = TestClockWriteRead(
        link, [&](const std::string& s) { window.replaceLastLine(s); },
        [&](const std::string& s) { window.addLine(s); }, context.clockCommandDelay, session);
    if (result == kClockTestFailedCommand) return pass.Abort(false);
    // A clock that reads back differently is not handled as a link error: the session is marked as
    // failed and the sleep settings are not sent.
    if (result == kClockTestDiffered) {
      session.gRecorderOpFailed = true;
      context.shell.SetStatusBar("", 2);
      ErrorBox("CLK Write/Read Error",
               "The CLK test failed!\rPlease try the \"Start new measurement sequence\" operation again");
      window.Close();
      return false;
    }
  }

  PrepareSettings(session, request, pass.Now());
  window.addLine("The CRC number is = \t" + std::to_string(StoreSettingsCrc(session)));

  pass.Step("Update settings in recorder");
  // Wrong data in the answer leaves the conversation open and asks the user to try again; other
  // faults end the session.
  if (!pass.Run(4, "Update settings in recorder", "\t", WriteSettingsHeader(link, session)))
    return link.gComError == ceWrongData ? pass.EchoError("") : pass.Abort(false);

  if (NeedsIndToRam(request.clockTest, session)) {
    pass.Step("IND -> RAM..");
    const bool ok = HasOldSerialStatusFirmware(Type(session)) && session.gType2OldSerial
                        ? link.SendCommandGetStatus(kCmdIndToRam)
                        : link.SendCommandAckStatus(kCmdIndToRam);
    window.setLine(5, std::string("IND -> RAM..\t") + (ok ? "OK" : "Fault"));
    if (!ok) return pass.Abort(false);
  }

  pass.Step("Set Pic in PC-mode..");
  // The answer byte is examined after a successful command, since && stops at the first failure.
  // Without that order the test could judge bytes an earlier command left in the buffer.
  const bool pcMode = link.SendCommandNoAck(kCmdPcMode, 1) && link.gIoBuffer[1] == kPcModeAnswer;
  window.setLine(6, std::string("Set Pic in PC-mode..\t") + (pcMode ? "OK" : "Fault"));
  if (!pcMode) return pass.Abort(false);

  // A trim that does not take is shown, but the recorder still goes to sleep.
  pass.Step("Trim-value -> CLK..");
  const bool trimmed = WriteClockTrim(link, ClockTrimValue(Type(session)), !IsOldType0Recorder(session), session);
  window.setLine(7, std::string("Trim-value -> CLK..\t") + (trimmed ? "OK" : "Fault"));

  const bool cable = gCableResetTypes[Type(session)];
  // Power is cut before the box asks the user to take the recorder out. Cable models skip this and
  // are asked to disconnect instead.
  if (!cable) {
    link.PowerOffComPort();
    context.shell.SetStatusBar("PowOff", 2);
  }
  InfoBox("Sleep mode activation", SleepDoneText(cable));
  link.KeepRecorderPowered();
  window.Close();
  return true;
}

bool RunSleepModeSequence(SleepContext& context) {
  SleepPass pass(context);
  RecorderSession& session = context.session;
  LinkSession& link = context.link;
  SleepWindow& window = context.window;
  const TCurrentLogger& logger = CurrentLogger(session);
  pass.Begin();
  if (!pass.ReadIdentity(false)) return pass.Abort(true);
  if (!pass.TestIdentity()) return false;

  // One time serves the date stamp, the battery estimate and the recorder's clock, so the three
  // agree however long the steps take.
  const TDateTime now = pass.Now();
  CopyRidImageToSettings(session);
  StampImageDateTime(session.gSettingsImage, now);
  PatchSleepSettings(session.gSettingsImage, session);
  ClearSettingsStatusRegisters(session);
  const TMBC_RES estimate = context.shell.EstimateBatteryAndMemory(now);
  session.gSettingsImage.at(16) = estimate.BLN_L;
  session.gSettingsImage.at(17) = estimate.BLN_H;
  window.addLine("The CRC number is = \t" + std::to_string(StoreSettingsCrc(session)));

  // The numbers given to Run are window positions. The CRC line takes 2 and the heading "Testing
  // recorder settings:" takes 6, so adding or removing a line shifts the numbers after it.
  pass.Step("Clearing RAM in recorder");
  if (!pass.Run(3, "Clearing RAM in recorder", "\t", link.SendCommandGetStatus(kCmdClearRam))) return pass.Abort(true);

  pass.Step("New settings to recorder");
  CopySettingsToIoBuffer(link.gIoBuffer, session);
  if (!pass.Run(4, "New settings to recorder", "\t",
                link.SendCommandEchoedData(kCmdSettings, logger.GetMaxIndSize(session), 2, false)))
    return link.gComError == ceWrongData ? pass.EchoError("Data Echo Error") : pass.Abort(true);

  pass.Step("PC-clock settings to recorder");
  PutPcClockInIoBuffer(link.gIoBuffer, now, session);
  if (!pass.Run(5, "PC-clock settings to recorder", "\t", link.SendCommandEchoedData(kCmdPcClock, 6, 1, false)))
    return pass.Abort(true);

  window.addLine("Testing recorder settings:");
  pass.Step("  Retrieving RID");
  if (!pass.Run(7, "  Retrieving RID", "\t\t", link.SendCommandNoAck(kCmdReadRid, logger.GetMaxIndSize(session))))
    return pass.Abort(true);
  CopyIoBufferToImage(link.gIoBuffer, session.gRidReadBack, session);

  pass.Step("  Making a compareson test");
  // Compares what the recorder sent back with what was meant for it. A mismatch stops here, before
  // the start command, so the recorder is not started with differing settings.
  if (!pass.Run(8, "  Making a compareson test", "\t", CompareSettingsWithReadBack(session))) {
    session.gRecorderOpFailed = true;
    context.shell.SetStatusBar("", 2);
    ErrorBox("Comparison Error", "The comparison test failed!\rPlease try the sleep mode operation again");
    window.Close();
    return false;
  }

  pass.Step("Initiating sleep mode");
  // The settings sent above hold 1 in register 45, the power-saving sleep, so they must be in the
  // recorder before this command.
  if (!pass.Run(9, "Initiating sleep mode", "\t", link.SendCommandGetStatus(kCmdStart))) return pass.Abort(true);

  InfoBox("Sleep mode activation", SleepDoneText(true));
  link.CloseComPort();
  window.Close();
  return true;
}

}  // namespace velmora
