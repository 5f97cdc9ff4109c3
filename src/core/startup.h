#pragma once
#include <string>

namespace velmora {

// The application title: the edition's name, a blank and the version text.
std::string applicationTitle();

}  // namespace velmora
