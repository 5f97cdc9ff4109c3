#include "conversion/heart_image_settings.h"

#include "core/recorder_families.h"

namespace velmora {
namespace {
// A word of two registers, low byte first; 0 beyond the image.
uint16_t HeartWordAt(std::span<const uint8_t> image, size_t reg) {
  if (reg < 1 || reg + 1 > image.size()) return 0;
  return static_cast<uint16_t>(image[reg - 1] | (image[reg] << 8));
}
}  // namespace

HeartImageSettings HeartSettingsFromImage(std::span<const uint8_t> image, int type) {
  if (!IsHeartRateModel(type)) return {};
  return {HeartWordAt(image, HasHeartFilterAt140(type) ? 141 : 201), HeartWordAt(image, 129)};
}

}  // namespace velmora
