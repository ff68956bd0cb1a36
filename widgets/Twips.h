#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace quillcast {

// Layouts are designed in twips (kTwipsPerInch per inch); these convert
// them to pixels at the primary screen's logical resolution (kFallbackDpi
// when there is no screen).
inline constexpr qreal kTwipsPerInch = 1440.0;
inline constexpr qreal kFallbackDpi = 96.0;

inline qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : kFallbackDpi;
}

inline int twips(int t)
{
    return qRound(t * logicalDpi() / kTwipsPerInch);
}

// Pixels back to twips.
inline int toTwips(int pixels)
{
    return qRound(pixels * kTwipsPerInch / logicalDpi());
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace quillcast
