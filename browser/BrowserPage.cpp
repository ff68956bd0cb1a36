#include "browser/BrowserPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    // In the top-level document it also notes the drop-down lists the
    // author chooses in by hand (a trusted event; the page's scripts and the
    // program's fill make untrusted ones), so that no fill changes their
    // choice, and tells which category the article form was sent with.
    frames.setSourceCode(QStringLiteral(R"JS((function () {
  var token = '%1';
  if (window !== window.top) {
    window.addEventListener('load', function () {
      console.log(token + JSON.stringify(location.href));
    });
    return;
  }
  console.log(token + 'top');
  var chosen = new WeakSet();
  window.__quillcastChosen = chosen;
  var noteChoice = function (e) {
    var list = e.target;
    if (!e.isTrusted || !list || list.tagName !== 'SELECT') return;
    chosen.add(list);
    // A note of the program's no longer tells of the list's choice.
    var notes = window.__quillcastNotes;
    var note = notes && notes.get(list);
    if (note) {
      note.remove();
      notes.delete(list);
      list.style.outline = '';
      list.style.outlineOffset = '';
    }
  };
  document.addEventListener('input', noteChoice, true);
  document.addEventListener('change', noteChoice, true);
  document.addEventListener('submit', function (e) {
    var form = e.target;
    var list = form && form.elements ? form.elements.namedItem('f_categoryid') : null;
    if (!list || list.tagName !== 'SELECT' || list.selectedIndex < 0) return;
    var option = list.options[list.selectedIndex];
    console.log(token + 'choice' + JSON.stringify({
      from: String(location.href), action: String(form.action), name: 'f_categoryid',
      value: String(option.value).slice(0, 300), text: String(option.text).slice(0, 300) }));
  }, true);
})();)JS")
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
    const QString choice = QStringLiteral("choice");
    if (QStringView(message).mid(m_token.size()).startsWith(choice)) {
        const QJsonObject o =
            QJsonDocument::fromJson(message.mid(m_token.size() + choice.size()).toUtf8()).object();
        const auto field = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
        emit choiceSent(field("from"), field("action"), field("name"), field("value"),
                        field("text"));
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
