#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <memory>

namespace quillcast::test {

// Turns the event loop until a call queued now has run. Events and queued
// calls of one thread are delivered in the order they were posted, so every
// one posted before (a zero timer, a queued signal) has been delivered too.
inline bool waitForPostedEvents(int timeoutMs = 10000)
{
    // Shared: a call that runs after a timeout finds its flag still there.
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *reached; }, timeoutMs);
}

} // namespace quillcast::test
