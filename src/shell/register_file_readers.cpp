#include "shell/register_file_readers.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>

#include "core/current_logger.h"
#include "core/model_table.h"

namespace velmora {

namespace {

std::optional<std::vector<uint8_t>> LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct OldLayout {
  bool* flag;
  uint16_t oldRegisterCount;
};

std::optional<OldLayout> OldLayoutOf(TLoggerType type, RecorderSession& session) {
  switch (type) {
    case TarvikGTnr: return OldLayout{&session.gOldFwType1, gMaxIndOldType1};
    case QBXCTDNr:
    case QBXLogicCTDNr: return OldLayout{&session.gOldFwType5, gMaxIndOldType5};
    case QbxMagneticNr: return OldLayout{&session.gOldFwType16, gMaxIndOldType16};
    case QbxWiskHRTNr:
    case QbxVessaHRTnr: return OldLayout{&session.gOldFwType19, gMaxIndOldType19};
    default: return std::nullopt;
  }
}

}  // namespace

bool ReadRegisterFile(const std::filesystem::path& file, TLoggerType type, RegisterImage& image,
                      RecorderSession& session) {
  const auto bytes = LoadFile(file);
  if (!bytes) return false;
  if (image.highest() < bytes->size()) {
    RegisterImage grown(bytes->size());
    for (std::size_t reg = 1; reg <= image.highest(); ++reg) grown[reg] = image[reg];
    image = std::move(grown);
  }
  for (std::size_t i = 0; i < bytes->size(); ++i) image[i + 1] = (*bytes)[i];
  if (const auto old = OldLayoutOf(type, session)) {
    if (bytes->size() == gTypeTable[type].MaxInd)
      *old->flag = false;
    else if (bytes->size() == old->oldRegisterCount)
      *old->flag = true;
  }
  return true;
}

std::optional<TDateTime> FileModificationTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                        {local.tm_hour, local.tm_min, local.tm_sec, 0});
}

std::size_t PowerDownMarkerByte(TLoggerType type, uint8_t firmware) {
  if ((type == TarvikTDNr && firmware < 13) || (type == TarvikTiltNr && firmware < 8)) return 381;
  switch (type) {
    case TarvikCTDnr:
    case TarvikTDNr:
    case TarvikTiltNr:
    case TarvikCompassNr:
    case TarvikZellUsbNr: return 39;
    case PTHessalNr: return 15;
    default: return 57;
  }
}

bool ReadRAMFile(const std::filesystem::path& file, TLoggerType type, uint8_t firmware, std::vector<uint8_t>& ioBuffer,
                 RamDumpState& state) {
  const auto bytes = LoadFile(file);
  if (!bytes) {
    state.extraMeasurementsCleared = true;
    return false;
  }
  if (ioBuffer.size() < bytes->size() + 1) ioBuffer.resize(bytes->size() + 1);
  std::copy(bytes->begin(), bytes->end(), ioBuffer.begin() + 1);
  if (bytes->size() < gTypeTable[type].MaxRam) return true;

  uint8_t marker = ioBuffer[PowerDownMarkerByte(type, firmware)];
  if (type == PTHessalNr) marker &= 0x03;
  state.gPowerDownRegistered = marker != 0;
  if (type == PTHessalNr)
    std::copy_n(ioBuffer.begin() + 39, state.gRamHeaderBlock.size(), state.gRamHeaderBlock.begin());
  return true;
}

}  // namespace velmora
