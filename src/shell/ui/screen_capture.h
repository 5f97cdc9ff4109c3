#pragma once
#include <QByteArray>
#include <QImage>

namespace velmora {

// A picture of the program's own windows where they stand on the screen (the program sees
// no other windows on every desktop), the area around them black.
QImage CaptureProgramWindows();

// The picture as a JPEG file's bytes, at the image writer's default quality.
QByteArray JpegOf(const QImage& image);

}  // namespace velmora
