/*
 * Runs the simulator as a child process and talks to it over HTTP, blocking the caller until each
 * step is done. start() learns the port from the child's standard output and keeps it in port_,
 * from which the addresses and control requests are built; stop() sets it back to 0. The control
 * calls go through control() and get() to exchange(), which also serves direct requests to other
 * addresses. A transport failure comes back in Reply::error with status 0.
 */
#include "Simulator.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QtDebug>

namespace quillcast::test {

namespace {

// The timeout message in start() spells this out as 10 s, so the two have to change together.
constexpr int kStartTimeoutMs = 10000;
constexpr int kRequestTimeoutMs = 5000;

} // namespace

// Returns the first match when a header is repeated. An absent header and one with an empty value
// both give an empty result.
QByteArray Simulator::Reply::header(const QByteArray& name) const
{
    for (const Header& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start(QStringList extraArgs)
{
    // Allows a restart on the same object, and leaves port_ at 0 if this start fails.
    stop();
    error_.clear();
    process_.setProgram(QStringLiteral(QUILLCAST_SIMULATOR_PATH));
    // Port 0 lets the system pick a free port, which is why the real one has to be read from the
    // output below.
    process_.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArgs);
    // Only the error channel goes straight to the test's own; standard output stays readable here
    // for the port line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        error_ =
            QStringLiteral("cannot start %1: %2").arg(process_.program(), process_.errorString());
        return false;
    }

    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (true) {
        // Buffered lines are used up before the state is looked at, so a child that printed its
        // port is not first reported as exited. Other lines are skipped.
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("listening ")) {
                bool ok = false;
                // The prefix is 10 characters long: "listening 40123" leaves "40123". A number
                // that does not parse or is not positive is ignored and the wait goes on.
                const int port = line.mid(10).toInt(&ok);
                if (ok && port > 0) {
                    port_ = port;
                    return true;
                }
            }
        }
        if (process_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("the simulator exited (code %1) before listening")
                         .arg(process_.exitCode());
            return false;
        }
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("the simulator did not report its port within 10 s");
            stop();
            return false;
        }
        // Returns early on output or exit, and the loop then looks at both again. The lower bound
        // keeps the argument positive, since a negative one would wait without limit.
        process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

// Asks the child to end, and kills it only if it is still there after 5 s. With no child running
// this just clears the port.
void Simulator::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    port_ = 0;
}

QString Simulator::makerHost() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

// Site 600 gives 600 / 254 = 2 and 600 % 254 + 1 = 93, so 127.0.2.93. The third part stays within
// 255 for k up to 65023.
QString Simulator::siteHost(int k)
{
    // The simulator's numbering: 254 addresses per block, host parts 1..254.
    return QStringLiteral("127.0.%1.%2").arg(k / 254).arg(k % 254 + 1);
}

QString Simulator::siteUrl(int k) const
{
    return QStringLiteral("http://%1:%2/").arg(siteHost(k)).arg(port_);
}

// An empty array means either no requests or a failed fetch; only the warning tells them apart.
QJsonArray Simulator::requests()
{
    const Reply reply = control(QStringLiteral("/__sim/requests"));
    if (!reply.error.isEmpty() || reply.status != 200) {
        qWarning() << "simulator: cannot fetch the request record:" << reply.status << reply.error;
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        qWarning() << "simulator: the request record is not a JSON array:"
                   << parseError.errorString();
        return {};
    }
    return document.array();
}

// Path and method are compared exactly, including case. An empty method matches every request, and
// the record's order is kept.
QList<QJsonObject> Simulator::requestsTo(const QString& path, const QString& method)
{
    QList<QJsonObject> matching;
    const QJsonArray all = requests();
    for (const QJsonValue& value : all) {
        const QJsonObject request = value.toObject();
        if (request.value(QLatin1String("path")).toString() != path)
            continue;
        if (!method.isEmpty() && request.value(QLatin1String("method")).toString() != method)
            continue;
        matching.append(request);
    }
    return matching;
}

bool Simulator::reset()
{
    const Reply reply = control(QStringLiteral("/__sim/reset"));
    return reply.error.isEmpty() && reply.status == 200;
}

bool Simulator::set(const QString& key, const QString& value)
{
    QUrlQuery query;
    query.addQueryItem(key, value);
    // Encoding keeps a value such as "a b" from breaking the address.
    const Reply reply = control(QStringLiteral("/__sim/set?") + query.toString(QUrl::FullyEncoded));
    if (!reply.error.isEmpty() || reply.status != 200) {
        qWarning() << "simulator: cannot set" << key << "to" << value << ":" << reply.status
                   << reply.error << reply.body;
        return false;
    }
    return true;
}

Simulator::Reply Simulator::control(const QString& pathAndQuery)
{
    // Without this check the request would go to port 0; the caller gets status 0 and a reason
    // instead.
    if (port_ == 0) {
        Reply reply;
        reply.error = QStringLiteral("the simulator is not running");
        return reply;
    }
    return get(QUrl(makerHost() + pathAndQuery));
}

Simulator::Reply Simulator::get(const QUrl& url, const QList<Header>& headers)
{
    return exchange("GET", url, {}, headers);
}

Simulator::Reply Simulator::post(const QUrl& url, const QByteArray& body,
                                 const QByteArray& contentType, const QList<Header>& headers)
{
    QList<Header> all = headers;
    // Appended last because setRawHeader() replaces an earlier header of the same name, so
    // contentType wins over a Content-Type in headers.
    all.append({"Content-Type", contentType});
    return exchange("POST", url, body, all);
}

Simulator::Reply Simulator::exchange(const QByteArray& verb, const QUrl& url,
                                     const QByteArray& body, const QList<Header>& headers)
{
    // A manager for each exchange means no cookies or connections carry over to the next one.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const Header& header : headers)
        request.setRawHeader(header.first, header.second);

    QNetworkReply* reply =
        verb == "GET" ? manager.get(request) : manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply emit finished(), so a timeout leaves the loop by the same way as an
    // answer.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer.start(kRequestTimeoutMs);
    // A reply that has already finished would not emit the signal again to end the loop.
    if (!reply->isFinished())
        loop.exec();

    Reply result;
    // Without an answer the attribute is invalid and toInt() gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    // An HTTP error status still is an answer; only transport failures count.
    if (result.status == 0)
        result.error = reply->errorString();
    delete reply;
    return result;
}

} // namespace quillcast::test
