/*
 * Writes a backed-up settings image into a connected recorder. Run chains the steps: connect,
 * check model and identity, let the user set the sequence number, write the image, clear the RAM.
 * A step that returns false stops the chain. The steps share the link's answer buffer, the
 * session's settings image and the firmware number found by the type test, which decides the
 * registers and the checksum layout. The two sequence number functions supply the dialog's values
 * and put the user's choice, the clock and the start state into the image.
 */
#include "setup/backup_restore.h"

#include <algorithm>
#include <optional>

#include "core/setup_model_rows.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_operations.h"
#include "setup/measurement_definition.h"
#include "link/recorder_commands.h"
#include "link/recorder_identity.h"

namespace velmora {
namespace {

constexpr int kFullBattery = 65535;

// Lives for one restore. Steps report their progress through line and last, and read the answer of
// the latest command from gIoBuffer, so a command added between a request and its evaluation would
// overwrite what is tested.
class Restore {
 public:
  Restore(LinkSession& link, RestoreHost& host, RecorderSession& session)
      : link_(link), host_(host), session_(session) {}

  bool Run() {
    // Clears the failure and cancel state that an earlier operation may have left behind.
    session_.gRecorderOpFailed = false;
    link_.gDelay.Reset();
    link_.gDelay.ClearCanceled();
    // The RAM is cleared after the image is written, as the start sequence does, so that a
    // failed write leaves the recorder's RAM as it was.
    return Connect() && TestType() && ReadIdentity() && TestIdentity() && EditSequence() && WriteImage() &&
           ClearRam() && Finish();
  }

 private:
  int type() const { return CurrentLogger().TypeNr(); }
  // The recorder's firmware as its answer to the type test told it; the program's own
  // idea of it only where there is no type test.
  uint8_t firmware() const { return firmware_.value_or(CurrentLogger().RecVersion()); }
  // The registers of the recorder's own image: older firmware of some models has fewer.
  uint16_t ownRegisters() const {
    // Uses the recorder's reported firmware, not the program's idea of it, so the count is right
    // only after TestType has run.
    const TLoggerType t = CurrentLogger().TypeNr();
    return MaxIndSize(t, OldFirmwareFlagsFor(t, firmware()));
  }
  // What the write sends: the recorder's own image, as far as the backup holds it (the backup
  // file's length told the program how many it holds).
  uint16_t writtenRegisters() const { return std::min(ownRegisters(), CurrentLogger().GetMaxIndSize()); }
  bool oldModel0() const { return UsesOldSerialProtocol(type(), session_.gType0OldSerial); }
  void line(std::string s) { host_.addLine(std::move(s)); }
  void last(std::string s) { host_.replaceLastLine(std::move(s)); }

  // Ends the session before the message is shown, and returns false so that a step can leave with
  // its result.
  bool commFailure() {
    link_.EndSession(type());
    TComHost::ComErrorInfo(link_.gComError, "");
    return false;
  }

  bool Connect() {
    line("Connecting to recorder");
    // Nothing has been opened by ConnectRecorder yet, so a failure here returns without ending a
    // session.
    if (host_.prepareLink && !host_.prepareLink()) {
      last("Connecting to recorder..\tFault");
      return false;
    }
    // At least one attempt is made, even with connectRetries at 0.
    for (int attempt = 0; attempt < std::max<int>(1, host_.connectRetries); ++attempt)
      if (link_.ConnectRecorder(type())) {
        last("Connecting to recorder..\tOK");
        return true;
      }
    last("Connecting to recorder..\tFault");
    return commFailure();
  }

  bool TestType() {
    // These models are checked in TestIdentity by their ID types instead; firmware_ stays empty
    // for them.
    if (ChecksIdTypesInsteadOfType(type())) return true;
    line("Testing for type");
    if (!link_.SendCommand(gTypeTable[type()].CmVNr, 2)) {
      last("Testing for type..\tFault");
      return commFailure();
    }
    const uint8_t code = link_.gIoBuffer[1];
    const TLoggerType t = CurrentLogger().TypeNr();
    // A model may answer with either its old or its new type code.
    if (code != gTypeCodesOld[t] && code != gTypeCodesNew[t]) {
      // The command itself succeeded, so the error code is set here for commFailure to show.
      link_.gComError = ceReceiveError;
      last("Testing for type..\tFault");
      return commFailure();
    }
    // Firmware 7 selects the old serial form and 8 does not; WriteImage picks its transfer by this
    // flag.
    if (HasOldSerialHeader(type())) session_.gType2OldSerial = link_.gIoBuffer[2] < 8;
    // The answer's second byte is the recorder's firmware: the program may not have met this
    // recorder yet, or met another of its model.
    firmware_ = link_.gIoBuffer[2];
    last("Testing for type..\tOK");
    return true;
  }

  bool ReadIdentity() {
    line("Retrieving recorder ID");
    const bool ok = gMultiIntervalTypes[CurrentLogger().TypeNr()] ? link_.SendCommand(kCmdIdentity, 4)
                                                                  : link_.SendCommandNoAck(kCmdIdentity, 4);
    if (!ok) {
      last("Retrieving recorder ID..\tFault");
      return commFailure();
    }
    last("Retrieving recorder ID..\tOK");
    return true;
  }

  // The backup must be this recorder's own before anything is written: its serial
  // (registers 4..5) against the identity the recorder just gave.
  bool TestIdentity() {
    line("Testing ID");
    // Low byte first: 0x34 and 0x12 give 0x1234.
    const uint16_t recorderSerial = uint16_t(link_.gIoBuffer[3] | (link_.gIoBuffer[4] << 8));
    const uint16_t backupSerial = session_.gSettingsImage.wordAt(4);
    const bool same = CheckRecorderId(link_.gIoBuffer, session_) && recorderSerial == backupSerial;
    if (!same) {
      last("Testing ID..\t\tFault");
      // A mismatch is the user's decision. Cancel is the default button, so pressing Enter does
      // not overwrite a recorder with another one's backup.
      if (ShowMessageBox("Recorder ID error", "The ID does not match\rContinue restoring backup?",
                         MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2) != IDOK) {
        link_.EndSession(type());
        return false;
      }
    }
    if (ChecksIdTypesInsteadOfType(type())) {
      std::string why;
      // Stands in for the skipped type test; `why` carries the reason into the question.
      if (!CheckOldNewIdTypes(link_.gIoBuffer, why, session_)) {
        const std::string text = "If the ID numbers are correct\rcommunication problems will occure\r" + why +
                                 "\rThe RBD-ID sets the communication parameters\rContinue restoring backup?";
        if (ShowMessageBox("V1 V.S. V2 type errror", text, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2) != IDOK) {
          link_.CloseComPort();
          if (host_.setStatusBar) host_.setStatusBar("", 2);
          return false;
        }
      }
    }
    last("Testing ID..\t\tOK");
    return true;
  }

  bool EditSequence() {
    line("Set new sequence number");
    SequenceNumberValues values = SequenceNumberDialogValues(session_.gSettingsImage, type());
    // Without a dialog callback the step counts as cancelled. The image is changed only after the
    // user has agreed.
    if (!host_.editSequenceNumber || !host_.editSequenceNumber(values)) {
      link_.EndSession(type());
      return false;
    }
    // Must come before WriteImage, whose checksum covers the edited registers.
    ApplySequenceNumberValues(session_.gSettingsImage, values, host_.now ? host_.now() : 0, firmware());
    line("Set new sequence number\tOK");  // added under the step's line, which it does not replace
    return true;
  }

  bool ClearRam() {
    // The old serial protocol uses a different exchange for the same command.
    const bool ok = oldModel0() ? link_.SendCommandGetStatus(kCmdClearRam) : link_.SendCommandAckStatus(kCmdClearRam);
    if (!ok) {
      line("Clear RAM..\tFault");
      return commFailure();
    }
    return true;
  }

  // The checksum's registers as the recorder's own firmware has them.
  SettingsCrcVariant CrcVariant(TLoggerType t) const {
    // Starts from the program's current variant and replaces what depends on the firmware, so that
    // the checksum follows the layout of the recorder being written.
    SettingsCrcVariant variant = CurrentSettingsCrcVariant(t);
    const OldFirmwareFlags old = OldFirmwareFlagsFor(t, firmware());
    variant.recVersion = firmware();
    variant.maxIndSize = ownRegisters();
    variant.type3Fw30Mode1 = Type3Fw30Mode1For(t, firmware(), SubTypeFor(t, firmware(), session_.gSettingsImage));
    variant.oldFwType5 = old.oldFwType5;
    variant.oldFwType16 = old.oldFwType16;
    return variant;
  }

  bool WriteImage() {
    const TLoggerType t = CurrentLogger().TypeNr();
    const uint16_t crc = SettingsImageCrc(session_.gSettingsImage, t, CrcVariant(t));
    // The order matters: the checksum is stored in the image first, and only then is the image
    // copied into the send buffer.
    StoreImageCrc(session_.gSettingsImage, crc, gTypeTable[t].CRCA);
    line("The CRC number is = \t" + std::to_string(crc));
    line("Backup data to recorder");
    // The smaller of two counts: if the recorder has 200 registers and the backup holds 180, then
    // 180 are sent.
    const int n = writtenRegisters();
    CopySettingsToIoBuffer(link_.gIoBuffer, std::size_t(n), session_);
    bool ok;
    // Older models echo the data back for comparison, the others acknowledge it. For the latter
    // the last argument depends on whether the firmware has reached the model's gLayoutMinVersion.
    if (oldModel0())
      ok = link_.SendCommandEchoedData(kCmdSettings, n, 2, false);
    else if (HasOldSerialHeader(type()) && session_.gType2OldSerial)
      ok = link_.SendCommandEchoedData(kCmdSettings, n, 2, true);
    else
      ok = link_.SendCommandAckedData(kCmdSettings, n, firmware() >= gLayoutMinVersion[t] ? 1 : 2);
    if (!ok) {
      last("Backup data to recorder..\tFault");
      // An echo that differs means data has already reached the recorder, so the user is warned
      // that its parameters may be corrupted.
      if (link_.gComError == ceWrongData) {
        TComHost::ComErrorInfo(link_.gComError, "");
        ShowMessageBox("Data Echo Error",
                       "The parameters in the recorder can be corrupted\rPlease try the BACKUP operation again",
                       MB_ICONERROR);
        return false;
      }
      return commFailure();
    }
    last("Backup data to recorder..\tOK");
    return true;
  }

  bool Finish() {
    ShowMessageBox("Backup operation",
                   "The backup data are in the recorder\rThe recorder is Off-line\rPlease connnect again !",
                   MB_ICONINFORMATION);
    link_.EndSession(type());
    return true;
  }

  LinkSession& link_;
  RestoreHost& host_;
  RecorderSession& session_;
  // Empty until TestType has an answer, and for models that skip it; firmware() then falls back to
  // CurrentLogger.
  std::optional<uint8_t> firmware_;  // as the type test found it
};

}  // namespace

SequenceNumberValues SequenceNumberDialogValues(const RegisterImage& image, int type) {
  SequenceNumberValues v;
  // Registers 43 and 44 hold the number low byte first: 2 and 1 give 258. fromFile keeps the
  // stored value, while the proposed number is capped at kMaxSequenceNumber.
  v.fromFile = image.at(44) * 256 + image.at(43);
  v.sequenceNumber = std::min(v.fromFile, kMaxSequenceNumber);
  v.batteryPercent = 100;
  v.pressureLimitOffered = IsLogicModel(type);
  v.changePressureLimit = false;
  v.pressureLimit = 500;
  return v;
}

// Changes the image in place and leaves its checksum outdated until it is computed again.
// `firmware` should be the recorder's own, since it selects the values of registers 48 to 50.
void ApplySequenceNumberValues(RegisterImage& image, const SequenceNumberValues& v, TDateTime now,
                               uint8_t firmware) {
  const auto& logger = CurrentLogger();
  const TLoggerType t = logger.TypeNr();
  const OldFirmwareFlags old = OldFirmwareFlagsFor(t, firmware);
  const bool sixteenBitMode = Type3Fw30Mode1For(t, firmware, SubTypeFor(t, firmware, image));
  const TRec& row = gTypeTable[logger.TypeNr()];
  image.setWordAt(43, uint16_t(v.sequenceNumber));
  // Scales the percentage to 0..65535 and splits it into two bytes. 50 percent gives 32767.5, so
  // register 17 gets 127 and register 16 gets 255. A value above 100 would overflow the high byte.
  const double f = v.batteryPercent * double(kFullBattery) / 100.0;
  const int high = int(f / 256);
  image[17] = uint8_t(high);
  image[16] = uint8_t(int(f - 256.0 * high));
  DateParts d;
  TimeParts tm;
  DecodeDateTime(now, d, tm);
  // Fits a byte for the years 2000 to 2255.
  const uint8_t year = uint8_t(d.year - 2000);
  // The time is stored twice in different orders. For 5 March 2024, 14:30, registers 18 to 23 get
  // 5, 3, 24, 0, 30, 14 and registers 24 to 29 get 24, 3, 5, 14, 30, 0.
  image[18] = uint8_t(d.day), image[19] = uint8_t(d.month), image[20] = year, image[21] = 0;
  image[22] = uint8_t(tm.minute), image[23] = uint8_t(tm.hour);
  image[24] = year, image[25] = uint8_t(d.month), image[26] = uint8_t(d.day), image[27] = uint8_t(tm.hour);
  image[28] = uint8_t(tm.minute), image[29] = 0;
  image[45] = 1;
  image[47] = 0, image[48] = 0;
  // Old firmware needs its own value here; otherwise the model's table row supplies it.
  if (old.oldFwType5)
    image[49] = 1;
  else if (old.oldFwType16)
    image[49] = 2;
  else
    image[49] = row.SVP;
  image[50] = (t == TarvikGTnr && firmware == 1) ? 142 : row.SVA;
  // Has to follow the assignments above, because it overrides registers 49 and 50.
  if (sixteenBitMode) {
    image[48] = 0, image[49] = 0, image[50] = 1;
    image[40] = gMeasurementDefinition.NmsMeasShift;
  }
  image[row.FlagA] = 0;
  image[row.RSACA] = row.RSACN;
  image[57] = 0, image[58] = 0, image[39] = 0;
  // The limit from the backup stays unless the user asked for a change and the model supports it;
  // then the working and the factory value are set together.
  if (v.changePressureLimit && TFeatureLogicLevel::Supported(logger)) {
    TFeatureLogicLevel::SetWorking(uint16_t(v.pressureLimit), image);
    TFeatureLogicLevel::SetFactory(logger, uint16_t(v.pressureLimit), image);
    image[32] = 0;
  }
}

// A fresh Restore for each call, so the firmware found on one recorder is not carried over to the
// next.
bool RestoreRecorderBackup(LinkSession& link, RestoreHost& host, RecorderSession& session) {
  return Restore(link, host, session).Run();
}

}  // namespace velmora
