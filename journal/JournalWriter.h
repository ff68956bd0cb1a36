#pragma once

#include "journal/Journal.h"

#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillcast {

// Stores batches of events into the journal file on a thread of its own,
// over a connection of its own: each batch one transaction, in the order
// given, so that the disk's share of a commit never holds up the thread
// that hands them in. What was stored, or why a batch was not, is kept for
// that thread to take.
class JournalWriter
{
public:
    struct Outcome
    {
        QList<JournalEntry> entries;
        QString problem; // empty: stored
    };

    // `stored` is called on the writer's thread after each batch.
    JournalWriter(QString path, std::function<void()> stored);
    // Stores what was handed in, then ends the thread.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void store(QList<JournalEntry> batch);
    // Returns once every batch handed in has been stored (or has failed).
    void finish();
    QList<Outcome> takeOutcomes();

private:
    void run();

    const QString m_path;
    const std::function<void()> m_stored;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex.
    std::deque<QList<JournalEntry>> m_queue;
    QList<Outcome> m_outcomes;
    bool m_busy = false;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace quillcast
