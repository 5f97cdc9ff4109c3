/*
 * Replaces a tag's firmware over the serial link in a fixed order. EnterBootMode brings tag and
 * port to the boot rate; LoadFirmware then erases, sends the records through SendRecord, fetches
 * them again through ReadBack, compares, leaves boot mode and writes the registers. LoadFirmware
 * relies on the connection that EnterBootMode left open at 38400 Bd. A failed phase ends the run
 * through Fail, which shows the box. The rate is kept both in the link's settings and in the port,
 * and SetLineRate sets the two.
 */
#include "devices/boot_loader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>

#include "core/message_box.h"
#include "core/model_table.h"
#include "devices/boot_loader_records.h"
#include "link/link_session.h"

namespace velmora {

using namespace bootloader;

namespace {

constexpr std::uint8_t kResend = '3';
constexpr std::uint16_t kBootPause = 2000;
constexpr std::uint16_t kPhasePause = 1000;
constexpr int kReadBackProgressEvery = 100;

// Leaves the link at the tag's own rate however the run ends.
class OwnRateOnExit {
 public:
  explicit OwnRateOnExit(std::function<void()> restore) : restore_(std::move(restore)) {}
  OwnRateOnExit(const OwnRateOnExit&) = delete;
  OwnRateOnExit& operator=(const OwnRateOnExit&) = delete;
  // The callback must not throw, since it runs in a destructor, possibly while another exception
  // unwinds; SetLineRate holds back SerialPortError.
  ~OwnRateOnExit() { restore_(); }

 private:
  std::function<void()> restore_;
};

}  // namespace

BootLoader::BootLoader(LinkSession& link, int recorderType) : link_(link), type_(recorderType) {}

std::uint32_t BootLoader::ownBaud() const { return static_cast<std::uint32_t>(gTypeTable[type_].Baud); }

void BootLoader::SetLineRate(std::uint32_t baud) {
  link_.settings.gBaudRate = baud;
  try {
    link_.Form2.ComPort.setBaud(baud);
  } catch (const SerialPortError& e) {
    link_.gPortErrorText = e.what();
    link_.gComError = ceDeviceError;
  }
}

// Returns false every time, so a failing phase can show its box and leave in one statement.
bool BootLoader::Fail(std::string_view caption, std::string_view text) {
  ShowMessageBox(caption, text, MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}

bool BootLoader::EnterBootMode() {
  if (!link_.OpenComPort(type_) || !link_.SendCommandAckStatus(kRequestBootMode))
    return Fail("First Command 139", "failed");
  link_.gDelay.Delay(kBootPause);
  link_.SendCommandAckStatus(kRequestBootMode);  // the tag is on its way to boot mode whatever it says
  try {
    link_.Form2.ComPort.setRts(true);
  } catch (const SerialPortError& e) {
    link_.gPortErrorText = e.what();
  }
  SetLineRate(kBootBaud);
  link_.PowerOnComPort(type_);
  link_.gDelay.Delay(kBootPause);
  // On success the link stays at 38400 Bd for LoadFirmware, whose guard later restores the tag's
  // own rate; a failure has no such guard, so the rate is put back below.
  if (link_.SendCommandAckStatus(kBootConnection)) return true;
  // Back to the rate the tag answers at outside boot mode, on the port too.
  SetLineRate(ownBaud());
  return Fail("Boot Connection Failed", "Baud changed -> " + std::to_string(ownBaud()));
}

bool BootLoader::SendRecord(std::span<const std::uint8_t> record) {
  for (int send = 1; send <= kMaxSends; ++send) {
    link_.Form2.ClearBuffer();
    link_.Form2.ComportWriteStr(record);
    ByteString reply;
    // Silence counts as kEndOfTransfer and aborts at once; only an answer other than the two codes
    // leads to another send, ten in all.
    const std::uint8_t answer = link_.Form2.ComportReadStr(reply, 1) < 1 ? kEndOfTransfer : reply[0];
    if (answer == kAck) return true;
    if (answer == kEndOfTransfer) return Fail("HEX-> Flash", "ABORT");
  }
  return Fail("HEX-> Flash", "Exit: N > " + std::to_string(kMaxSends));
}

bool BootLoader::ReadBack(const std::filesystem::path& readBack, std::vector<BootRecord>& records,
                          BootLoaderView& view) {
  std::error_code ignored;
  std::filesystem::remove(readBack, ignored);
  std::ofstream out(readBack, std::ios::binary | std::ios::trunc);
  if (!out) return Fail("HXI -> PC", "Cannot create " + readBack.string());
  if (!link_.SendCommandAck(kReadRecords)) return Fail("HXI -> PC", "Command error");
  // Counts failures in a row: an intact record sets it back to 0, so the limit of 20 is met only
  // by a stretch without a good record.
  int errors = 0;
  while (int(records.size()) < kMaxReadBackRecords && errors < kMaxReadBackErrors) {
    ByteString count;
    if (link_.Form2.ComportReadStr(count, 1) < 1) break;
    if (count[0] > kMaxBootRecordData) {  // no record is that long: ask again
      link_.Form2.ComportWriteStr(std::span<const std::uint8_t>(&kResend, 1));
      ++errors;
      continue;
    }
    ByteString rest;
    // A count of 16 means 20 more bytes, 21 in all. Even a count of 0 gives 5, so record[3], the
    // type, exists.
    if (link_.Form2.ComportReadStr(rest, count[0] + 4) < count[0] + 4) break;
    BootRecord record{count[0]};
    record.insert(record.end(), rest.begin(), rest.end());
    if (!BootRecordIntact(record)) {
      link_.Form2.ComportWriteStr(std::span<const std::uint8_t>(&kResend, 1));
      ++errors;
      continue;
    }
    link_.Form2.ComportWriteStr(std::span<const std::uint8_t>(&kAck, 1));
    out << BootRecordNumbers(record) << "\r\n";
    records.push_back(record);
    errors = 0;
    if (records.size() % kReadBackProgressEvery == 0)
      view.SetValue(BootLoaderView::Value::HxiToPc, "  " + std::to_string(records.size()));
    if (record[3] == kBootEndOfFileType) break;
  }
  // Closing flushes the last buffered text, so a full disk may show only now.
  out.close();
  if (!out) return Fail("HXI -> PC", "Cannot write " + readBack.string());
  // The loop can also end on silence, too many errors or the record limit, and those cases are
  // caught here. The empty test comes first because back() needs an element.
  if (records.empty() || records.back()[3] != kBootEndOfFileType)
    return Fail("HXI -> PC", "The read-back ended before the end-of-file record");
  return true;
}

BootLoaderOutcome BootLoader::LoadFirmware(const std::filesystem::path& firmware, const std::filesystem::path& readBack,
                              std::span<const std::uint8_t> registers, BootLoaderView& view) {
  // Made before the first return, so a refused file also ends at the own rate; after a full run
  // the setting already matches and nothing is done.
  const OwnRateOnExit restore([this] {
    if (link_.settings.gBaudRate != ownBaud()) SetLineRate(ownBaud());
  });
  // A damaged file is refused before the flash is erased, so the tag keeps its firmware.
  std::vector<BootRecord> source;
  try {
    source = ReadFirmwareFile(firmware);
  } catch (const FirmwareFileError& e) {
    Fail("HEX-> Flash", e.what());
    view.Close();  // nothing ran that the window could show
    return BootLoaderOutcome::Stopped;
  }

  view.SetCaption("Running: Erase Flash");
  // Fills indices 1 to 85 with the values 0 to 84; index 0 is left alone.
  for (int i = 1; i <= kEraseKeyLength; ++i) link_.gIoBuffer[std::size_t(i)] = std::uint8_t(i - 1);
  if (!link_.SendCommandEchoedData(kEraseFlash, kEraseKeyLength, 1, true)) {
    Fail("Erase", "Failed");
    view.Close();
    return BootLoaderOutcome::Stopped;
  }
  view.SetValue(BootLoaderView::Value::FlashErase, "OK");
  link_.gDelay.Delay(kBootPause);

  view.SetCaption("Running: Hex -> PTH");
  if (!link_.SendCommandAck(kWriteRecords)) {
    Fail("HEX-> Flash", "Command error");
    return BootLoaderOutcome::PhaseFailed;
  }
  for (const BootRecord& record : source) {
    view.SetValue(BootLoaderView::Value::HexToFlash, "  " + BootRecordNumbers(record));
    if (!SendRecord(record)) return BootLoaderOutcome::PhaseFailed;
  }
  link_.gDelay.Delay(kPhasePause);

  view.SetCaption("Running: Hxi -> PC");
  std::vector<BootRecord> programmed;
  if (!ReadBack(readBack, programmed, view)) return BootLoaderOutcome::PhaseFailed;
  // Whole records are compared in order, so a missing, extra or changed one fails the run.
  if (programmed != source) {
    Fail("HXI -> PC", "The read-back differs from the firmware file");
    return BootLoaderOutcome::PhaseFailed;
  }
  link_.gDelay.Delay(kPhasePause);

  if (!link_.SendCommandAck(kLeaveBootMode)) {
    Fail("205:->PTH", "Command error");
    return BootLoaderOutcome::PhaseFailed;
  }
  // The acknowledgement of kLeaveBootMode is read at the boot rate, so the port changes only after
  // it.
  SetLineRate(ownBaud());
  link_.PowerOnComPort(type_);
  link_.gDelay.Delay(kBootPause);

  // The image starts at index 1, so it must be at least one byte shorter than gIoBuffer.
  std::copy(registers.begin(), registers.end(), link_.gIoBuffer.begin() + 1);
  const bool written = link_.SendCommandAckedData(kWriteRegisters, int(registers.size()), 1);
  if (written)
    ShowMessageBox("BootLoader", "Ended", MB_ICONINFORMATION | MB_SETFOREGROUND);
  else
    Fail("IND->PTH", "Do backup");
  view.Close();
  return written ? BootLoaderOutcome::Ended : BootLoaderOutcome::Stopped;
}

}  // namespace velmora
