/*
 * Runs one data retrieval on a worker thread while the GUI thread sits in the modal window.
 * RetrieveRecorderData starts the thread; Run wraps DoExecute, which takes identity check, backup,
 * transfer, counts, report, conversion and status write-back in that order. Transfer leaves its
 * verdict in outcome_ and its counters in stats_, and the later steps decide by them. The session
 * carries the byte counts and register images from step to step, so their order matters. The
 * recorder's status is written only after a transfer that succeeded.
 */
#include "link/retrieval_worker.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "core/model_set.h"
#include "core/application_type.h"
#include "core/checksum.h"
#include "core/conversion_checks.h"
#include "core/current_logger.h"
#include "core/dialog_model_rows.h"
#include "core/event_log.h"
#include "core/global_variables.h"
#include "core/link_variant_model_rows.h"
#include "core/setup_model_rows.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/retrieval_model_rows.h"
#include "core/recorder_families.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/utc.h"
#include "core/startup.h"
#include "link/data_file_backup.h"
#include "link/image_routines.h"
#include "link/recorder_files.h"
#include "link/retrieval_inputs.h"
#include "link/retrieval_report.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr int kTestRetrievalBytes = 1200;
constexpr uint8_t kStatusRetrieved = 2;
constexpr uint8_t kStatusPartlyRetrieved = 3;

// Closes the conversion's wait window and pauses, whatever the conversion did.
class ConversionMessageGuard {
 public:
  ConversionMessageGuard(RetrievalProgress& window, TDelay& delay) : window_(window), delay_(delay) {}
  ~ConversionMessageGuard() {
    window_.CloseConversionMessage();
    delay_.Delay(2000);
  }
  ConversionMessageGuard(const ConversionMessageGuard&) = delete;
  ConversionMessageGuard& operator=(const ConversionMessageGuard&) = delete;

 private:
  RetrievalProgress& window_;
  TDelay& delay_;
};

// The satellite tag's RAM dump of the sequence tells how many bytes its RAM
// still held (registers 21 and 22, low byte first); nothing when it cannot be read.
std::optional<uint16_t> BytesInRam(const std::string& sequenceFileBase) {
  try {
    const auto ram = ReadRegisterFile(sequenceFileBase + ".MRD");
    // Registers count from 1 here, so 21 and 22 sit at indexes 20 and 21 and the file needs at
    // least 22 bytes. For example, 0x10 and 0x02 give 0x0210, which is 528 bytes.
    if (ram.size() < 22) return std::nullopt;
    return uint16_t(ram[20] | ram[21] << 8);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void ReportError(std::string_view caption, const std::exception& e) {
  RegisterEvent(std::string(caption) + ": " + e.what());
  ShowMessageBox(caption, e.what(), MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace

RetrievalWorker::RetrievalWorker(LinkSession& link, RecorderSession& session, RetrievalProgress& window,
                                 RetrievalShell& shell, RRetrieveData& data, RetrievalOptions options)
    : link_(link),
      session_(session),
      window_(window),
      shell_(shell),
      data_(data),
      options_(std::move(options)),
      status_(window) {}

int RetrievalWorker::type() const { return CurrentLogger(session_).TypeNr(); }
int RetrievalWorker::firmware() const { return CurrentLogger(session_).RecVersion(); }
TDateTime RetrievalWorker::now() const { return options_.now ? options_.now() : Now(); }

// No exception may leave this method: it is what the thread runs, and one that escaped would end
// the program through std::terminate.
void RetrievalWorker::Run() {
  link_.gDelay.ClearCanceled();
  try {
    DoExecute();
  } catch (const std::exception& e) {
    // An unexpected error ends the retrieval, but the user learns why.
    ReportError("Data retrieval error", e);
  } catch (...) {
    const std::runtime_error unknown("An unknown error ended the data retrieval");
    ReportError("Data retrieval error", unknown);
  }
  link_.gDelay.ClearCanceled();
  // The result is the bridge's own progress, which starts at 0. A retrieval that ends before the
  // transfer therefore reports an abort, while one that broke off with progress above 0 still
  // reports OK; outcome_ tells these apart.
  data_.Result = status_.GetProgress();
  data_.ResultMax = window_.GetMaxValue();
  window_.Finished(data_.Result > 0 ? kRetrievalResultOk : kRetrievalResultAbort);
}

bool RetrievalWorker::CheckIdentity() {
  line("Retrieving recorder ID");
  const bool read =
      gMultiIntervalTypes[type()] ? link_.SendCommand(kCmdIdentity, 4) : link_.SendCommandNoAck(kCmdIdentity, 4);
  if (!read) {
    last("Retrieving recorder ID..\tFault");
    context_ = "Fault retrieving recorder ID";
    // EndSession may change gComError, so the code is saved, put back and shown, and the message
    // names the identity fault.
    const uint8_t code = link_.gComError;
    EndSession();
    link_.gComError = code;
    link_.Form2.ComErrorInfo(code, context_);
    return false;
  }
  last("Retrieving recorder ID..\tOK");
  line("Testing ID");
  if (!CheckRecorderId(link_.gIoBuffer, session_)) {
    last("Testing ID..\t\tFault");
    window_.SetStatusBar("", 2);
    // Any answer but Yes ends the session before the raw file is backed up or written. With Yes
    // the retrieval goes on and the step is shown as OK.
    if (ShowMessageBox("Recorder ID error", "The ID does not match!\rContinue anyway?",
                       MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND) != IDYES) {
      EndSession();
      return false;
    }
  }
  last("Testing ID..\t\tOK");
  return true;
}

bool RetrievalWorker::DumpsMemory() const { return HasOldSerialFirmware(type()) && session_.gType0OldSerial; }

// The page address is a choice of the production line for the models that offer it; a page
// chosen for one model does not carry over to a recorder of another type: it reads from the start.
int64_t RetrievalWorker::StartPage() const {
  return session_.gProductionMode && OffersPageChoice(type()) ? session_.gRetrievePageNr : 1;
}

// A start page outside the packets of the data would be read as one packet past the end (or
// from an address that wraps), taken for a whole transfer and added to the raw file: the
// recorder is not asked, stays on line for another page, and the file stays as it is.
bool RetrievalWorker::StartPageInData() {
  const int64_t page = StartPage();
  if (page == 1 || DumpsMemory()) return true;
  // Uses the same byte count and layout recorder as Transfer, so gRetrieveByteCount must be set
  // before this call. With 10 packets, pages 2 to 10 pass here, and 0 or 11 is refused.
  const int64_t pages =
      ComputeLayout(CurrentLayoutRecorder(link_.Form2.UsbActive(), session_), session_.gRetrieveByteCount).packetCount;
  if (page >= 1 && page <= pages) return true;
  ShowMessageBox("Retrieve Data",
                 "Page address " + std::to_string(page) + " lies outside the data to retrieve (pages 1 to " +
                     std::to_string(pages) + ")\rNothing was retrieved",
                 MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}

// Fetches the memory as a plain dump or in packets and sorts the end into one of the four
// outcomes. A std::exception is not passed on, so DoExecute can still convert what arrived.
void RetrievalWorker::Transfer(const fs::path& rawFile) {
  line("Retrieving data");
  status_.SetRByte("0");
  status_.SetTByte(std::to_string(session_.gRetrieveByteCount));
  TPacketRetrieval retrieval(link_, CurrentLayoutRecorder(link_.Form2.UsbActive(), session_));
  retrieval.limits = options_.limits;
  bool ok = false;
  try {
    if (DumpsMemory()) {
      window_.ShowPacketStatistics(false);
      for (auto f :
           {RetrievalProgress::Field::RTime, RetrievalProgress::Field::TTime, RetrievalProgress::Field::RPacks,
            RetrievalProgress::Field::Resent, RetrievalProgress::Field::TPacks, RetrievalProgress::Field::Errors})
        window_.SetField(f, "");
      ok = retrieval.DumpMemoryToFile(session_.gRetrieveByteCount, rawFile, status_);
    } else {
      window_.ShowPacketStatistics(true);
      status_.SetRTime("0");
      status_.SetTTime("1");
      status_.SetRPacks("0");
      status_.SetResent("0");
      status_.SetTPacks("");
      status_.SetErrors("0");
      const int64_t page = StartPage();
      const uint8_t command = page == 1 ? kCmdRetrieve : kCmdRetrieveFrom;
      ok = retrieval.RetrievePacketsToFile(session_.gRetrieveByteCount, rawFile, status_, command, page);
    }
  } catch (const std::exception& e) {
    // A transfer that broke off is never taken for a complete one (nor is any
    // other error: those end the retrieval in Run).
    stats_ = retrieval.stats;
    link_.gComBusy = false;
    last("Retrieving data..\t\tFault");
    ReportError("Data retrieval error", e);
    outcome_ = Outcome::Faulty;
    AfterFailedTransfer();
    return;
  }
  stats_ = retrieval.stats;
  if (ok) {
    outcome_ = Outcome::Succeeded;
    last("Retrieving data..\t\tOK");
  } else if (link_.gComError == ceEscActivation) {
    outcome_ = Outcome::Stopped;
    last("Retrieving data..\t\tStopped by user");
  } else {
    // The two are kept apart because DoExecute ends the session after Faulty but not after too
    // many CRC errors.
    outcome_ = link_.gComError == ceReceiveCrcErrors ? Outcome::TooManyCrcErrors : Outcome::Faulty;
    last("Retrieving data..\t\tFault");
    AfterFailedTransfer();
  }
}

void RetrievalWorker::IgnoreLateCancel() {
  link_.gDelay.ClearCanceled();
  link_.gDelay.Reset();
}

// The counts come first, from the stats_ that Transfer has just stored: the report prints them,
// and context_, shown later with the error, quotes their text.
void RetrievalWorker::AfterFailedTransfer() {
  ComputeCounts();
  ReportLine("Making the MIT file");
  context_ = "Number of Data Retrieved: " + session_.gNrDataRetrievedText;
  SaveMidWhenMissing();
}

// A MID file already there is kept, so the second call after a failed transfer does nothing once
// the first has saved one.
void RetrievalWorker::SaveMidWhenMissing() {
  if (fs::exists(session_.gSequenceFileBase + ".MID")) return;
  CopyRidToMid(session_);
  // Set after the copy, which would otherwise overwrite it.
  KeepMemoryCountInMid(session_.gLastUplNrByte, session_);
  SaveMidFile(session_.gSequenceFileBase,
              session_.gMidImage.registers().first(CurrentLogger(session_).GetMaxIndSize(session_)));
}

// Derives the measurement count from the bytes received. With 1201 bytes at 1.5 per measurement
// the result is 800, the fraction dropped; a size of 0 gives 0 instead of a division by zero. An
// active sub type doubles it to 1600, except under one application type. Each call starts again
// from stats_, so a repeated call does not double the count again.
void RetrievalWorker::ComputeCounts() {
  const int t = type();
  session_.gNrDataRetrieved = stats_.gBytesReceived;
  session_.gNrDataRetrievedText = std::to_string(session_.gNrDataRetrieved);
  const float perMeasurement = session_.gBytesPerMeasurement[t];
  session_.gNrMeasRetrieved = perMeasurement > 0 ? int64_t(double(session_.gNrDataRetrieved) / perMeasurement) : 0;
  if (gHasSubType[t] && CurrentLogger(session_).SubTypeActive(session_) && gApplicationType != atQuorra)
    session_.gNrMeasRetrieved *= 2;
  session_.gNrMeasRetrievedText = std::to_string(session_.gNrMeasRetrieved);
}

// Reads gComError as it stands at the call, so a report has to be written before EndSession can
// change the code.
bool RetrievalWorker::WriteReport() {
  RetrievalReportInputs in;
  in.stats = stats_;
  in.comError = link_.gComError;
  in.baudRate = link_.settings.gBaudRate;
  in.userCountApplicable = data_.Recon;
  if (IsSatelliteTagModel(type())) in.bytesInRam = BytesInRam(session_.gSequenceFileBase);
  in.groupLines = [this](std::string& text) { shell_.RetrievalGroupLines(text); };
  return WriteRetrievalReport({now(), options_.formats, options_.datDecimalPoint, &session_, options_.transmissionTime},
                              in);
}

void RetrievalWorker::ReportLine(const std::string& step) {
  line(step);
  last(step + (WriteReport() ? "..\tOK" : "..\tFault"));
}

bool RetrievalWorker::Convert(const fs::path& dataFile) {
  line("Converting the data");
  // The window takes an int: a count of 3000000000 is cut to 2147483647 before the cast.
  const auto measurements = std::clamp<int64_t>(session_.gNrMeasRetrieved, 0, INT32_MAX);
  window_.ShowConversionMessage("Converting data(DAD->DAT)", static_cast<int>(measurements));
  // Some models lose the link here; DoExecute tests the same condition later and reconnects before
  // it writes the status.
  if (DropsLinkForConversion(type(), firmware())) link_.CloseComPort();
  // Declared outside the try, so the error box appears while the wait window is still open. After
  // success and failure alike the window then closes and two seconds pass.
  ConversionMessageGuard closing(window_, link_.gDelay);
  try {
    return shell_.ConvertRetrievedData(dataFile);
  } catch (const std::exception& e) {
    ReportError("Data conversion error", e);
    return false;
  }
}

bool RetrievalWorker::Reconnect() {
  const int t = type();
  line("Reconnecting to the recorder");
  for (int attempt = 1; attempt <= 5; ++attempt) {
    if (link_.ConnectRecorder(t)) break;
    // After the second failure the port is closed and left alone for four seconds before the third
    // try. Once the loop ends, gConnected decides the result.
    if (attempt == 2) {
      link_.CloseComPort();
      wait(4000);
    }
  }
  if (!link_.gConnected) {
    last("Reconnecting to the recorder..\tFault");
    EndSession();
    link_.Form2.ComErrorInfo(link_.gComError, "");
    return false;
  }
  last("Reconnecting to the recorder..\tOK");
  return true;
}

// From gLayoutMinVersion on, the firmware takes the status through SendStatusByte. For older
// firmware the status goes into a copy of the RID image with a new CRC, and model and firmware
// choose the command.
bool RetrievalWorker::SendStatus(uint8_t status) {
  auto& l = CurrentLogger(session_);
  const int t = type();
  const int fw = firmware();
  auto& io = link_.gIoBuffer;
  if (fw >= gLayoutMinVersion[t]) return SendStatusByte(link_, status, session_);
  CopyRidImageToSettings(session_);
  session_.gSettingsImage[kRegPssm] = status;
  session_.gSettingsImage[57] = session_.gSettingsImage[58] = session_.gSettingsImage[39] = 0;
  const auto& row = gTypeTable[t];
  // Computed after the last change to the image; an edit made below this line would leave a CRC
  // that does not match.
  StoreImageCrc(session_.gSettingsImage, SettingsImageCrc(session_.gSettingsImage, l.TypeNr(), session_), row.CRCA);
  CopySettingsHeaderToIoBuffer(io, session_);
  if (HasOldSerialStatusFirmware(t) && session_.gType2OldSerial)
    return link_.SendCommandEchoedData(row.CmHNr, l.GetHIndSize(), 2, true);
  if (HoldsOldHeartFirmwareFlag(t) && session_.gOldFwType19)
    return link_.SendCommandAckedData(row.CmHNr, gHrWriteLen, 2);
  if (fw >= gMsoMinVersion[t] || HasEarlyStatusByte(t, fw)) {
    // The short command reuses the buffer just filled with the header: bytes 1 to 3 become the two
    // CRC bytes and the status.
    io[1] = session_.gSettingsImage[row.CRCA];
    io[2] = session_.gSettingsImage[row.CRCA + 1];
    io[3] = session_.gSettingsImage[kRegPssm];
    return link_.SendCommandAckedData(kCmdStatusByte, 3, 2);
  }
  return link_.SendCommandAckedData(row.CmHNr, l.GetHIndSize(), 2);
}

// Up to 2 missing bytes still count as complete: with 10000 bytes in the recorder, 9998 give
// status 2 and 9997 give status 3. A much shorter count chosen by the user thus ends as partly
// retrieved, although the transfer itself succeeded.
void RetrievalWorker::WriteStatusBack() {
  // Only a complete transfer gets here: status 2 tells the recorder its data is safe.
  const uint8_t status =
      session_.gNrDataRetrieved < int64_t(session_.gLastUplNrByte) - 2 ? kStatusPartlyRetrieved : kStatusRetrieved;
  const uint8_t pssm = session_.gRidImage[kRegPssm];
  // Only a recorder found with status 0 or 3 is written; any other status stays as it is. Because
  // 3 is the partly retrieved status, a later full retrieval can still raise it to 2.
  if (!(HasOldSerialFirmware(type()) && session_.gType0OldSerial) && (pssm == 0 || pssm == 3)) {
    line("Updating settings to recorder");
    wait(1000);
    if (SendStatus(status)) {
      last("Updating settings to recorder  \tOK");
    } else {
      last("Updating settings to recorder  \tFault");
      link_.Form2.ComErrorInfo(link_.gComError, "Writing settings to recorder failed");
    }
  }
}

void RetrievalWorker::DoExecute() {
  context_.clear();
  session_.gRecorderOpFailed = false;
  link_.gDelay.Reset();
  link_.gComError = ceOk;
  link_.recorder.TypeNr = type();

  if (!CheckIdentity()) return;

  fs::path rawFile = shell_.DataFileName();
  rawFile.replace_extension(".DAD");
  // A transfer from a later page adds to the raw file already there, so that file has to stay in
  // place.
  if (StartPage() == 1) BackupDataFile(rawFile);

  // The test retrieval wins over the user's count, and the recorder's own count is the fallback.
  // This must be settled before StartPageInData and Transfer, which both read it.
  if (data_.F9ON)
    session_.gRetrieveByteCount = kTestRetrievalBytes;
  else if (data_.Recon && session_.gRetrieveByUserDefinition)
    session_.gRetrieveByteCount = session_.gUserNrData;
  else
    session_.gRetrieveByteCount = session_.gLastUplNrByte;
  status_.SetMaxValue(session_.gRetrieveByteCount);
  status_.SetProgress(0);
  if (!StartPageInData()) return;

  Transfer(rawFile);
  if (data_.F9ON) return;

  // The recorder's data counts as safe only after a complete transfer; after a
  // stop or a fault the flags keep what the connection found.
  if (outcome_ == Outcome::Succeeded) session_.gNoDataPending = session_.gDataRetrieved = true;
  ComputeCounts();
  // Added after ComputeCounts, which would overwrite it, and only once even when both flags are
  // set.
  if (session_.gExtraTempValid || session_.gExtraPressValid) {
    ++session_.gNrMeasRetrieved;
    session_.gNrMeasRetrievedText = std::to_string(session_.gNrMeasRetrieved);
  }
  SaveMidWhenMissing();
  ReportLine("Making the 1. MIT file");

  const fs::path dataFile = shell_.DataFileName();
  // Runs after a stop or a fault as well, on whatever arrived.
  const bool converted = Convert(dataFile);
  shell_.ApplyToGroupMember();
  // Every byte is in: a Cancel pressed during the conversion changes nothing.
  if (outcome_ == Outcome::Succeeded) IgnoreLateCancel();
  if (converted) {
    last("Converting the data..\tOK");
    if (outcome_ == Outcome::Stopped)
      ShowMessageBox("Data retrieval canceled", "Retrieved data converted to DAT-file",
                     MB_ICONWARNING | MB_SETFOREGROUND);
    else if (outcome_ != Outcome::Succeeded)
      ShowMessageBox("Partial Data Retrieved", "Data converted to DAT-file", MB_ICONWARNING | MB_SETFOREGROUND);
    // Replaces the first report with one written after the conversion; when the conversion fails,
    // the first one stays.
    ReportLine("Making the MIT file");
    if (IsTwoAxisModel(type()) || IsQbxTiltModel(type())) shell_.CopyRawStatisticsToAxes();
    shell_.WriteStatRecIniFile();
  } else {
    last("Converting the data..\tFault");
    line("Data Retrieved OK.");
    line("But an error occured in the data-conversion!");
  }
  line("Making the CIT file");
  last(shell_.WriteConversionInfoFile(dataFile) ? "Making the CIT file..\tOK" : "Making the CIT file..\tFault");

  // Only a success continues past this switch. The other outcomes return before WriteStatusBack,
  // so the recorder is not told that its data was retrieved.
  switch (outcome_) {
    case Outcome::Faulty: {
      const uint8_t code = link_.gComError;
      EndSession();
      link_.Form2.ComErrorInfo(code, context_);
      return;
    }
    case Outcome::TooManyCrcErrors: link_.Form2.ComErrorInfo(link_.gComError, context_); return;
    case Outcome::Stopped: return;
    case Outcome::Succeeded: break;
  }

  if (DropsLinkForConversion(type(), firmware()) || session_.gType0OldSerial) {
    if (!Reconnect()) return;
  }
  WriteStatusBack();
  session_.gConvNewData = true;
  DecodeMidTiming(false, session_);
  shell_.Mid2ReConTime();
}

// worker_ is declared before thread_ and so is built first; swapping the two members would start
// Run on a worker not yet constructed.
RetrievalThread::RetrievalThread(LinkSession& link, RecorderSession& session, RetrievalProgress& window,
                                 RetrievalShell& shell, RRetrieveData& data, RetrievalOptions options)
    : worker_(link, session, window, shell, data, std::move(options)), thread_([this] { worker_.Run(); }) {}

RetrievalThread::~RetrievalThread() { Join(); }

void RetrievalThread::Join() {
  // The test lets the destructor follow an explicit Join, since joining a std::thread twice
  // throws.
  if (thread_.joinable()) thread_.join();
}

int RetrieveRecorderData(LinkSession& link, RecorderSession& session, RetrievalProgress& window, RetrievalShell& shell,
                         bool recon, bool f9on, RetrievalOptions options) {
  // Has to outlive the thread that fills it, so it stands outside the block below.
  RRetrieveData data;
  data.F9ON = f9on;
  data.Recon = recon;
  // The warning at the end tells what this retrieval converted: one that converts nothing
  // (a recorder that does not answer, the test retrieval) repeats no earlier conversion's counts.
  session.gOorCountDV = session.gOorCountUV = 0;
  window.Reset();
  {
    RetrievalThread worker(link, session, window, shell, data, std::move(options));
    window.ShowModal();
    // The window can close before Run has returned; joining makes sure that the results are final
    // before they are read below.
    worker.Join();
  }
  ShowOorWarning(session);
  link.gDelay.Reset();
  RegisterEvent(data.Result > 0 ? "Recorder data retrieved: " + std::to_string(data.Result) + " of " +
                                      std::to_string(data.ResultMax) + " bytes"
                                : std::string("Failed to retrieve recorder data"));
  return data.Result;
}

}  // namespace velmora
