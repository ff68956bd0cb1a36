#pragma once

#include "platform/FeedSource.h"

#include <QMap>
#include <QStringList>

namespace quillcast::test {

// Serves documents from a map; an address not in it fails to load.
class FakeFeedSource : public FeedSource
{
public:
    QMap<QString, QByteArray> documents;
    QStringList fetched;

    std::optional<QByteArray> fetch(const QString& url) override
    {
        fetched.append(url);
        auto it = documents.constFind(url);
        if (it == documents.constEnd())
            return std::nullopt;
        return *it;
    }
};

} // namespace quillcast::test
