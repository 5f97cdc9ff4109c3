/*
 * Builds the list of serial ports in two passes over a file tree. The first takes the tty entries
 * whose name and driver link mark them as real ports. The second follows the by-id links, which
 * either add a stable path to a port already found or add a port the first pass did not yield. The
 * merged list is then sorted.
 */
#include "platform/serial_port_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

namespace velmora::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kPortPrefixes = {"ttyS", "ttyUSB", "ttyACM"};

// The name must go on with a digit after the prefix, so ttyS0 passes while ttyS alone or
// ttySomething does not. The size test comes first, as it keeps the index in range.
bool hasPortPrefix(std::string_view name) {
  return std::any_of(kPortPrefixes.begin(), kPortPrefixes.end(), [&](std::string_view p) {
    return name.size() > p.size() && name.starts_with(p) && std::isdigit(static_cast<unsigned char>(name[p.size()]));
  });
}

// The kernel creates ttyS entries for every possible 8250 port; only those with a device of
// their own (not the serial8250 placeholder) and a bound driver are real ports.
bool isRealPort(const fs::path& ttyEntry, std::string_view name) {
  std::error_code error;
  if (!fs::exists(ttyEntry / "device" / "driver", error)) return false;
  if (!name.starts_with("ttyS")) return true;
  // For ttyS the driver link is not enough, so the device's own name decides. If the link cannot
  // be read, the entry counts as real.
  const fs::path device = fs::read_symlink(ttyEntry / "device", error);
  return error || device.filename() != "serial8250";
}

// Orders ttyUSB2 before ttyUSB10.
bool naturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Runs of digits are compared as one number: for ttyUSB2 and ttyUSB10 the letters match, then
    // 2 < 10 decides, where plain text order would put 10 first.
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ie = i, je = j;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      const auto na = std::stoull(a.substr(i, ie - i)), nb = std::stoull(b.substr(j, je - j));
      if (na != nb) return na < nb;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name has run out here, so the one with less left goes first.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts(const fs::path& root) {
  std::vector<SerialPortEntry> ports;
  std::error_code error;
  // With the error code given, a missing folder yields an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(root / "sys/class/tty", error)) {
    const std::string name = entry.path().filename().string();
    if (hasPortPrefix(name) && isRealPort(entry.path(), name))
      ports.push_back(SerialPortEntry{name, "/dev/" + name, {}});
  }
  for (const auto& link : fs::directory_iterator(root / "dev/serial/by-id", error)) {
    const fs::path target = fs::read_symlink(link.path(), error);
    if (error) continue;
    // Only the last part of the link's target counts, so ../../ttyUSB0 gives ttyUSB0.
    const std::string name = target.filename().string();
    const std::string byId = "/dev/serial/by-id/" + link.path().filename().string();
    // Of several links to one port the smallest in text order is kept, so the result does not
    // depend on the order of the folder.
    auto port = std::find_if(ports.begin(), ports.end(), [&](const SerialPortEntry& p) { return p.name == name; });
    if (port == ports.end())
      ports.push_back(SerialPortEntry{name, "/dev/" + name, byId});
    else if (port->byIdPath.empty() || byId < port->byIdPath)
      port->byIdPath = byId;
  }
  std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return naturalLess(a.name, b.name); });
  return ports;
}

}  // namespace velmora::platform
