/*
 * Turns the tag's radio, flash and measurement commands into methods that answer true or false.
 * They rest on a few exchange forms: a one-byte acknowledgement, a fixed-length answer, a block of
 * data sent out, or single bytes written to and read from the port. Answers arrive in the link's
 * shared gIoBuffer from index 1 and must be copied into the object's registers or the caller's
 * record before the next exchange overwrites them. A stop request is the exception to the true or
 * false result: WaitOrAbort throws TPtHessalAbort.
 */
#include "devices/sat_tag_basic.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <string>

#include "core/bcd.h"
#include "link/data_status.h"
#include "link/link_session.h"
#include "link/packet_retrieval.h"
#include "resources/argos_orbital.h"

namespace velmora {

using namespace hessal;

namespace {

// Used in both directions: SimpleCommand expects it as the answer, while the two byte-by-byte
// handshakes also send it after the echo.
constexpr std::uint8_t kAckByte = 0x55;
// Both poll limits count one-byte reads, not milliseconds, so the time they allow depends on how
// long each ReadBytes call waits.
constexpr int kFlashStatusPolls = 5;
constexpr int kStartChipPolls = 102;
constexpr int kEraseSettleMs = 100;

// The reference position the tag is given with command 82: 64.1466 N, 338.0575 E.
constexpr float kReferenceLatitude = 64.1466f;
constexpr float kReferenceLongitude = 338.0575f;

// Shifting puts the lowest byte first whatever the host's byte order: 1.0f has the bits 3F800000
// and goes out as 00 00 80 3F.
void PutSingle(std::uint8_t* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(bits >> (8 * i));
}

// Removes a file when the scope ends, however it ends.
class RemovedAtExit {
 public:
  explicit RemovedAtExit(std::filesystem::path file) : file_(std::move(file)) {}
  ~RemovedAtExit() {
    // The overload with an error code reports a missing file or a failed removal there, so neither
    // throws out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  // A copy would remove the file as soon as the first of the two objects ended.
  RemovedAtExit(const RemovedAtExit&) = delete;
  RemovedAtExit& operator=(const RemovedAtExit&) = delete;

 private:
  std::filesystem::path file_;
};

// The low byte comes first: 0x34 followed by 0x12 gives 0x1234. The caller must make sure that at
// + 1 is inside the span.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

// The layout is fixed by position: latitude in bytes 0 to 3, longitude in 4 to 7, six BCD values
// in 8 to 13 and one plain binary value in 14. In BCD the 15 becomes 0x15, whereas the closing 25
// is stored as it is.
std::array<std::uint8_t, kDo82Bytes> Do82Payload() {
  std::array<std::uint8_t, kDo82Bytes> p{};
  PutSingle(&p[0], kReferenceLatitude);
  PutSingle(&p[4], kReferenceLongitude);
  const std::uint16_t date[] = {15, 5, 7, 19, 0, 0};
  for (std::size_t i = 0; i < 6; ++i) p[8 + i] = ByteToBcd(date[i]);
  p[14] = 25;
  return p;
}

TPtHessalBasic::TPtHessalBasic(LinkSession& link, TLayoutRecorder layout) : link_(link), layout_(layout) {
  const auto orbital = ArgosOrbitalResource();
  FOrbitalParameters.assign(orbital.begin(), orbital.end());
  // The process id separates programs running at the same time and the object's address separates
  // drivers within one program, so two live drivers do not share a dump file.
  programDumpFile =
      std::filesystem::temp_directory_path() / ("velmora-radio-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".tmp");
}

void TPtHessalBasic::WaitOrAbort(int milliseconds) {
  // A wait of zero or less returns without looking at the stop event, so it does not serve as a
  // stop check.
  if (milliseconds <= 0) return;
  // The link's scale stretches or shortens every pause: 1000 ms at a scale of 0.5 waits 500 ms.
  const int scaled = int(std::lround(milliseconds * link_.gDelay.WaitScale()));
  if (FEvent.wait(scaled)) throw TPtHessalAbort();
}

// Returns the whole stored field untrimmed; it reflects the tag only after ReadArticProgramVersion
// has succeeded.
std::string TPtHessalBasic::ProgramVersionText() const { return std::string(FVersion.begin(), FVersion.end()); }

// A live view of the link's buffer, not a copy: index 0 is the command's echo, and the next
// exchange changes what the view shows.
std::span<std::uint8_t> TPtHessalBasic::io() { return link_.gIoBuffer; }

bool TPtHessalBasic::SimpleCommand(std::uint8_t code) {
  // The exchange itself must succeed before the byte is looked at, since a failed one can leave an
  // older 0x55 in the buffer.
  return link_.SendCommand(code, 1) && link_.gIoBuffer[1] == kAckByte;
}

bool TPtHessalBasic::ReadCommand(std::uint8_t code, int replyBytes) { return link_.SendCommand(code, replyBytes); }

bool TPtHessalBasic::WriteCommand(std::uint8_t code, std::span<const std::uint8_t> data, int mode) {
  // The data overwrites the previous answer from index 1 on, so anything still needed from that
  // answer must be copied out first.
  std::copy(data.begin(), data.end(), link_.gIoBuffer.begin() + 1);
  return link_.SendCommandAckedData(code, int(data.size()), mode);
}

void TPtHessalBasic::ClearInput() { link_.Form2.ClearBuffer(); }

void TPtHessalBasic::WriteByte(std::uint8_t b) {
  const std::uint8_t one[1] = {b};
  link_.Form2.ComportWriteStr(one);
}

// Can return fewer bytes than asked for, so callers check the size before they index the result.
std::vector<std::uint8_t> TPtHessalBasic::ReadBytes(int count) {
  ByteString got;
  link_.Form2.ComportReadStr(got, count);
  return got;
}

bool TPtHessalBasic::SWReset() {
  return Step("SWReset", [this] {
    if (!ReadCommand(kSWReset, 3)) return false;
    // The registers change only after a successful answer; StartArtic tests register 0 right after
    // this kind of command.
    for (int i = 0; i < 3; ++i) SetRegister1(i, io()[std::size_t(1 + i)]);
    return true;
  });
}

bool TPtHessalBasic::InteractiveTest() {
  return Step("InteractiveTest", [this] { return SimpleCommand(kInteractiveTest); });
}

bool TPtHessalBasic::ArticChipPowerOn() {
  return Step("ArticChipPowerOn", [this] {
    if (!ReadCommand(kArticChipPowerOn, 3)) return false;
    for (int i = 0; i < 3; ++i) SetRegister1(i, io()[std::size_t(1 + i)]);
    return true;
  });
}

bool TPtHessalBasic::ArticChipPowerOff() {
  return Step("ArticChipPowerOff", [this] {
    if (!SimpleCommand(kArticChipPowerOff)) return false;
    // With the chip off its last status no longer holds; clearing it keeps an old 0x55 from
    // passing for a ready chip.
    for (int i = 0; i < 3; ++i) SetRegister1(i, 0);
    for (int i = 0; i < 3; ++i) SetRegisterINT(i, 0);
    return true;
  });
}

bool TPtHessalBasic::Do82() {
  return Step("Do82", [this] { return WriteCommand(kDo82, Do82Payload()); });
}

bool TPtHessalBasic::Do84() {
  return Step("Do84", [this] {
    if (!ReadCommand(kDo84, int(kBuffer84Size))) return false;
    std::copy_n(io().begin() + 1, kBuffer84Size, FBuffer84.begin());
    return true;
  });
}

bool TPtHessalBasic::Do87() {
  return Step("Do87", [this] {
    // Only the leading kOrbitalSentBytes of the resource are sent, and first() requires the
    // resource to hold at least that many.
    return WriteCommand(kDo87, std::span<const std::uint8_t>(FOrbitalParameters).first(kOrbitalSentBytes));
  });
}

bool TPtHessalBasic::Argos2TxMode() {
  return Step("Argos2TxMode", [this] { return SimpleCommand(kArgos2TxMode); });
}
bool TPtHessalBasic::Argos3ContinuousRxMode() {
  return Step("Argos3ContinuousRxMode", [this] { return SimpleCommand(kArgos3ContinuousRxMode); });
}
bool TPtHessalBasic::Argos3RxMode() {
  return Step("Argos3RxMode", [this] { return SimpleCommand(kArgos3RxMode); });
}
bool TPtHessalBasic::Argos3TxMode() {
  return Step("Argos3TxMode", [this] { return SimpleCommand(kArgos3TxMode); });
}
bool TPtHessalBasic::SetTransparentMode() {
  return Step("SetTransparentMode", [this] { return SimpleCommand(kSetTransparentMode); });
}
bool TPtHessalBasic::ArticChipIdleMode() {
  return Step("ArticChipIdleMode", [this] { return SimpleCommand(kArticChipIdleMode); });
}
bool TPtHessalBasic::SatelliteDetection() {
  return Step("SatelliteDetection", [this] { return SimpleCommand(kSatelliteDetection); });
}
bool TPtHessalBasic::ClearArticInterruptLines() {
  return Step("ClearArticInterruptLines", [this] { return SimpleCommand(kClearArticInterruptLines); });
}

bool TPtHessalBasic::ReadINTReg() {
  return Step("ReadINTReg", [this] {
    if (!ReadCommand(kReadINTReg, 3)) return false;
    for (int i = 0; i < 3; ++i) SetRegisterINT(i, io()[std::size_t(1 + i)]);
    return true;
  });
}

bool TPtHessalBasic::CheckArticProgramCrc(std::span<const std::uint8_t> crc) {
  return Step("CheckArticProgramCrc", [this, crc] {
    // An empty checksum would match any answer, and one longer than the reply would be compared
    // with bytes beyond it.
    if (crc.empty() || crc.size() > kCrcReply) return false;
    if (!ReadCommand(kCheckArticProgramCrc, int(kCrcReply))) return false;
    // Only as many bytes as the given checksum has are compared, so a shorter one is checked
    // against the start of the reply.
    return std::equal(crc.begin(), crc.end(), io().begin() + 1);
  });
}

bool TPtHessalBasic::TxPackageToArticTxBuffer() {
  return Step("TxPackageToArticTxBuffer", [this] { return SimpleCommand(kTxPackageToArticTxBuffer); });
}
bool TPtHessalBasic::ArticTransmitTxBufferAndSleep() {
  return Step("ArticTransmitTxBufferAndSleep", [this] { return SimpleCommand(kArticTransmitTxBufferAndSleep); });
}
bool TPtHessalBasic::Set1MesRx() {
  return Step("Set1MesRx", [this] { return SimpleCommand(kSet1MesRx); });
}
bool TPtHessalBasic::OpenSessionRequest() {
  return Step("OpenSessionRequest", [this] { return SimpleCommand(kOpenSessionRequest); });
}
bool TPtHessalBasic::BurnOn() {
  return Step("BurnOn", [this] { return SimpleCommand(kBurnOn); });
}
bool TPtHessalBasic::BurnOff() {
  return Step("BurnOff", [this] { return SimpleCommand(kBurnOff); });
}

bool TPtHessalBasic::RequestBurnStatus() {
  return Step("BurnStatus", [this] {
    if (!ReadCommand(kRequestBurnStatus, 2)) return false;
    for (int i = 0; i < 2; ++i) SetBurnStatus(i, io()[std::size_t(1 + i)]);
    return true;
  });
}

bool TPtHessalBasic::AdcOffsetCorrect() {
  return Step("AdcOffsetCorrect", [this] { return SimpleCommand(kAdcOffsetCorrect); });
}
bool TPtHessalBasic::AdcGainCorrect() {
  return Step("AdcGainCorrect", [this] { return SimpleCommand(kAdcGainCorrect); });
}

// The I/O buffer still holds the previous exchange's bytes after a failure, so the
// record is filled from a successful answer only.
bool TPtHessalBasic::TakePrimaryMeasurement(TPtHessalPrimaryMeasurement& primary) {
  return Step("TakePrimaryMeasurement", [this, &primary] {
    if (!ReadCommand(kTakePrimaryMeasurement, 8)) return false;
    const auto b = std::span<const std::uint8_t>(io()).subspan(1, 8);
    // The words fill the record by position, from offsets 0, 2, 4 and 6, so reordering the
    // record's fields would silently change what each one holds.
    primary = {Le16(b, 0), Le16(b, 2), Le16(b, 4), Le16(b, 6)};
    return true;
  });
}

bool TPtHessalBasic::TakeSecondaryMeasurement(TPtHessalSecondaryMeasurement& secondary) {
  return Step("TakeSecondaryMeasurement", [this, &secondary] {
    if (!ReadCommand(kTakeSecondaryMeasurement, 8)) return false;
    const auto b = std::span<const std::uint8_t>(io()).subspan(1, 8);
    secondary = {Le16(b, 0), Le16(b, 2), Le16(b, 4), Le16(b, 6)};
    return true;
  });
}

bool TPtHessalBasic::EraseFlashBlock(std::uint8_t block) {
  return Step("EraseFlashBlock", [this, block] {
    const std::uint8_t data[1] = {block};
    const bool ok = WriteCommand(kEraseFlashBlock, data, 2);
    // The pause follows a failed erase command too, and a stop during it throws instead of
    // returning the result.
    WaitOrAbort(kEraseSettleMs);
    return ok;
  });
}

// Runs its handshake byte by byte: command out, echo in, acknowledgement out, then three status
// bytes in. StartArtic reads the first of them from register 0.
bool TPtHessalBasic::FlashArticProgramToArtic() {
  return Step("FlashArticProgramToArtic", [this] {
    // A byte left over from an earlier exchange would otherwise be taken for the echo.
    ClearInput();
    WriteByte(kFlashArticProgramToArtic);
    if (ReadBytes(1).size() < 1) return false;
    WriteByte(kAckByte);
    std::vector<std::uint8_t> first;
    // An empty read only uses up one of the five polls; the first byte to arrive ends the loop.
    for (int poll = 0; poll < kFlashStatusPolls && first.empty(); ++poll) first = ReadBytes(1);
    if (first.empty()) return false;
    const auto rest = ReadBytes(2);
    if (rest.size() < 2) return false;
    // Stored only once all three bytes are in, so a short answer leaves the earlier status
    // untouched.
    SetRegister1(0, first[0]);
    SetRegister1(1, rest[0]);
    SetRegister1(2, rest[1]);
    return true;
  });
}

// Here the echo must equal the command, and after the acknowledgement the first byte received
// within 102 reads must be 0x55; any other value fails without further polling.
bool TPtHessalBasic::StartChip() {
  return Step("StartChip", [this] {
    WriteByte(kStartChip);
    const auto echo = ReadBytes(1);
    if (echo.size() != 1 || echo[0] != kStartChip) return false;
    WriteByte(kAckByte);
    std::vector<std::uint8_t> status;
    for (int poll = 0; poll < kStartChipPolls && status.empty(); ++poll) status = ReadBytes(1);
    return !status.empty() && status[0] == kAckByte;
  });
}

bool TPtHessalBasic::ReadBufferDataFromLogger(const std::filesystem::path& file, std::uint8_t command,
                                              std::int64_t byteCount) {
  const std::string name = "ReadBufferDataFromLogger " + std::to_string(command) + " : " + std::to_string(byteCount);
  return Step(name, [&] {
    // The retrieval needs somewhere to put its statistics, but only its success is passed on.
    TIgnoreDataStats ignore;
    TPacketRetrieval retrieval(link_, layout_);
    return retrieval.RetrievePacketsToFile(byteCount, file, ignore, command, 1);
  });
}

// The vector's size on entry is the number of bytes requested, so the caller must size it
// beforehand; an empty one asks for nothing.
bool TPtHessalBasic::ReadArticProgramFromLogger(std::vector<std::uint8_t>& program) {
  return Step("ReadArticProgramFromLogger", [this, &program] {
    // The dump is the driver's own temporary file: it goes whether the read ends well, fails or is stopped.
    const RemovedAtExit dump(programDumpFile);
    if (!ReadBufferDataFromLogger(programDumpFile, kReadArticProgram, std::int64_t(program.size()))) return false;
    std::size_t stored = 0;
    std::ifstream in(programDumpFile);
    // The dump is text with numbers separated by white space. Reading into an int parses 85 as one
    // value, where reading into a byte type would take the characters 8 and 5 separately.
    int value = 0;
    while (stored < program.size() && in >> value) program[stored++] = std::uint8_t(value);
    // A dump with too few numbers fails, but the front of the caller's vector has already been
    // overwritten by then.
    return stored == program.size();
  });
}

bool TPtHessalBasic::ReadInterruptLines() {
  return Step("ReadInterruptLines", [this] {
    if (!ReadCommand(kReadInterruptLines, 1)) return false;
    // Only stores the state; ReadIntLines then asks IsInterruptLineOn about the single line it
    // waits for.
    SetInterruptLines(io()[1]);
    return true;
  });
}

bool TPtHessalBasic::ReadArticRxFilterMode() {
  return Step("ReadArticRxFilterMode", [this] {
    if (!ReadCommand(kReadArticRxFilterMode, 3)) return false;
    for (int i = 0; i < 3; ++i) SetRegister_RxFilterMode(i, io()[std::size_t(1 + i)]);
    return true;
  });
}

bool TPtHessalBasic::ReadArticProgramVersion() {
  return Step("ReadArticProgramVersion", [this] {
    if (!ReadCommand(kReadArticProgramVersion, int(kVersionReply))) return false;
    std::copy_n(io().begin() + 1, kVersionReply, FVersion.begin());
    return true;
  });
}

bool TPtHessalBasic::ReadArticProgramHeaderFromLogger(std::vector<std::uint8_t>& header) {
  return Step("ReadArticProgramHeaderFromLogger", [this, &header] {
    if (!ReadCommand(kReadArticProgramHeader, int(kProgramHeaderReply))) return false;
    // Replaces the vector whatever its former size, keeping only the header part of the reply. On
    // failure the vector is left as it was.
    header.assign(io().begin() + 1, io().begin() + 1 + kProgramHeaderSize);
    return true;
  });
}

bool TPtHessalBasic::SendStandardTxPackageToArticTxBuffer() {
  return Step("SendStandardTxPackageToArticTxBuffer", [this] {
    // The number is copied before the increment, so the tag gets the current value and the next
    // call sends the following one.
    const std::uint8_t data[1] = {FTxMessage};
    ++FTxMessage;  // advances also when the exchange fails
    if (!WriteCommand(kSendStandardTxPackage, data)) return false;
    // After the acknowledged data one more byte must arrive; its presence counts, not its value.
    return ReadBytes(1).size() == 1;
  });
}

bool TPtHessalBasic::WriteArticProgramHeaderToLogger(std::span<const std::uint8_t> header) {
  // Refuses a length that does not fit in 16 bits before anything is copied into the I/O buffer.
  if (header.size() > 65535) return false;
  return WriteCommand(kWriteArticProgramHeader, header);
}

}  // namespace velmora
