#pragma once

// How long a move holds up the main thread, for the benchmark programs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace quillcast::bench {

struct MainThreadTiming
{
    double stallMs = 0; // the longest gap between two turns of the event loop
    double totalMs = 0; // from the move until `done` held
};

// The move, then the event loop turned until `done` holds, with a timer
// that asks for every millisecond marking each turn: the longest gap is
// the longest the main thread went without turning its loop, the move
// itself one of them.
inline MainThreadTiming timeMainThread(const std::function<void()>& move,
                                       const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();
    move();
    tick();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
    tick();
    return {double(longest) / 1e6, double(clock.nsecsElapsed()) / 1e6};
}

} // namespace quillcast::bench
