#pragma once
#include <string>
#include <string_view>

namespace velmora {

// The key under which a file's page joins a tabbed window: the file name without folder and
// extension (the upper-cased extension with its dot in the edition that groups by kind), less
// anything before its first capital letter, so that 12T1234.DAT and 13T1234.DAT share T1234.
std::string TabularWindowKey(std::string_view path, bool keyByExtension);

// File name without folder; folder without the final separator.
std::string FileNameOf(std::string_view path);
std::string FolderOf(std::string_view path);

// The caption of a window that shows one file: kind, a blank, then "name (folder)" in quotes.
std::string FileWindowCaption(std::string_view kind, std::string_view path);

}  // namespace velmora
