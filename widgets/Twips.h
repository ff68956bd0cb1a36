#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace quillcast {

// Layouts are designed in twips (1440 per inch); these convert them to
// pixels at the primary screen's logical resolution (96 dpi when there is
// no screen).
inline qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

inline int twips(int t)
{
    return qRound(t * logicalDpi() / 1440.0);
}

// Pixels back to twips.
inline int toTwips(int pixels)
{
    return qRound(pixels * 1440.0 / logicalDpi());
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace quillcast
