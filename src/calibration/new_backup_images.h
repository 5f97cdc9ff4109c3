#pragma once
// New backup register images (.RBD) of a calibrated batch: each recorder's existing image with
// the calibration coefficients of the list's kind replaced by the newly fitted ones.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "calibration/coefficient_file.h"
#include "core/logger_type.h"

namespace velmora {

struct NewRbdResult {
  std::filesystem::path listing;     // the list of images written
  std::vector<std::string> written;  // image names as the listing gives them
  std::vector<std::string> refused;  // one text per recorder whose image was not written
};

// Copies the old image with the block over bytes position .. position + 119 and the settings
// checksum of `type` recomputed, into the new file. An old image too short for the block or for
// its checksum raises std::runtime_error and writes nothing.
void PatchRbdImage(const std::filesystem::path& oldImage, const std::filesystem::path& newImage,
                   const CoefficientBlock& block, std::size_t position, TLoggerType type);

// Writes "RBD_New/<prefix><serial>.RBD" beside the list for every recorder of the list whose
// coefficient file and old image in "RBD/" are complete, then the listing "<list>.txt".
// An unsupported kind letter raises std::runtime_error "Unsupported"; a list that cannot be
// read raises its error.
NewRbdResult ArcNewRbd(const std::filesystem::path& listFile, TLoggerType type);

}  // namespace velmora
