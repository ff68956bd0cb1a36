#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <memory>

class QEventLoop;
class QThread;

namespace quillcast {

// Works out the journal key of an article's title and body: at once for a
// short text, on a thread of its own for a long one (a digest of a 100 MB
// body takes the better part of a second), the work that waits for the key
// done when it arrives.
class ArticleKeyWork
{
public:
    // Texts longer than this (title and body) have their key worked out on
    // another thread.
    static constexpr qsizetype kAtOnce = 256 * 1024;

    ArticleKeyWork() = default;
    // A key still being worked out is waited for, but its work is not done:
    // there is nothing left to do it for.
    ~ArticleKeyWork();
    ArticleKeyWork(const ArticleKeyWork&) = delete;
    ArticleKeyWork& operator=(const ArticleKeyWork&) = delete;

    // Hands the key of the text to `then`: at once for a short text, else
    // once the thread has it. An earlier key's work is done first, so that
    // the events keep their order.
    void workOut(const QString& title, const QString& body,
                 std::function<void(const QString&)> then);
    // Turns the event loop until a key being worked out, and the work that
    // waits for it, are done; at once when there is none.
    void wait();
    // The key being worked out, for another thread that needs it; invalid
    // when there is none.
    std::shared_future<QString> pending() const { return m_pending; }

private:
    void arrived();

    std::unique_ptr<QThread> m_thread;
    std::shared_future<QString> m_pending;
    std::function<void(const QString&)> m_then;
    QList<QEventLoop*> m_waits;
    QObject m_context;
};

} // namespace quillcast
