#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace quillcast {

namespace FeedReader {

// How deep elements may nest in a feed. Real feeds nest four or five deep;
// a hostile one nested hundreds of thousands deep would make the reading
// take quadratic time.
inline constexpr int kMaxDepth = 256;

// The texts of every child of an item of a channel that contain "http:",
// letter case ignored, unchanged and in document order. Nothing when the
// document is not well-formed XML or nests elements deeper than kMaxDepth.
// No DTD or entity is ever processed. The bytes are read where they are:
// moved in, they are not copied.
std::optional<QStringList> siteEntries(QByteArray xml);

} // namespace FeedReader
} // namespace quillcast
