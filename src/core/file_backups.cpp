/*
 * Shifts a set of files sharing a base name out of the way of a new version by renaming them with
 * a number in front. Both public rename functions build the member names, stop with success when
 * none exists, take one above the highest number found in the destination folder, and then move
 * what is there. The state is all on disk, so the number is worked out afresh on each call.
 */
#include "core/file_backups.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/file_listing.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> memberNames(std::string_view fileName, std::span<const std::string> extensions) {
  std::vector<std::string> members;
  for (const auto& extension : extensions) members.push_back(ChangeFileExt(fileName, extension));
  return members;
}

int highestNumber(const fs::path& folder, const std::vector<std::string>& members) {
  int highest = 0;
  // The "-" belongs to the searched name, so "3-A.raw" leaves the prefix "3"; without it the
  // prefix "3-" would not parse as a whole number.
  for (const auto& member : members) highest = std::max(highest, GetHighestOnlineNumber(folder, "-" + member));
  return highest;
}

bool moveMembers(const fs::path& from, const fs::path& to, const std::vector<std::string>& members, int number) {
  bool allMoved = true;
  for (const auto& member : members) {
    std::error_code error;
    if (!fs::exists(from / member, error)) continue;
    const fs::path target = to / (std::to_string(number) + "-" + member);
    // A rename on POSIX replaces an existing target silently, so the target is looked for first.
    if (fs::exists(target, error)) {
      allMoved = false;
      continue;
    }
    fs::rename(from / member, target, error);
    if (error) allMoved = false;
  }
  return allMoved;
}

bool anyExists(const fs::path& folder, const std::vector<std::string>& members) {
  std::error_code error;
  return std::any_of(members.begin(), members.end(), [&](const auto& m) { return fs::exists(folder / m, error); });
}

}  // namespace

int GetHighestOnlineNumber(const fs::path& folder, std::string_view fileName) {
  int highest = 0;
  for (const auto& name : ListFiles(folder, "*" + std::string(fileName))) {
    const std::string_view prefix = std::string_view(name).substr(0, name.size() - fileName.size());
    int value = 0;
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
    // The whole prefix must parse: "12x" and a number too large for int are skipped.
    if (!prefix.empty() && error == std::errc() && end == prefix.data() + prefix.size())
      highest = std::max(highest, value);
  }
  return highest;
}

bool RenamePreviousFilesToTheNextOnlineNumber(const fs::path& folder, std::string_view fileName,
                                              std::span<const std::string> extensions) {
  const auto members = memberNames(fileName, extensions);
  if (!anyExists(folder, members)) return true;
  return moveMembers(folder, folder, members, highestNumber(folder, members) + 1);
}

bool RenamePreviousFilesToTheNextNumber(const fs::path& folder, std::string_view fileName, int sequence,
                                        std::span<const std::string> extensions) {
  const auto members = memberNames(fileName, extensions);
  if (!anyExists(folder, members)) return true;
  const fs::path numbered = folder / std::to_string(sequence);
  std::error_code error;
  // The return value is also false for a folder that already exists, so the error code decides.
  fs::create_directories(numbered, error);
  if (error) return false;
  return moveMembers(folder, numbered, members, highestNumber(numbered, members) + 1);
}

}  // namespace velmora
