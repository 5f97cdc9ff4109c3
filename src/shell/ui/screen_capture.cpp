/*
 * Paints the program's visible top-level windows into one image and encodes an image as JPEG in
 * memory.
 */
#include "shell/ui/screen_capture.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>
#include <stdexcept>

namespace velmora {

QImage CaptureProgramWindows() {
  QList<QWidget*> windows;
  QRect area;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !top->geometry().isEmpty()) {
      windows.append(top);
      area |= top->geometry();
    }
  // With no visible window a single black pixel keeps the image valid for the painter.
  if (area.isEmpty()) area = QRect(0, 0, 1, 1);
  QImage image(area.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  // Offsets are relative to the united area: a window at (300, 200) in an area starting at (100,
  // 50) lands at (200, 150).
  for (QWidget* top : windows) painter.drawPixmap(top->geometry().topLeft() - area.topLeft(), top->grab());
  return image;
}

QByteArray JpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpg");
  if (!writer.write(image))
    throw std::runtime_error("Cannot write the JPEG picture: " + writer.errorString().toStdString());
  return bytes;
}

}  // namespace velmora
