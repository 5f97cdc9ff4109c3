#include "sim/sim_models.h"

#include "core/checksum.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_image.h"
#include "sim/sim_online.h"
#include "sim/sim_telemetry.h"

#include <stdexcept>

namespace velmora::sim {
namespace {

constexpr std::uint16_t kLastOldSerial = 549;
constexpr std::size_t kRegTypeCode = 2;
constexpr std::size_t kRegFirmware = 9;
constexpr std::size_t kRegSequenceLow = 43;
constexpr std::size_t kRegPssm = 45;
constexpr std::uint8_t kPssmSleepNotRetrieved = 3;

constexpr auto kCableFamily = ModelsIn("21, 27, 28, 35, 39, 42");
constexpr auto kTwoChipTotalErase = ModelsIn("21, 27, 35, 39, 42");
constexpr auto kTotalErase42 = ModelsIn("25, 32, 33, 34, 36, 38, 40, 41, 43, 44");
constexpr int kTotalEraseUnits42 = 13;
constexpr int kTotalEraseUnits28 = 30;
constexpr int kTotalEraseUnitsCable = 44;
constexpr int kHeartBlockBytes = 750;
constexpr std::uint8_t kTiltStatusFirmware = 5;

// The older firmware of some models keeps a shorter register image: below `before`, `count`
// registers.
struct SimOldImage {
  TLoggerType type;
  std::uint8_t before;
  int count;
};
constexpr SimOldImage kSimOldImages[] = {
    {TarvikGTnr, 2, 397}, {QBXCTDNr, 8, 475}, {QbxMagneticNr, 5, 575}, {QbxWiskHRTNr, 7, 200}};

int SimRegisterCount(TLoggerType type, std::uint8_t firmware) {
  for (const SimOldImage& old : kSimOldImages)
    if (old.type == type && firmware < old.before) return old.count;
  return gTypeTable[type].MaxInd;
}

// A register image with recognisable contents and a valid settings checksum.
std::vector<std::uint8_t> SettingsRegisters(TLoggerType type, std::uint8_t firmware) {
  const TRec& row = gTypeTable[type];
  RegisterImage image(row.MaxInd);
  for (std::size_t reg = 1; reg <= image.highest(); ++reg) image[reg] = std::uint8_t(reg * 7 + 3);
  image[kRegTypeCode] = SimTypeCode(type);
  image[kRegFirmware] = firmware;
  image.setWordAt(kRegSequenceLow, 5);
  image[kRegPssm] = kPssmSleepNotRetrieved;
  SettingsCrcVariant variant;
  variant.recVersion = firmware;
  variant.maxIndSize = row.MaxInd;
  StoreImageCrc(image, SettingsImageCrc(image, type, variant), row.CRCA);
  const auto regs = image.registers();
  return {regs.begin(), regs.end()};
}

std::vector<std::uint8_t> RamImage(int size) {
  std::vector<std::uint8_t> ram(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = std::uint8_t(i * 13 + 1);
  return ram;
}

void AddEraseCommands(TLoggerType type, SimModel& m) {
  const SimCommand pageOrSectorErase{SimForm::AckedData, 1, true};
  const SimCommand blockErase{SimForm::AckedData, 1, false};
  if (type == QBXVessaFNr) {
    m.commands[14] = pageOrSectorErase;
    m.commands[18] = pageOrSectorErase;
  } else if (kCableFamily[type]) {
    m.commands[18] = blockErase;
  } else {
    m.commands[41] = blockErase;
  }
  if (kTotalErase42[type]) {
    m.commands[42] = {SimForm::TotalErase};
    m.eraseUnits = kTotalEraseUnits42;
  } else if (type == PTHessalNr) {
    m.commands[33] = {SimForm::TotalErase};
    m.eraseUnits = kTotalEraseUnits28;
  } else if (kTwoChipTotalErase[type]) {
    m.commands[33] = {SimForm::TotalErase};
    m.commands[34] = {SimForm::TotalErase};
    m.eraseUnits = kTotalEraseUnitsCable;
  }
}

// Command 14 takes the state a connection or a retrieval leaves: the newer register layout
// takes the sleep mode alone and answers each byte with its echo only; the MSO layout (and
// the tilt recorder from firmware 5) takes the settings checksum and the sleep mode, each
// byte read back once more. Model 12's command 14 erases a page instead.
void AddStatusCommand(TLoggerType type, SimModel& m) {
  if (type == QBXVessaFNr) return;
  const bool msoStatus = m.firmware >= gMsoMinVersion[type] || (type == QbxTiltNr && m.firmware >= kTiltStatusFirmware);
  if (m.firmware >= gLayoutMinVersion[type])
    m.commands[14] = {SimForm::AckedData, 1, false};
  else if (msoStatus)
    m.commands[14] = {SimForm::AckedData, 3, true};
  else
    return;
  m.statusCommand = 14;
}

}  // namespace

bool SimOldProtocol(TLoggerType type, std::uint16_t serial) { return type == TarvikZellNr && serial <= kLastOldSerial; }

std::uint8_t SimTypeCode(TLoggerType type) {
  for (std::uint8_t code : {gTypeCodesOld[type], gTypeCodesNew[type]})
    if (TypeFromTypeCode(code) == type) return code;
  throw std::invalid_argument("No identity type code leads to this recorder type");
}

SimModel SimModelFor(TLoggerType type, const SimModelOptions& options) {
  const TRec& row = gTypeTable[type];
  if (row.MaxInd == 0) throw std::invalid_argument("This recorder type has no register image");
  SimModel m;
  m.typeCode = SimTypeCode(type);
  m.firmware = options.firmware != 0 ? options.firmware : gLatestFwVersion[type];
  m.serial = options.serial;
  m.productionNumber = options.productionNumber;
  // The oldest recorders of model 0 talk at 9600 whatever their model's rate.
  m.baud = SimOldProtocol(type, options.serial) ? 9600u : static_cast<std::uint32_t>(row.Baud);
  m.registerCount = SimRegisterCount(type, m.firmware);
  m.ramSize = row.MaxRam;
  m.checksumRegister = row.CRCA;
  m.versionCommand = row.CmVNr;
  m.registers = SettingsRegisters(type, m.firmware);
  m.ram = RamImage(row.MaxRam);
  m.trim = gClockTrimValues[type];

  const bool old = SimOldProtocol(type, options.serial);
  const SimForm read = old ? SimForm::NoAck : SimForm::Ack;
  const SimForm status = old ? SimForm::Status : SimForm::AckStatus;
  m.commands = {
      {0, {SimForm::Prompt}},
      {kSimCmdPcMode, {SimForm::NoAck}},
      {kSimCmdIdentity, {!old && gMultiIntervalTypes[type] ? SimForm::Ack : SimForm::NoAck}},
      {row.CmVNr, {SimForm::Ack}},
      {kSimCmdRid, {read}},
      {kSimCmdRam, {read}},
      {kSimCmdReadClock, {read}},
      {kSimCmdReadControl, {read}},
      {kSimCmdReadTrim, {read}},
      {kSimCmdOnlineReading, {read}},
      {9, {status}},
      {kSimCmdClearRam, {status}},
      {28, {status}},
      {18, {SimForm::AckStatus}},
      {19, {SimForm::AckStatus}},
      {21, {SimForm::AckStatus}},
      {139, {SimForm::AckStatus}},
      {200, {SimForm::AckStatus}},
      {202, {SimForm::Ack}},
      {203, {SimForm::Ack}},
      {205, {SimForm::Ack}},
      {kSimCmdWriteClock, {SimForm::EchoedData, 6, false, 1, !old}},
      {kSimCmdWriteControl, {SimForm::EchoedData, 2, false, 1, !old}},
      {kSimCmdWriteTrim, {SimForm::EchoedData, 1, false, 1, !old}},
      {20, {SimForm::AckedData, 2, true}},
      {95, {SimForm::BlockUpload}},
  };
  AddEraseCommands(type, m);
  AddStatusCommand(type, m);
  // The telemetry units: their test commands, and the sleep command whose status comes with its echo.
  if (type == KrestTxNr) AddTransmitterCommands(m);
  if (type == KrestRxNr) AddReceiverCommands(m);
  if (type == KrestTxNr || type == KrestRxNr) m.commands[18] = {SimForm::Status};
  // The heart-rate recorders take a block of raw heart samples and compute rate and quality.
  if (IsHeartRateModel(type)) {
    m.commands[21] = {SimForm::AckedData, kHeartBlockBytes, false};
    m.commands[40] = {SimForm::Ack};
  }
  // The settings write: the whole image with 2-byte echoes on the old protocol,
  // otherwise the header through the model's header command, with the read-back
  // of the older register layout.
  if (old)
    m.commands[kSimCmdSettings] = {SimForm::EchoedData, m.registerCount, false, 2, false};
  else
    m.commands[kSimCmdSettings] = {SimForm::AckedData, m.registerCount, m.firmware < gLayoutMinVersion[type]};
  m.commands[row.CmHNr] = {SimForm::AckedData, row.HInd, m.firmware < gLayoutMinVersion[type]};
  m.headerCommand = row.CmHNr;
  m.headerOffset = type == PTHessalNr ? 14 : 15;
  if (type == QbxWiskHRTNr || type == QbxWiskRfHrtNr || type == QbxVessaHRTnr || type == QbxUlvoHrtNr)
    m.headerSplit = 117;
  AddOnlineCommands(type, m);
  return m;
}

}  // namespace velmora::sim
