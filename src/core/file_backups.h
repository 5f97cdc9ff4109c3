#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Earlier versions of a set of files that belong together (such as a raw data file and its
// report) are kept as numbered copies "1-NAME", "2-NAME", ... beside or below the newest.

// The largest number N of the files "N" + fileName in the folder (0 when none); names whose
// prefix is not a number are ignored.
int GetHighestOnlineNumber(const std::filesystem::path& folder, std::string_view fileName);

// For every extension the member is fileName with that extension. When at least one member
// exists in the folder, every existing member moves to (N + 1) + "-" + member, N being the
// highest number any member has; all members moved by one call share one number. With no
// member present nothing happens. Returns false when a member could not be moved (it then
// stays where it was, and no file is ever overwritten).
bool RenamePreviousFilesToTheNextOnlineNumber(const std::filesystem::path& folder, std::string_view fileName,
                                              std::span<const std::string> extensions);

// The same, but the numbered copies go into the subfolder named by the sequence number,
// created (with its parents) when a member exists.
bool RenamePreviousFilesToTheNextNumber(const std::filesystem::path& folder, std::string_view fileName, int sequence,
                                        std::span<const std::string> extensions);

}  // namespace velmora
