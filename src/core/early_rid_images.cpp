#include "core/early_rid_images.h"

#include <span>

namespace velmora {

namespace {

struct EarlyRidImage {
  std::string_view recorderName;
  std::span<const uint8_t> bytes;
};

// The images of the first model-32 recorders are recorder data supplied by
// the maker; until they are delivered the table is empty and those
// recorders keep the register image they send.
constexpr std::span<const EarlyRidImage> kEarlyRidImages{};

}  // namespace

std::optional<std::span<const uint8_t, kEarlyRidImageSize>> FindEarlyRidImage(std::string_view recorderName) {
  for (const EarlyRidImage& image : kEarlyRidImages)
    if (image.recorderName == recorderName && image.bytes.size() == kEarlyRidImageSize)
      return image.bytes.first<kEarlyRidImageSize>();
  return std::nullopt;
}

}  // namespace velmora
