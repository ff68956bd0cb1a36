#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quillcast::test {

// Runs quillcast-sim on a free loopback port for the length of a test and
// talks to its /__sim/ control endpoints.
class Simulator
{
public:
    using Header = QPair<QByteArray, QByteArray>;

    // The outcome of one plain HTTP exchange; redirects are not followed.
    struct Reply
    {
        int status = 0; // 0 when no answer came
        QByteArray body;
        QList<Header> headers;
        QString error; // empty on success (any HTTP status counts as success)

        // The value of a response header, matched without regard to case.
        QByteArray header(const QByteArray& name) const;
    };

    Simulator() = default;
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Starts the simulator with "--port 0" and the given arguments and waits
    // up to 10 s for it to listen. On failure errorString() says why.
    bool start(QStringList extraArgs = {});
    void stop();
    QString errorString() const { return error_; }

    int port() const { return port_; }
    QString makerHost() const;    // "http://127.0.0.1:P"
    QString siteUrl(int k) const; // "http://siteHost(k):P/"
    // Site k's address: 127.0.0.(k+1) up to site 253, then 127.0.1.1 and on.
    static QString siteHost(int k);

    // Every request the simulator has seen since the last reset, oldest first.
    QJsonArray requests();
    QList<QJsonObject> requestsTo(const QString& path, const QString& method = {});
    bool reset();
    bool set(const QString& key, const QString& value);

    // Synchronous HTTP without proxy, cookie store or redirects; gives up
    // after 5 s.
    static Reply get(const QUrl& url, const QList<Header>& headers = {});
    static Reply post(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                      const QList<Header>& headers = {});

private:
    static Reply exchange(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                          const QList<Header>& headers);
    Reply control(const QString& pathAndQuery);

    QProcess process_;
    int port_ = 0;
    QString error_;
};

} // namespace quillcast::test
