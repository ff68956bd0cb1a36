#include "about/QuillIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace quillcast {

QPixmap quillPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0); // drawn on a 32 by 32 grid

    // The vane: a long leaf from the tip at the top right down to the grip.
    QPainterPath vane;
    vane.moveTo(29, 2);
    vane.cubicTo(19, 3, 10, 10, 8.5, 21.5);
    vane.cubicTo(11, 23.5, 14, 21, 16, 20);
    vane.lineTo(14.5, 18.5);
    vane.cubicTo(17.5, 18.5, 25, 13, 29, 2);
    vane.closeSubpath();

    QLinearGradient shade(QPointF(10, 22), QPointF(28, 3));
    shade.setColorAt(0.0, QColor(0xd9, 0xcf, 0xb4));
    shade.setColorAt(1.0, QColor(0xfb, 0xf8, 0xee));
    painter.setPen(QPen(QColor(0x6b, 0x4f, 0x2a), 1.0));
    painter.setBrush(shade);
    painter.drawPath(vane);

    // The barbs: fine strokes from the shaft out to the vane's edges,
    // slanting back towards the tip.
    painter.save();
    painter.setClipPath(vane);
    painter.setPen(QPen(QColor(0xa8, 0x94, 0x6a), 0.7));
    const QPointF tip(28.5, 2.5);
    const QPointF grip(6, 26);
    for (int i = 1; i <= 5; ++i) {
        const QPointF onShaft = tip + (grip - tip) * (0.12 * i);
        painter.drawLine(onShaft, onShaft + QPointF(-1.5, -9));
        painter.drawLine(onShaft, onShaft + QPointF(9, 1.5));
    }
    painter.restore();

    // The shaft, running on into the nib.
    painter.setPen(QPen(QColor(0x4a, 0x33, 0x17), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(28.5, 2.5), QPointF(6, 26));
    painter.setPen(QPen(QColor(0x1c, 0x2c, 0x6e), 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 26), QPointF(3, 29));

    // A drop of ink below the nib.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c, 0x2c, 0x6e));
    painter.drawEllipse(QPointF(7.5, 29.5), 2.0, 1.0);
    return pixmap;
}

QIcon quillIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(quillPixmap(size));
    return icon;
}

} // namespace quillcast
