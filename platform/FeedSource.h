#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

namespace quillcast {

// What became of one fetch: the document's bytes, or why there are none.
struct FeedFetch
{
    enum class Failure
    {
        None,
        HttpStatus, // the server answered with an error status (httpStatus)
        Refused,    // nothing listens at the address's port
        HostNotFound,
        TimedOut,
        TooLarge,
        Network,   // any other failure of the connection
        Cancelled, // the author pressed Cancel
    };

    QByteArray body;
    Failure failure = Failure::None;
    int httpStatus = 0;

    bool loaded() const { return failure == Failure::None; }
    static FeedFetch document(QByteArray bytes) { return {std::move(bytes), Failure::None, 0}; }
    static FeedFetch failed(Failure why, int status = 0) { return {QByteArray(), why, status}; }
};

// Fetches a document from the web for the caller, who waits for it.
class FeedSource
{
public:
    virtual ~FeedSource() = default;
    // The document's bytes, or why it could not be loaded.
    virtual FeedFetch fetch(const QString& url) = 0;
};

} // namespace quillcast
