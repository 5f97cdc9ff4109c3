#pragma once
// Small routines around the register images of a connection: copies, the
// serial and sequence number, the extra measurement and the GPS receive code.
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/register_image.h"

namespace velmora {

// Registers 1..register count of the current model.
void CopyIoBufferToRid(std::span<const uint8_t> ioBuffer);
// Registers 1..register count of a reply into an image.
void CopyReplyToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image);
void CopyRidToMid();
void CopyRidToMed();
void SerialNumberFromRid();
// gSequenceNr and its text from the RID; gSequenceFileBase in `dataPath`.
void SetSequenceFileBase(const std::filesystem::path& dataPath);

// The "Type error" question; true for Yes.
bool ConfirmUnknownType();

void ClearExtraMeasurements();
// From the register reply in `ioBuffer` (from index 1).
void ReadExtraMeasurement(std::span<const uint8_t> ioBuffer);

void ReadRidPosition();
void ReadMidPosition();

}  // namespace velmora
