/*
 * Resetting a session assigns a freshly constructed one, so every default initialiser applies
 * again and the images are left empty; they hold no registers until AllocateImages or another
 * allocation sizes them.
 */
#include "core/recorder_session.h"

namespace velmora {

RecorderSession gProgramSession;

void RecorderSession::Reset() { *this = RecorderSession{}; }

void RecorderSession::AllocateImages(std::size_t registerCount, std::size_t ramSize) {
  for (RegisterImage* image :
       {&gRidImage, &gRidReadBack, &gSettingsImage, &gMidImage, &gMedImage, &gRbdImage, &gCompareImage})
    image->allocate(registerCount);
  gRamImage.allocate(ramSize);
}

void RecorderSession::ReleaseImages() {
  for (RegisterImage* image :
       {&gRidImage, &gRidReadBack, &gSettingsImage, &gMidImage, &gMedImage, &gRbdImage, &gCompareImage, &gRamImage})
    image->release();
}

}  // namespace velmora
