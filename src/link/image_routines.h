#pragma once
// Small routines around the register images of a connection: copies, the
// serial and sequence number, the extra measurement and the GPS receive code.
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// Registers 1..register count of the current model.
void CopyIoBufferToRid(std::span<const uint8_t> ioBuffer, RecorderSession& session = ProgramSession());
// Registers 1..register count of a reply into an image.
void CopyReplyToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image,
                      const RecorderSession& session = ProgramSession());
void CopyRidToMid(RecorderSession& session = ProgramSession());
// The later families keep in their RID the memory pointer their start wrote; they count their
// memory in the RAM the connection reads. Their sequence image takes `bytes`, the count the
// connection read, where a count is read back from an image, so that a later connection or
// reconversion from that image finds the same count. Other models' images are left alone.
void KeepMemoryCountInMid(int64_t bytes, RecorderSession& session = ProgramSession());
void CopyRidToMed(RecorderSession& session = ProgramSession());
void SerialNumberFromRid(RecorderSession& session = ProgramSession());
// gSequenceNr and its text from the RID; gSequenceFileBase in `dataPath`.
void SetSequenceFileBase(RecorderSession& session, const std::filesystem::path& dataPath);

// The "Type error" question; true for Yes.
bool ConfirmUnknownType();

void ClearExtraMeasurements(RecorderSession& session);
// From the register reply in `ioBuffer` (from index 1).
void ReadExtraMeasurement(RecorderSession& session, std::span<const uint8_t> ioBuffer);
// From a stored sequence's RAM dump (from index 1) when its measurement is opened.
void ReadStoredExtraMeasurement(RecorderSession& session, std::span<const uint8_t> ramDump);

void ReadRidPosition(RecorderSession& session = ProgramSession());
void ReadMidPosition(RecorderSession& session = ProgramSession());

}  // namespace velmora
