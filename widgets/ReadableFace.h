#pragma once

#include <algorithm>

namespace quillcast {

// A text is made smaller to fit its place down to 60 % of its own face, but
// never below 7 points (nor below its own size, when that is smaller):
// about where a text on a screen stops being readable. A text that still
// does not fit wraps or takes free room beside it (see fitTexts()).
inline constexpr qreal kReadablePoints = 7.0;

inline qreal smallestReadable(qreal ownPoints)
{
    return std::max(ownPoints * 0.6, std::min(ownPoints, kReadablePoints));
}

} // namespace quillcast
