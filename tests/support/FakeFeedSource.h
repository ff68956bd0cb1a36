#pragma once

#include "platform/FeedSource.h"

#include <QMap>
#include <QStringList>

namespace quillcast::test {

// Serves documents from a map; an address not in it fails to load, with
// the failure in `failures` (Network when it has none).
class FakeFeedSource : public FeedSource
{
public:
    QMap<QString, QByteArray> documents;
    QMap<QString, FeedFetch> failures;
    QStringList fetched;

    FeedFetch fetch(const QString& url) override
    {
        fetched.append(url);
        auto it = documents.constFind(url);
        if (it != documents.constEnd())
            return FeedFetch::document(*it);
        return failures.value(url, FeedFetch::failed(FeedFetch::Failure::Network));
    }
};

} // namespace quillcast::test
