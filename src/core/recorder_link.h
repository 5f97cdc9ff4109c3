#pragma once
#include <cstdint>
#include <span>

namespace velmora {

// The part of the recorder link that the core's register operations use: the I/O buffer
// (data from index 1) and the acknowledged data write. The link session implements it.
class RecorderCommandLink {
 public:
  virtual ~RecorderCommandLink() = default;
  virtual std::span<uint8_t> IoBuffer() = 0;
  virtual bool SendCommandAckedData(uint8_t command, int count, int mode) = 0;
};

}  // namespace velmora
