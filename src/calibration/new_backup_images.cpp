/*
 * Puts newly fitted coefficients into existing register images, one per recorder of a calibration
 * list. ArcNewRbd derives the byte position from the list's kind letter, then for each entry reads
 * the coefficient file and lets PatchRbdImage write the changed copy into RBD_New, beside the old
 * image's folder. A recorder whose files fail goes into the refused texts and the loop continues;
 * an error before the loop ends the whole run.
 */
#include "calibration/new_backup_images.h"

#include <stdexcept>

#include "calibration/calibration_list.h"
#include "calibration/optimisation_report.h"
#include "core/byte_files.h"
#include "core/checksum.h"
#include "core/model_table.h"
#include "core/register_image.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// First register of the conductivity calibration coefficients.
constexpr std::size_t kRegLen530 = 530;

// The table and the constant give register numbers counted from 1, so 1 is subtracted to get a
// byte offset: register 530 becomes byte 529.
std::size_t CoefficientPosition(char letter, TLoggerType type) {
  switch (letter) {
    case 'H': return std::size_t(gTypeTable.at(type).TCA) - 1;
    case 'P': return std::size_t(gTypeTable.at(type).PCA) - 1;
    case 'S': return kRegLen530 - 1;
    default: throw std::runtime_error("Unsupported");
  }
}

}  // namespace

void PatchRbdImage(const fs::path& oldImage, const fs::path& newImage, const CoefficientBlock& block,
                   std::size_t position, TLoggerType type) {
  const std::vector<uint8_t> bytes = ReadFileToBytes(oldImage);
  // With position 529 the block covers bytes 529 to 648, so the image needs at least 649 bytes.
  if (bytes.size() < position + block.size())
    throw std::runtime_error("The image " + oldImage.string() + " holds " + std::to_string(bytes.size()) +
                             " bytes, too few for the coefficients at byte " + std::to_string(position));
  // Byte k of the file holds register k + 1.
  RegisterImage image(bytes.size());
  std::copy(bytes.begin(), bytes.end(), image.registers().begin());
  std::copy(block.begin(), block.end(), image.registers().begin() + std::ptrdiff_t(position));
  // The recorder refuses an image whose settings checksum no longer matches its registers.
  const std::size_t crca = gTypeTable.at(type).CRCA;
  try {
    // This has to follow the copying of the block, so that the checksum is taken from the
    // registers with the new coefficients in.
    StoreImageCrc(image, SettingsImageCrc(image, type), crca);
  } catch (const std::out_of_range&) {
    throw std::runtime_error("The image " + oldImage.string() + " holds " + std::to_string(bytes.size()) +
                             " bytes, too few for its settings checksum");
  }
  WriteBufferToFile(newImage, image.registers());
}

NewRbdResult ArcNewRbd(const fs::path& listFile, TLoggerType type) {
  const fs::path folder = listFile.parent_path();
  fs::create_directories(folder / "RBD_New");
  const char letter = ExtensionLetter(listFile);
  const std::size_t position = CoefficientPosition(letter, type);
  const TCalibrations list = ReadCalibrationList(listFile);

  NewRbdResult result;
  const std::string prefix(gTypeTable.at(type).Letter);
  for (const TCalibration& entry : list) {
    const std::string serial = std::to_string(entry.SerialNr());
    const std::string name = prefix + serial + ".RBD";
    try {
      const CoefficientBlock block = ReadCoefficientFile(folder / (entry.ItemNr + "." + letter + "CK"));
      PatchRbdImage(folder / "RBD" / name, folder / "RBD_New" / name, block, position, type);
      // The listed name starts with the list's kind letter, while the file carries the model
      // prefix: serial 1234 in an H list is listed as H1234.RBD.
      result.written.push_back(std::string(1, letter) + serial + ".RBD");
    } catch (const std::exception& e) {
      result.refused.push_back(name + ": " + e.what());
    }
  }
  result.listing = fs::path(listFile.string() + ".txt");
  std::string text = result.listing.string() + "\r\n\r\n";
  for (const std::string& line : result.written) text += line + "\r\n";
  WriteTextOutput(result.listing, text);
  return result;
}

}  // namespace velmora
