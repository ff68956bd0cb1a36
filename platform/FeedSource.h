#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillcast {

// Fetches a document from the web for the caller, who waits for it.
class FeedSource
{
public:
    virtual ~FeedSource() = default;
    // The document's bytes, or nothing when it could not be loaded
    // (no connection, server error, cancelled, too large, too slow).
    virtual std::optional<QByteArray> fetch(const QString& url) = 0;
};

} // namespace quillcast
