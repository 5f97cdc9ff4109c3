// The boot loader's firmware file (Intel HEX records in UTF-16 text): every record handed on
// is whole and intact, and the last is the end-of-file record.
#include <span>

#include "devices/boot_loader_records.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BootRecord> records;
  try {
    records = ParseFirmwareText(std::span<const uint8_t>(data, size));
  } catch (const FirmwareFileError&) {
    return 0;
  }
  fuzz::Require(!records.empty() && IsBootEndOfFile(records.back()));
  for (const BootRecord& r : records) {
    fuzz::Require(BootRecordIntact(r));
    (void)BootRecordNumbers(r);
  }
  return 0;
}
