#pragma once
// The program's texts are UTF-8 std::strings; Qt's widgets take QString.
#include <QString>

#include <string_view>

namespace velmora {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace velmora
