#pragma once
// A picture of a window with its caption drawn above it: offscreen, or without a window
// manager, nothing else draws one. Used by the program's screenshot run and the screenshot scripts.
#include <QImage>

class QWidget;

namespace velmora {

QImage PictureWithCaption(QWidget& window);

}  // namespace velmora
