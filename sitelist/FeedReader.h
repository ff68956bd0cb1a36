#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace quillcast {

class App;

namespace FeedReader {

// The texts of every child of an item of a channel that contain "http:",
// letter case ignored, unchanged and in document order. Nothing when the
// document is not well-formed XML. No DTD or entity is ever processed.
std::optional<QStringList> siteEntries(const QByteArray& xml);

// Loads the feed at the address and adds its sites to the site list; tells
// the author when it cannot be loaded; then sends the browser home and
// shows the new count.
void myFunction(App& app, const QString& sXML);

} // namespace FeedReader
} // namespace quillcast
