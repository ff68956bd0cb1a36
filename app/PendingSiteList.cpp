#include "app/PendingSiteList.h"

#include "platform/FreeMemory.h"
#include "platform/TextFile.h"
#include "sitelist/SiteListBox.h"
#include "sitelist/SiteListOrder.h"

#include <QThread>
#include <utility>

namespace quillcast {

PendingSiteList::PendingSiteList(QByteArray bytes) : m_bytes(std::move(bytes)) {}

PendingSiteList::~PendingSiteList()
{
    if (m_thread)
        m_thread->wait();
}

void PendingSiteList::start(QObject* context, std::function<void()> done)
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] {
        m_entries = entries(std::exchange(m_bytes, {}));
        // What the work needed only for a while (the file's bytes, the
        // sorting's space) goes back to the system rather than stay with
        // a thread that is done.
        returnFreeMemoryToSystem();
    }));
    QObject::connect(m_thread.get(), &QThread::finished, context, std::move(done));
    m_thread->start();
}

QStringList PendingSiteList::take()
{
    if (!m_thread)
        return entries(std::exchange(m_bytes, {}));
    m_thread->wait();
    return std::exchange(m_entries, {});
}

QStringList PendingSiteList::entries(const QByteArray& bytes)
{
    QStringList lines = TextFile::decodeLines(bytes);
    if (lines.size() <= SiteListBox::kMaxEntries)
        return sortedForSiteList(lines);
    return lines;
}

} // namespace quillcast
