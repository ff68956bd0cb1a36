#include "browser/BrowserPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace quillcast {

namespace {

const QString kFrameScriptName = QStringLiteral("quillcast-frames");

QString randomToken()
{
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16);
    return token;
}

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), m_token(randomToken())
{
    // Each subframe reports its own completion (its window's load event) to
    // the application; the top-level document is reported by loadFinished,
    // and reports only that it was made, so that a load that ends without a
    // new document can be told from one that brought one.
    QWebEngineScript frames;
    frames.setName(kFrameScriptName);
    frames.setInjectionPoint(QWebEngineScript::DocumentCreation);
    frames.setWorldId(QWebEngineScript::ApplicationWorld);
    frames.setRunsOnSubFrames(true);
    frames.setSourceCode(QStringLiteral("(function () {"
                                        "  if (window === window.top) {"
                                        "    console.log('%1' + 'top');"
                                        "    return;"
                                        "  }"
                                        "  window.addEventListener('load', function () {"
                                        "    console.log('%1' + JSON.stringify(location.href));"
                                        "  });"
                                        "})();")
                             .arg(m_token));
    scripts().insert(frames);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                           int, const QString& sourceID)
{
    // Only our own script in the isolated world carries this source and token.
    if (sourceID != QStringLiteral("userscript:") + kFrameScriptName ||
        !message.startsWith(m_token))
        return;
    if (message.size() == m_token.size() + 3 && message.endsWith(QLatin1String("top"))) {
        emit topDocumentMade();
        return;
    }
    const QJsonDocument doc =
        QJsonDocument::fromJson("[" + message.mid(m_token.size()).toUtf8() + "]");
    const QString url = doc.array().at(0).toString();
    if (!url.isEmpty() && !url.startsWith(QStringLiteral("chrome-error:")))
        emit frameComplete(url);
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    // A page that asks for a new window gets a short-lived page; once that
    // page knows its address, the embedded browser goes there instead, so no
    // page is lost in an invisible window and the automation sees it.
    auto* popup = new QWebEnginePage(profile(), this);
    connect(popup, &QWebEnginePage::geometryChangeRequested, this, &BrowserPage::hostSizeRequested);
    connect(popup, &QWebEnginePage::urlChanged, this, [this, popup](const QUrl& url) {
        if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
            return;
        setUrl(url);
        popup->disconnect(this);
        QTimer::singleShot(0, popup, &QObject::deleteLater);
    });
    return popup;
}

} // namespace quillcast
