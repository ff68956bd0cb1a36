#include "app/CheckStore.h"

#include "journal/JournalWriter.h"

#include <utility>

namespace quillcast {

CheckStore::CheckStore(Context context) : m_context(std::move(context)) {}

CheckStore::~CheckStore()
{
    storeNow();
}

void CheckStore::queue(JournalEntry check)
{
    m_pending.append(std::move(check));
    // A batch's transaction and repaint grow with its rows: when results
    // come quickly (sites that refuse at once), a batch is stored before it
    // grows long enough to hold up the window.
    if (m_pending.size() >= kPerBatch)
        storeAside();
}

void CheckStore::storeAside()
{
    if (m_pending.isEmpty())
        return;
    if (!m_writer) {
        Journal* open = m_context.journal();
        if (!open || open->isReadOnly()) {
            // Stored here, as anything else, or told that it cannot be.
            storeNow();
            return;
        }
        m_writer = std::make_unique<JournalWriter>(m_context.path, [this] {
            QMetaObject::invokeMethod(
                &m_receiver, [this] { takeStored(); }, Qt::QueuedConnection);
        });
    }
    m_writer->store(std::exchange(m_pending, {}));
}

void CheckStore::takeStored()
{
    if (!m_writer)
        return;
    for (const JournalWriter::Outcome& outcome : m_writer->takeOutcomes()) {
        if (!outcome.problem.isEmpty())
            m_context.failed(outcome.problem);
        else
            m_context.stored(outcome.entries);
    }
}

void CheckStore::storeNow()
{
    if (m_writer) {
        m_writer->finish();
        takeStored();
    }
    if (m_pending.isEmpty())
        return;
    const QList<JournalEntry> pending = std::exchange(m_pending, {});
    Journal* open = m_context.journal();
    if (!open)
        return;
    if (!open->recordAll(pending)) {
        m_context.failed(open->lastError());
        return;
    }
    m_context.stored(pending);
}

} // namespace quillcast
