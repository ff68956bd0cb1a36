#pragma once

#include "journal/Journal.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

namespace quillcast {

class JournalWriter;

// Site checks on their way into the journal: queued as they come, stored a
// batch at a time in one transaction, on a thread with a connection of its
// own (a commit waits for the disk, which can take tens of milliseconds on
// a busy machine) or here when that cannot be.
class CheckStore
{
public:
    struct Context
    {
        QString path; // the journal's file
        // The journal open here, or nullptr when it cannot be used.
        std::function<Journal*()> journal;
        // Told on this thread of the checks stored, and of a failure.
        std::function<void(const QList<JournalEntry>& checks)> stored;
        std::function<void(const QString& problem)> failed;
    };
    static constexpr int kPerBatch = 64;

    explicit CheckStore(Context context);
    // Checks still queued are stored.
    ~CheckStore();

    // Queues a check; the kPerBatch-th is handed aside with the others.
    void queue(JournalEntry check);
    // Hands what is queued to the writing thread; stored() tells of it once
    // it is stored.
    void storeAside();
    // Stores the queued checks here, after those handed to the writing
    // thread; returns once every check handed in is stored.
    void storeNow();
    // Whether a writing thread was made: what it stored went past the
    // journal open here.
    bool writerMade() const { return m_writer != nullptr; }

private:
    void takeStored();

    Context m_context;
    QList<JournalEntry> m_pending;
    std::unique_ptr<JournalWriter> m_writer;
    QObject m_receiver;
};

} // namespace quillcast
