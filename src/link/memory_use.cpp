/*
 * Turns the write address in a recorder's registers into bytes used and a number of measurements.
 * Each decoder works on its TMemoryUseInput alone: it joins the address bytes, takes off what its
 * layout does not count as data, and divides by the size of a measurement. The bank decoders may
 * instead return a corrupt message with zero counts, so the caller has to look at that field
 * first. Some decoders leave the text unset, which differs from a text of "0".
 */
#include "link/memory_use.h"

#include <stdexcept>

namespace velmora {

namespace {

constexpr int kTarvikZell = 0;
constexpr int kWisk = 3;
constexpr int kCtd = 5;
constexpr int kUlvoHrtActG2 = 41;

int64_t Reg(const TMemoryUseInput& in, std::size_t r) {
  // Indexing a span is not checked, so a short image has to be stopped here.
  if (r >= in.regs.size()) throw std::out_of_range("register " + std::to_string(r) + " outside the image");
  return in.regs[r];
}

int64_t A(const TMemoryUseInput& in) { return Reg(in, 48); }
int64_t B(const TMemoryUseInput& in) { return Reg(in, 49); }
int64_t C(const TMemoryUseInput& in) { return Reg(in, 50); }

int64_t FromBytes(const TMemoryUseInput& in, int64_t bytes) {
  // Prevents a division by zero for a model without a size. The fraction is dropped: 10 bytes of
  // 1.5 each give 6.
  if (in.bytesPerMeasurement <= 0) return 0;
  return int64_t(double(bytes) / in.bytesPerMeasurement);
}

// One extra measurement reported with the registers counts once.
int64_t PlusExtra(const TMemoryUseInput& in, int64_t m) {
  return (in.extraTempValid || in.extraPressValid) ? m + 1 : m;
}

void SetText(TMemoryUse& u) { u.text = std::to_string(u.measurements); }

TMemoryUse Corrupt(const TMemoryUseInput& in) {
  TMemoryUse u;
  u.corrupt = CorruptRegistersMessage(in.connected);
  return u;
}

// Three-byte addresses in banks of 0xFFFF: shared by the two model-3 and
// model-13 decoders that differ only in the size of a full second bank.
TMemoryUse ThreeByteBanked(const TMemoryUseInput& in, int64_t fullSecondBank) {
  const int64_t a = A(in), bc = B(in) * 256 + C(in);
  // After a registered power-down, an address inside the register area is taken as damaged: with
  // maxInd 100, an address of 0, 0, 80 is corrupt. Without a power-down the same address counts as
  // 0 bytes.
  if (in.powerDownRegistered && in.maxInd >= bc + 0xFFFF * a) return Corrupt(in);
  TMemoryUse u;
  if (a == 0) {
    const int64_t v = bc - 1 - in.maxInd;
    u.bytes = v < in.maxInd ? 0 : v;
  } else if (a == 1) {
    // Register 47 equal to 2 means the second bank counts as full, whatever the address says.
    // Otherwise the first bank less the registers is added: maxInd 100 and bc 1000 give 65535 -
    // 100 + 999 = 66434.
    u.bytes = Reg(in, 47) == 2 ? fullSecondBank : 0xFFFF - in.maxInd + bc - 1;
  }
  if (u.bytes < 0) u.bytes = 0;
  return u;
}

int64_t Long32(const TMemoryUseInput& in, std::size_t first) {
  // The lowest register is the lowest byte: 1, 2, 0, 0 give 513. In 64 bits the top byte cannot
  // make the result negative, so callers test bit 31 themselves.
  return Reg(in, first) | Reg(in, first + 1) << 8 | Reg(in, first + 2) << 16 | Reg(in, first + 3) << 24;
}

// Two-byte address in bank 0 or 1; anything below 4 is an empty memory.
int64_t ShortAddress(const TMemoryUseInput& in) {
  const int64_t a = A(in);
  const int64_t v = (a == 0 || a == 1) ? B(in) * 256 + C(in) : 0;
  return v < 4 ? 0 : v;
}

}  // namespace

TCorruptRegisters CorruptRegistersMessage(bool connected) {
  std::string text = "The data file size registers\rin the RID-file are corrupted\r";
  if (connected) text += "There may be data in the recorder\rPlease try to retreive the whole eeprom file";
  return {connected ? "Error in RID" : "Error in MID", text};
}

int MemoryUsedPercent(int64_t usedBytes, int64_t memoryBytes) {
  if (memoryBytes <= 0 || usedBytes <= 0) return 0;
  if (usedBytes >= memoryBytes) return 100;
  // Half the size is added to round to the nearest percent: 2 of 3 bytes give (200 + 1) / 3 = 67.
  return int((usedBytes * 100 + memoryBytes / 2) / memoryBytes);
}

TMemoryUse ComputeMemoryUsedBanked(const TMemoryUseInput& in) {
  const int64_t s = in.version < in.capacityMinVersion ? 0x7FFF : 0xFFFF;
  const bool oldLayout = in.version < in.layoutMinVersion;
  // Bytes of the first bank that count as data; the old layout takes the registers off it.
  const int64_t r = oldLayout ? s - in.maxInd : s;
  const int64_t a = A(in), b = B(in), c = C(in);
  if (oldLayout && in.powerDownRegistered && in.maxInd >= b * 256 + c + s * a) return Corrupt(in);
  const int64_t g = (in.model == kWisk && b == 128 && c == 0) ? 0x7FFF : b * 256 + c - 1;
  const bool alt = in.altEncoder;
  TMemoryUse u;
  // In bank 0 the registers come off in both layouts. From bank 1 on, each further bank adds s - 1
  // bytes: with s and r 65535, a = 2 and g = 99 the sum is 65535 + 65535 + 99 - 1 = 131168. The
  // alternative encoder takes off 2 more in banks 1 to 3. A bank above 31 leaves 0.
  if (a == 0)
    u.bytes = g < in.maxInd ? 0 : g - in.maxInd;
  else if (a == 1)
    u.bytes = r + g - (alt ? 2 : 0);
  else if (a == 2)
    u.bytes = s + r + g - (alt ? 3 : 1);
  else if (a == 3)
    u.bytes = 2 * s + r + g - (alt ? 4 : 2);
  else if (a <= 31)
    u.bytes = r + g + s * (a - 1) + 1 - a;
  if (u.bytes < 0) u.bytes = 0;

  u.measurements = FromBytes(in, u.bytes);
  // With one sensor in use the same bytes hold twice as many measurements. The two lines after
  // this replace the count instead of adjusting it, so they must stay below it, and the extra
  // measurement comes last.
  if (in.subTypeActive && in.sensorMode != 3 && !in.editionQuorra) u.measurements *= 2;
  if (in.model == kCtd && in.subTypeActive) u.measurements = u.bytes / 3;
  if (in.model == kTarvikZell && in.type0Fw22) u.measurements = u.bytes / 2;
  u.measurements = PlusExtra(in, u.measurements);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedThreeBytes(const TMemoryUseInput& in) {
  // A full second bank of 130750 bytes gives 43583 whole measurements of 3 bytes.
  TMemoryUse u = ThreeByteBanked(in, 130750);
  if (u.corrupt) return u;
  u.measurements = u.bytes / 3;
  if (in.subTypeActive && in.sensorMode != 3 && !in.editionQuorra) u.measurements *= 2;
  u.measurements = PlusExtra(in, u.measurements);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedOneAndHalf(const TMemoryUseInput& in) {
  TMemoryUse u = ThreeByteBanked(in, 130749);
  if (u.corrupt) return u;
  // Two measurements share three bytes, so a full second bank of 130749 bytes holds 87166.
  u.measurements = int64_t(double(u.bytes) / 1.5);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedFlat512(const TMemoryUseInput& in) {
  TMemoryUse u;
  const int64_t a = A(in), b = B(in);
  // Data starts at address 512: registers 0, 2, 10 give 522 - 512 = 10 bytes. A lower address
  // returns zero counts and no text.
  const int64_t v = a * 65536 + b * 256 + C(in) - 512;
  if ((a == 0 && b <= 1) || v < 0) return u;
  u.bytes = v;
  u.measurements = FromBytes(in, v);
  if (in.subTypeActive && in.sensorMode != 3) u.measurements *= 2;
  u.measurements = PlusExtra(in, u.measurements);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedLong293(const TMemoryUseInput& in) {
  TMemoryUse u;
  const int64_t v = Long32(in, 293);
  // Four registers of 0xFF, for instance, have this bit set; the memory then counts as empty and
  // no text is set.
  if (v & 0x80000000LL) return u;
  u.bytes = v;
  u.measurements = FromBytes(in, v);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedLong48(const TMemoryUseInput& in) {
  TMemoryUse u;
  const int64_t v = Long32(in, 48);
  if (v & 0x80000000LL) return u;
  u.bytes = v;
  u.measurements = in.subTypeActive ? v / 6 : FromBytes(in, v);
  SetText(u);
  return u;
}

std::array<int, 3> MemoryPointerRegisters(int model) {
  if (model == kUlvoHrtActG2) return {44, 43, 42};
  return {48, 49, 50};
}

TMemoryUse ComputeMemoryUsedBigEndian(const TMemoryUseInput& in) {
  TMemoryUse u;
  const auto [high, middle, low] = MemoryPointerRegisters(in.model);
  u.bytes = Reg(in, high) << 16 | Reg(in, middle) << 8 | Reg(in, low);
  u.measurements = FromBytes(in, u.bytes);
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedHeart(const TMemoryUseInput& in) {
  TMemoryUse u;
  // The bank size depends on the firmware: 1, 0, 10 is address 65546 from version 5 on and 32778
  // before.
  const int64_t v = A(in) * (in.version >= 5 ? 65536 : 32768) + B(in) * 256 + C(in);
  u.bytes = v < 3 ? 0 : v;
  u.measurements = FromBytes(in, u.bytes);
  return u;
}

TMemoryUse ComputeMemoryUsedTwoBytes(const TMemoryUseInput& in) {
  TMemoryUse u;
  const int64_t v = A(in) * 65536 + B(in) * 256 + C(in);
  u.measurements = v / 2;
  u.bytes = v < 3 ? 0 : v;
  SetText(u);
  return u;
}

TMemoryUse ComputeMemoryUsedTransmitter(const TMemoryUseInput& in) {
  TMemoryUse u;
  u.bytes = ShortAddress(in);
  u.measurements = FromBytes(in, u.bytes);
  // Register 108 is the low byte: 109 = 1 and 108 = 4 give 260 messages, or 1560 bytes at 6 each.
  u.txMesCount = Reg(in, 109) * 256 + Reg(in, 108);
  u.txMesBytes = u.txMesCount * 6;
  return u;
}

TMemoryUse ComputeMemoryUsedShort(const TMemoryUseInput& in) {
  TMemoryUse u;
  u.bytes = ShortAddress(in);
  u.measurements = FromBytes(in, u.bytes);
  return u;
}

}  // namespace velmora
