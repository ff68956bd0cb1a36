#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace quillcast {

namespace FeedReader {

// The texts of every child of an item of a channel that contain "http:",
// letter case ignored, unchanged and in document order. Nothing when the
// document is not well-formed XML. No DTD or entity is ever processed.
std::optional<QStringList> siteEntries(const QByteArray& xml);

} // namespace FeedReader
} // namespace quillcast
