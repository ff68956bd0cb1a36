#pragma once

#include "platform/FeedSource.h"

class QWidget;

namespace quillcast {

// Fetches with Qt Network, redirects followed as a browser follows them.
// The caller waits, but the program does not freeze: a modal progress
// dialog with Cancel shows while the document loads. A document past
// kMaxBytes fails as soon as that much has come, declared or not, and no
// more than that is ever held.
class NetworkFeedSource : public FeedSource
{
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // How far the network reads ahead of the program taking the document.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    FeedFetch fetch(const QString& url) override;
};

} // namespace quillcast
