#pragma once

#include "platform/Registry.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace quillcast::test {

// A registry held in memory. Keys exist once a value has been put into them
// (or they are added empty); names match ignoring case, as in the real one.
// Records every key asked for, every value queried and every handle closed.
class FakeRegistry : public Registry
{
public:
    struct Stored
    {
        quint32 type = 0;
        QByteArray data;
    };

    QStringList openRequests; // key names passed to openKey, in order
    QStringList queries;      // "key name\value name" per queryValue
    QList<Key> closed;        // handles passed to closeKey, in order
    QSet<Key> open;           // handles opened and not yet closed
    int badCloses = 0;        // closeKey with a handle that was not open

    void addKey(Root root, const QString& keyName) { m_keys[path(root, keyName)]; }

    void setValue(Root root, const QString& keyName, const QString& valueName, quint32 type,
                  const QByteArray& data)
    {
        m_keys[path(root, keyName)][valueName.toLower()] = Stored{type, data};
    }

    // A string value as the system stores it: its bytes, with the
    // terminating NUL unless withNul is false.
    void setString(Root root, const QString& keyName, const QString& valueName, const QString& text,
                   bool withNul = true)
    {
        QByteArray data = text.toLocal8Bit();
        if (withNul)
            data.append('\0');
        setValue(root, keyName, valueName, TypeString, data);
    }

    std::optional<Key> openKey(Root root, const QString& keyName) override
    {
        openRequests.append(keyName);
        const QString p = path(root, keyName);
        if (!m_keys.contains(p))
            return std::nullopt;
        const Key key = ++m_lastKey;
        m_handles.insert(key, p);
        m_names.insert(key, keyName);
        open.insert(key);
        return key;
    }

    Value queryValue(Key key, const QString& valueName, int bufferSize) override
    {
        if (!open.contains(key))
            return {};
        const QString p = m_handles.value(key);
        queries.append(m_names.value(key) + QLatin1Char('\\') + valueName);
        const auto values = m_keys.value(p);
        const auto it = values.constFind(valueName.toLower());
        if (it == values.constEnd())
            return {};
        if (it->data.size() > bufferSize)
            return Value{Status::MoreData, it->type, {}};
        return Value{Status::Ok, it->type, it->data};
    }

    void closeKey(Key key) override
    {
        closed.append(key);
        if (!open.remove(key))
            ++badCloses;
    }

private:
    static QString path(Root root, const QString& keyName)
    {
        return QString::number(static_cast<quint32>(root)) + QLatin1Char('|') + keyName.toLower();
    }

    QMap<QString, QMap<QString, Stored>> m_keys;
    QMap<Key, QString> m_handles; // handle -> stored path
    QMap<Key, QString> m_names;   // handle -> key name as asked for
    Key m_lastKey = 0;
};

} // namespace quillcast::test
