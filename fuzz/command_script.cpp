// Command scripts (.BM) run against a recorder that echoes what it was sent; the input is the
// script, then (after the part separator) the script SUB.BM its File lines may call.
#include <algorithm>
#include <deque>
#include <memory>
#include <string_view>

#include "fuzz_input.h"
#include "link/com_host.h"
#include "link/delay.h"
#include "link/recorder_command.h"

using namespace velmora;

namespace {

// Answers every read with the bytes written before it, as far as they go.
class EchoDevice : public ICommunicationDevice {
 public:
  int Write(std::span<const std::uint8_t> data) override {
    pending_.insert(pending_.end(), data.begin(), data.end());
    return int(data.size());
  }
  int Read(std::span<std::uint8_t> data) override {
    const std::size_t n = std::min(data.size(), pending_.size());
    std::copy_n(pending_.begin(), n, data.begin());
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
    return int(n);
  }
  void ResetDevice() override {}
  int ClearBuffer() override {
    const int n = int(pending_.size());
    pending_.clear();
    return n;
  }
  int ReadByte(std::span<std::uint8_t> data) override { return Read(data); }

 private:
  std::deque<std::uint8_t> pending_;
};

struct Log : IRecorderCommandListener {
  void AddLine(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitParts(fuzz::AsText(data, size), 2);
  const std::filesystem::path scripts = fuzz::Scratch() / "Scripts";
  fuzz::WriteFile("Scripts/SUB.BM", parts[1]);
  TDelay delay;
  TComHost link(delay);
  link.AttachDevice(std::make_unique<EchoDevice>());
  Log log;
  TRecorderCommand command(link, log, scripts);
  command.sleep = [](int) {};
  (void)command.ProcessText(parts[0]);
  return 0;
}
