#include "shell/register_file_readers.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/current_logger.h"
#include "core/link_model_rows.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/register_layout_rows.h"

namespace velmora {

namespace {

// A file that opens but cannot be read (a folder of that name, a failing disk)
// raises the program's own text rather than the stream library's.
std::optional<std::vector<uint8_t>> LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    throw std::runtime_error("Error reading " + file.string());
  }
}

struct OldLayout {
  bool* flag;
  uint16_t oldRegisterCount;
};

// The connection's flag of each older register layout.
bool* OldLayoutFlag(OldRegisterLayout layout, RecorderSession& session) {
  switch (layout) {
    case OldRegisterLayout::Gt: return &session.gOldFwType1;
    case OldRegisterLayout::Ctd: return &session.gOldFwType5;
    case OldRegisterLayout::Magnetic: return &session.gOldFwType16;
    case OldRegisterLayout::Heart: return &session.gOldFwType19;
    case OldRegisterLayout::None: break;
  }
  return nullptr;
}

constexpr std::array<OldRegisterLayout, 4> kOldLayouts = {OldRegisterLayout::Gt, OldRegisterLayout::Ctd,
                                                          OldRegisterLayout::Magnetic, OldRegisterLayout::Heart};

std::optional<OldLayout> OldLayoutOf(TLoggerType type, RecorderSession& session) {
  const OldRegisterLayout layout = OldRegisterLayoutOf(type);
  if (layout == OldRegisterLayout::None) return std::nullopt;
  return OldLayout{OldLayoutFlag(layout, session), OldRegisterCount(layout)};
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

KeepBackupImage::KeepBackupImage(RecorderSession& session) : session_(session), image_(session.gRbdImage) {
  for (std::size_t i = 0; i < kOldLayouts.size(); ++i) layoutFlags_[i] = *OldLayoutFlag(kOldLayouts[i], session_);
}

KeepBackupImage::~KeepBackupImage() {
  session_.gRbdImage = image_;
  for (std::size_t i = 0; i < kOldLayouts.size(); ++i) *OldLayoutFlag(kOldLayouts[i], session_) = layoutFlags_[i];
}

std::optional<TDateTime> FileModificationTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  // Converted exactly: a time taken across the two clocks' "now" can fall a second short.
  const auto system =
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                        {local.tm_hour, local.tm_min, local.tm_sec, 0});
}

// Where the satellite tag's RAM header block starts in a dump (from 1).
constexpr std::size_t kRamHeaderFirstByte = 39;

std::size_t PowerDownMarkerByte(TLoggerType type, uint8_t firmware) {
  // The USB-line recorders keep it in RAM, their early firmware in the last page.
  if (IsUsbLineModel(type)) return KeepsPowerDownInRam(type, firmware) ? 39 : 381;
  return HasRamHeaderBlock(type) ? 15 : 57;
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

  // A model whose complete dump is shorter than its marker's place (or the header block's)
  // has none in the file; the bytes past the file are not the recorder's.
  const std::size_t markerByte = PowerDownMarkerByte(type, firmware);
  if (bytes->size() < markerByte) return true;
  uint8_t marker = ioBuffer[markerByte];
  if (HasRamHeaderBlock(type)) marker &= 0x03;
  if (marker != 0) state.gPowerDownRegistered = true;  // a marker sets it; none leaves it as it was
  if (HasRamHeaderBlock(type) && bytes->size() >= kRamHeaderFirstByte - 1 + state.gRamHeaderBlock.size())
    std::copy_n(ioBuffer.begin() + kRamHeaderFirstByte, state.gRamHeaderBlock.size(), state.gRamHeaderBlock.begin());
  return true;
}

}  // namespace velmora
