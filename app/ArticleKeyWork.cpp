#include "app/ArticleKeyWork.h"

#include "journal/Journal.h"

#include <QEventLoop>
#include <QThread>
#include <utility>

namespace quillcast {

ArticleKeyWork::~ArticleKeyWork()
{
    if (m_thread) {
        QObject::disconnect(m_thread.get(), nullptr, &m_context, nullptr);
        m_thread->wait();
    }
}

void ArticleKeyWork::workOut(const QString& title, const QString& body,
                             std::function<void(const QString&)> then)
{
    wait();
    // A short text's key costs next to nothing.
    if (title.size() + body.size() <= kAtOnce) {
        then(articleDigest(title, body));
        return;
    }
    // The texts are shared with the article, which replaces them rather
    // than change them, so the thread reads them safely. The thread that
    // opens the journal ahead may wait for the key too.
    auto promise = std::make_shared<std::promise<QString>>();
    m_pending = promise->get_future().share();
    m_then = std::move(then);
    m_thread.reset(QThread::create(
        [promise, title, body] { promise->set_value(articleDigest(title, body)); }));
    QObject::connect(m_thread.get(), &QThread::finished, &m_context, [this] { arrived(); });
    m_thread->start();
}

void ArticleKeyWork::wait()
{
    if (!m_thread)
        return;
    QEventLoop loop;
    m_waits.append(&loop);
    loop.exec();
    m_waits.removeOne(&loop);
    // The loop can also have been ended by the program's end.
    arrived();
}

void ArticleKeyWork::arrived()
{
    if (!m_thread)
        return;
    // Finished is told just before the thread ends.
    std::exchange(m_thread, nullptr)->wait();
    for (QEventLoop* loop : std::as_const(m_waits))
        loop->quit();
    const QString key = std::exchange(m_pending, {}).get();
    std::exchange(m_then, nullptr)(key);
}

} // namespace quillcast
