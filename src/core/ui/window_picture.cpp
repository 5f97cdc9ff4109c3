/*
 * Grabs a window's content and paints it below a blue strip 28 pixels high that carries the window
 * title in white: a grab of 400 by 300 pixels gives a picture of 400 by 328.
 */
#include "core/ui/window_picture.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace velmora {

QImage PictureWithCaption(QWidget& window) {
  const QPixmap body = window.grab();
  const int captionHeight = 28;
  QImage picture(body.width(), body.height() + captionHeight, QImage::Format_RGB32);
  picture.fill(QColor(0x2B, 0x57, 0x9A));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.drawText(QRect(8, 0, body.width() - 16, captionHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(0, captionHeight, body);
  return picture;
}

}  // namespace velmora
