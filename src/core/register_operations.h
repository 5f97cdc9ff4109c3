#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/recorder_session.h"
#include "core/date_time.h"
#include "core/model_blocks.h"
#include "core/recorder_link.h"
#include "core/register_image.h"

namespace velmora {

// Header bytes sent for the heart-rate models 19, 22, 25 and 33.
inline constexpr uint16_t gHrWriteLen = 117;

// Copies between the I/O buffer (data from index 1) and the register images, over registers
// 1..GetMaxIndSize of the current recorder. Both sides are range-checked.
void CopyIoBufferToImage(std::span<const uint8_t> ioBuffer, RegisterImage& image,
                         const RecorderSession& session = ProgramSession());
void CopySettingsToIoBuffer(std::span<uint8_t> ioBuffer, RecorderSession& session = ProgramSession());
// Registers 1..`registers` of the settings image, for a recorder whose image is not the one
// the session identified.
void CopySettingsToIoBuffer(std::span<uint8_t> ioBuffer, std::size_t registers,
                            const RecorderSession& session = ProgramSession());
void CopyRidImageToSettings(RecorderSession& session = ProgramSession());
void CopyReadBackToSettings(RecorderSession& session = ProgramSession());
void CopyRbdImageToSettings(RecorderSession& session = ProgramSession());
// The part of gSettingsImage that the header-write command sends.
void CopySettingsHeaderToIoBuffer(std::span<uint8_t> ioBuffer, RecorderSession& session = ProgramSession());

// The PC clock (`localNow`) as six BCD bytes for the PC-clock command: day, month, year,
// second, minute, hour; in UTC for a recorder that keeps UTC, and in the recorder's 12-hour
// coding for older firmware.
void PutPcClockInIoBuffer(std::span<uint8_t> ioBuffer, TDateTime localNow,
                          const RecorderSession& session = ProgramSession());
// The date-time as plain bytes into registers 18..23: day, month, year mod 100, second,
// minute, hour.
void StampImageDateTime(RegisterImage& image, TDateTime localNow);
// Five BCD registers from `reg` on: year (+2000), month, day, hour, minute. Parts out of range
// are replaced; an invalid date becomes 1 January 2000.
TDateTime DecodeBcdDateTime(const RegisterImage& image, int reg);

void ClearSettingsStatusRegisters(RecorderSession& session = ProgramSession());
// Registers 25..29: the GPS recorder's initial position and receive code format as defined.
void WriteGpsSettingsToImage(const TFPS& settings, RecorderSession& session = ProgramSession());
// Takes the satellite-tag, heart-rate and continuous settings of `image` into `session`.
void ReadImageSettings(const RegisterImage& image, RecorderSession& session = ProgramSession());

// Writes one status byte with command 14; false for firmware without the newer layout.
bool SendStatusByte(RecorderCommandLink& link, uint8_t value, const RecorderSession& session = ProgramSession());

bool CompareSettingsWithReadBack(RecorderSession& session = ProgramSession());
// Checks the identity reply in the I/O buffer (type code, production number, serial low,
// serial high from index 1) against the current recorder.
bool CheckRecorderId(std::span<const uint8_t> ioBuffer, RecorderSession& session = ProgramSession());
// Serials up to 549 are the old kind; false with a message when the image in gSettingsImage
// and the recorder are of different kinds.
bool CheckOldNewIdTypes(std::span<const uint8_t> ioBuffer, std::string& message,
                        RecorderSession& session = ProgramSession());

}  // namespace velmora
