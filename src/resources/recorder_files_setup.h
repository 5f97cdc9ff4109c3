#pragma once
#include <string_view>

namespace velmora {

// The embedded recorder-files setup text (resource "RecorderFilesSetup").
std::string_view RecorderFilesSetupText();

}  // namespace velmora
