#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThread;

namespace quillcast {

// A site-list file's bytes on their way into the list. Decoding and sorting
// a full list takes tens of milliseconds of processor time, which start-up
// keeps away from the browser engine's own start: start() does the work on
// another thread, later, in idle time; take() gives that thread's entries
// when it is done, and otherwise does the work itself rather than wait.
class PendingSiteList
{
public:
    explicit PendingSiteList(QByteArray bytes);
    ~PendingSiteList();
    PendingSiteList(const PendingSiteList&) = delete;
    PendingSiteList& operator=(const PendingSiteList&) = delete;

    // Starts the work on another thread; `done` is then called on the
    // thread of `context`, unless that object is gone by then. It is called
    // even when take() has been called meanwhile, so this object must
    // outlive the work, not only the taking.
    void start(QObject* context, std::function<void()> done);
    struct Entries
    {
        QStringList entries;
        QStringList keys; // each entry's entrySite(), row for row
    };
    // The entries with their site keys; called once.
    Entries take();

    // The entries the list takes from a file's bytes: its lines, in the
    // list's order when they all fit in it. A longer file is left alone:
    // the list keeps its first lines, not its first sorted ones.
    static QStringList entries(const QByteArray& bytes);
    // The same with each entry's site key, which the list keeps with it.
    static Entries entriesWithKeys(const QByteArray& bytes);

private:
    QByteArray m_bytes;
    std::mutex m_mutex;
    // Guarded by m_mutex: what the thread made, and whether take() has been
    // called, after which the thread keeps nothing.
    Entries m_entries;
    bool m_made = false;
    bool m_taken = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace quillcast
