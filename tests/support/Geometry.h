#pragma once

#include <QRect>
#include <QString>

namespace quillcast::test {

// A rectangle as a failing check names it: "x,y wxh".
inline QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace quillcast::test
