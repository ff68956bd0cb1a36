#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace quillcast {

// Puts a secret (a password) on the system clipboard for a while. The data
// carries the hint clipboard managers such as Klipper read to keep no
// history of it. When the time is up, and when this object goes (the
// program ends), the clipboard is cleared, but only while it still holds
// the secret: what the author copied since is left alone. The secret is
// never logged.
class SecretClipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultDelay{30'000};

    explicit SecretClipboard(std::chrono::milliseconds delay = kDefaultDelay,
                             QObject* parent = nullptr);
    ~SecretClipboard() override;

    // The MIME type of the hint and its value.
    static QString passwordHintType() { return QStringLiteral("x-kde-passwordManagerHint"); }
    static QByteArray passwordHintValue() { return QByteArrayLiteral("secret"); }

    std::chrono::milliseconds delay() const { return m_delay; }

    // Puts the secret on the clipboard and starts the delay again.
    void copy(const QString& secret);
    // Whether the clipboard still holds the last secret copied.
    bool holdsSecret() const;

signals:
    // The delay after a copy ran out, whether or not the clipboard was
    // cleared then.
    void expired();
    // The clipboard was cleared of the secret.
    void cleared();

private:
    void expire();
    bool clearIfOurs();

    std::chrono::milliseconds m_delay;
    QTimer m_timer;
    QString m_secret;
};

} // namespace quillcast
