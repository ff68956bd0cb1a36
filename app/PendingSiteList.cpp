#include "app/PendingSiteList.h"

#include "models/SiteList.h"
#include "models/SiteListOrder.h"
#include "platform/FreeMemory.h"
#include "platform/TextFile.h"
#include "web/SiteAddress.h"

#include <QThread>
#include <mutex>
#include <utility>

namespace quillcast {

PendingSiteList::PendingSiteList(QByteArray bytes) : m_bytes(std::move(bytes)) {}

PendingSiteList::~PendingSiteList()
{
    // The work writes into this object. It has long ended unless the
    // program is closed just as it starts.
    if (m_thread)
        m_thread->wait();
}

void PendingSiteList::start(QObject* context, std::function<void()> done)
{
    if (m_thread)
        return;
    // The thread reads a shared copy of the bytes, which take() may still
    // need.
    m_thread.reset(QThread::create([this, bytes = m_bytes]() mutable {
        Entries made = entriesWithKeys(std::exchange(bytes, {}));
        {
            const std::lock_guard lock(m_mutex);
            if (!m_taken) {
                m_entries = std::move(made);
                m_made = true;
            }
        }
        made = Entries();
        // What the work needed only for a while (the file's bytes, the
        // sorting's space) goes back to the system rather than stay with
        // a thread that is done.
        returnFreeMemoryToSystem();
    }));
    QObject::connect(m_thread.get(), &QThread::finished, context, std::move(done));
    // Until the entries are needed, the browser's first pages matter more:
    // contending with the engine's own threads for the processors put off
    // its first request by some 10 ms. An idle-time thread cannot be raised
    // again without privileges, so take() does not wait for it.
    m_thread->start(QThread::IdlePriority);
}

PendingSiteList::Entries PendingSiteList::take()
{
    const QByteArray bytes = std::exchange(m_bytes, {});
    {
        const std::lock_guard lock(m_mutex);
        m_taken = true;
        if (m_made)
            return std::exchange(m_entries, {});
    }
    // Waiting for a thread of low priority could take long on a busy
    // machine: the work is done here instead, and the thread's dropped.
    return entriesWithKeys(bytes);
}

PendingSiteList::Entries PendingSiteList::entriesWithKeys(const QByteArray& bytes)
{
    Entries made;
    made.entries = entries(bytes);
    // Worked out here rather than as the list takes the entries: a full
    // list's keys cost the main thread tens of milliseconds.
    made.keys.reserve(made.entries.size());
    for (const QString& entry : std::as_const(made.entries))
        made.keys.append(entrySite(entry));
    return made;
}

QStringList PendingSiteList::entries(const QByteArray& bytes)
{
    QStringList lines = TextFile::decodeLines(bytes);
    if (lines.size() <= SiteList::kMaxEntries)
        return sortedForSiteList(lines);
    return lines;
}

} // namespace quillcast
