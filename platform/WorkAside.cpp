#include "platform/WorkAside.h"

#include <QEventLoop>
#include <QThread>

namespace quillcast {

void runAside(const std::function<void()>& work)
{
    QEventLoop loop;
    QThread* thread = QThread::create(work);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // The thread may be done before the loop starts: finished is queued to
    // this thread, so the loop still sees it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
}

} // namespace quillcast
