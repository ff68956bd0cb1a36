#include "models/SessionState.h"

#include <QDir>

namespace quillcast {

namespace {

const QString kPlaceEntry = QStringLiteral("place/entry");
const QString kPlaceRow = QStringLiteral("place/row");
const QString kPlaceGap = QStringLiteral("place/gap");

QString geometryKey(const QString& window)
{
    return QStringLiteral("geometry/") + window;
}

} // namespace

SessionState::SessionState(const QString& dataDir, bool readOnly, QObject* parent)
    : QObject(parent), m_settings(QDir(dataDir).filePath(kFileName), QSettings::IniFormat),
      m_readOnly(readOnly)
{
    m_write.setSingleShot(true);
    m_write.setInterval(kWriteDelayMs);
    connect(&m_write, &QTimer::timeout, this, &SessionState::flush);
}

SessionState::~SessionState()
{
    flush();
}

QVariant SessionState::value(const QString& key) const
{
    // A change in a folder that may not be written lives in memory only.
    const auto kept = m_unwritten.constFind(key);
    return kept != m_unwritten.cend() ? *kept : m_settings.value(key);
}

void SessionState::setValue(const QString& key, const QVariant& value)
{
    if (m_readOnly)
        m_unwritten.insert(key, value);
    else if (value.isValid())
        m_settings.setValue(key, value);
    else
        m_settings.remove(key);
}

SiteList::Place SessionState::place() const
{
    SiteList::Place place;
    place.entry = value(kPlaceEntry).toString();
    bool ok = false;
    place.row = value(kPlaceRow).toInt(&ok);
    if (!ok || place.row < 0)
        return {};
    place.gap = value(kPlaceGap).toBool();
    return place;
}

void SessionState::setPlace(const SiteList::Place& place)
{
    if (place == this->place())
        return;
    const bool none = place.row < 0;
    setValue(kPlaceEntry, none ? QVariant() : QVariant(place.entry));
    setValue(kPlaceRow, none ? QVariant() : QVariant(place.row));
    setValue(kPlaceGap, none ? QVariant() : QVariant(place.gap));
    changed();
}

QByteArray SessionState::geometry(const QString& window) const
{
    return value(geometryKey(window)).toByteArray();
}

void SessionState::setGeometry(const QString& window, const QByteArray& geometry)
{
    if (geometry == this->geometry(window))
        return;
    setValue(geometryKey(window), geometry);
    changed();
}

std::optional<QRect> SessionState::clientGeometry(const QString& window) const
{
    const QVariant kept = value(QStringLiteral("client/") + window);
    if (!kept.canConvert<QRect>() || !kept.toRect().isValid())
        return std::nullopt;
    return kept.toRect();
}

void SessionState::setClientGeometry(const QString& window, const QRect& client)
{
    if (clientGeometry(window) == client)
        return;
    setValue(QStringLiteral("client/") + window, client);
    changed();
}

void SessionState::changed()
{
    if (!m_readOnly)
        m_write.start();
}

void SessionState::flush()
{
    m_write.stop();
    if (!m_readOnly)
        m_settings.sync();
}

} // namespace quillcast
