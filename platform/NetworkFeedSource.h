#pragma once

#include "platform/FeedSource.h"

class QWidget;

namespace quillcast {

// Fetches with Qt Network, redirects followed as a browser follows them.
// The caller waits, but the program does not freeze: a modal progress
// dialog with Cancel shows while the document loads.
class NetworkFeedSource : public FeedSource
{
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    std::optional<QByteArray> fetch(const QString& url) override;
};

} // namespace quillcast
