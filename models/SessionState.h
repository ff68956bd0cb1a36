#pragma once

#include "models/SiteList.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <optional>

namespace quillcast {

// What the program keeps of a session for the next run: the author's place
// in the site list and where the windows stood. It lives in the data folder
// beside the author's files, so that it moves with them. A change is
// written within a second, whole or not at all, so that a run that ends
// without warning (a logout, SIGTERM) leaves it as it last was.
class SessionState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kFileName = QStringLiteral("session.ini");
    static constexpr int kWriteDelayMs = 500;

    // Nothing is written for a folder that may not be written.
    SessionState(const QString& dataDir, bool readOnly, QObject* parent = nullptr);
    ~SessionState() override;

    // The author's place in the site list.
    SiteList::Place place() const;
    void setPlace(const SiteList::Place& place);

    // A window's geometry as QWidget::saveGeometry() gives it; empty when
    // none was kept.
    QByteArray geometry(const QString& window) const;
    void setGeometry(const QString& window, const QByteArray& geometry);

    // A window's client geometry as the author left it (see keepOnScreen());
    // nothing when none was kept or what was kept is no geometry.
    std::optional<QRect> clientGeometry(const QString& window) const;
    void setClientGeometry(const QString& window, const QRect& client);

    // Writes what changed now.
    void flush();

private:
    void changed();
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    QSettings m_settings;
    bool m_readOnly;
    QHash<QString, QVariant> m_unwritten;
    QTimer m_write;
};

} // namespace quillcast
