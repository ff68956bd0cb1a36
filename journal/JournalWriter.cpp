/*
 * Passes batches of events from the calling thread to one writer thread through a queue guarded by
 * a mutex. run() takes the oldest batch, records it in one transaction and leaves an outcome,
 * which takeOutcomes() hands over once. A single condition variable announces new work, ending and
 * completion, so each waiter checks its own condition.
 */
#include "journal/JournalWriter.h"

#include <utility>

namespace quillcast {

// m_thread is declared last, so the queue, flags and callback exist before run() uses them.
JournalWriter::JournalWriter(QString path, std::function<void()> stored)
    : m_path(std::move(path)), m_stored(std::move(stored)), m_thread([this] { run(); })
{
}

JournalWriter::~JournalWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void JournalWriter::store(QList<JournalEntry> batch)
{
    if (batch.isEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(batch));
    }
    m_changed.notify_all();
}

void JournalWriter::finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

QList<JournalWriter::Outcome> JournalWriter::takeOutcomes()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

void JournalWriter::run()
{
    // The connection belongs to this thread: made, used and closed here.
    Journal journal;
    QString openProblem;
    bool opened = false;
    for (;;) {
        QList<JournalEntry> batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ending; });
            // Ending takes effect only on an empty queue, so batches still waiting at destruction
            // are handled first.
            if (m_queue.empty())
                break;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the removal, or finish() could return with this batch
            // still unwritten.
            m_busy = true;
        }
        // After a failed open, the next batch tries again.
        if (!opened) {
            const Journal::OpenOutcome outcome = journal.openBeside(m_path);
            opened = outcome.opened;
            openProblem = outcome.problem;
        }
        Outcome outcome;
        if (!opened)
            outcome.problem = openProblem;
        else if (!journal.recordAll(batch))
            outcome.problem = journal.lastError();
        outcome.entries = std::move(batch);
        {
            const std::lock_guard lock(m_mutex);
            m_outcomes.append(std::move(outcome));
            m_busy = false;
        }
        m_changed.notify_all();
        // Called with the mutex released, so the callback may call takeOutcomes() without
        // deadlock.
        if (m_stored)
            m_stored();
    }
}

} // namespace quillcast
