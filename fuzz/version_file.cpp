// The update's version file as the update server gives it, compared with the running version.
#include "fuzz_input.h"
#include "shell/update_check.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<TAppInfo> info = ParseVersionFile(fuzz::AsText(data, size), "Velmora");
  if (!info) return 0;
  (void)info->Version.ToString();
  for (const bool lts : {false, true}) (void)CompareWithRunning("9.32.0.0", *info, lts, false, "Velmora");
  return 0;
}
