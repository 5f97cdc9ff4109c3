#include "link/data_file_backup.h"

#include <stdexcept>
#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool Taken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames without ever replacing a file: link to the new name (which fails
// when it exists), then drop the old name.
void MoveToFreeName(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) {
    fs::remove(from, ec);
    if (!ec) return;
  } else if (!Taken(to)) {
    // File systems without hard links: a plain rename to a name checked free.
    fs::rename(from, to, ec);
    if (!ec) return;
  }
  throw std::runtime_error("Could not rename " + from.string() + " to " + to.string() + ": " + ec.message());
}

}  // namespace

void BackupDataFile(const fs::path& rawFile) {
  if (!Taken(rawFile)) return;
  const fs::path folder = rawFile.parent_path();
  const std::string name = rawFile.filename().string();
  fs::path mitFrom = rawFile;
  mitFrom.replace_extension(".MIT");
  fs::path target;
  for (long n = 1;; ++n) {
    target = folder / (std::to_string(n) + "#" + name);
    fs::path mitTarget = target;
    mitTarget.replace_extension(".MIT");
    if (!Taken(target) && (!Taken(mitFrom) || !Taken(mitTarget))) break;
  }
  MoveToFreeName(rawFile, target);
  if (Taken(mitFrom)) {
    fs::path mitTarget = target;
    mitTarget.replace_extension(".MIT");
    MoveToFreeName(mitFrom, mitTarget);
  }
}

}  // namespace velmora
