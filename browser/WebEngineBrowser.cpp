#include "browser/WebEngineBrowser.h"

#include "browser/BrowserPage.h"
#include "browser/StartPage.h"
#include "platform/Resources.h"
#include "web/SiteAddress.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWindow>
#include <utility>

namespace quillcast {

namespace {

// Tells the browser of every request for a top-level document, and of every
// form that document sends. It only watches: the request goes on unchanged.
class PageRequestWatcher : public QWebEngineUrlRequestInterceptor
{
public:
    PageRequestWatcher(Browser* browser, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_browser(browser)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        // Told on a later turn of the event loop, away from the request.
        QMetaObject::invokeMethod(
            this,
            [browser = m_browser, url = info.requestUrl().toString(),
             from = info.initiator().toString(), posted = info.requestMethod() == "POST"] {
                if (!browser)
                    return;
                emit browser->pageRequested(url);
                if (posted)
                    emit browser->formPosted(url, from);
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<Browser> m_browser;
};

// The HTTP status a finished navigation was answered with, or 0 when no
// answer came.
int answerStatus(const QWebEngineLoadingInfo& info)
{
    return info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0;
}

// Why a finished navigation did not show the page it asked for, in the
// words the journal keeps; empty when it did. The browser's own error
// texts are left out: some are templates of its error page. The journal
// stores these in English and the marks translate them when shown
// (shownReason() knows each of them).
QString navigationProblem(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        return {};
    if (const int status = answerStatus(info); status >= 300)
        return QStringLiteral("HTTP %1").arg(status);
    // Chromium's network error numbers.
    switch (info.errorCode()) {
    case -102:
        return QStringLiteral("no answer: connection refused");
    case -101:
    case -100:
    case -324:
        return QStringLiteral("no answer: the connection was closed");
    case -105:
        return QStringLiteral("no answer: unknown host");
    case -118:
    case -7:
        return QStringLiteral("no answer: timed out");
    default:
        return QStringLiteral("no page in answer");
    }
}

const QString kDefaultHomePage = startPageUrl();
const QString kDefaultSearchPage = QStringLiteral("https://duckduckgo.com/");

// Whether the document's site is one of `sites` (null: any site). The same
// key as siteKey() on the program's side; location.port is empty on the
// scheme's default port.
#define QUILLCAST_SITE_ALLOWED_JS                                                                  \
    "function siteAllowed(sites) {"                                                                \
    "  if (sites === null) return true;"                                                           \
    "  var h = String(location.hostname).toLowerCase();"                                           \
    "  if (h.indexOf('www.') === 0) h = h.slice(4);"                                               \
    "  if (location.port) h += ':' + location.port;"                                               \
    "  return sites.indexOf(h) >= 0;"                                                              \
    "}\n"

// Runs the steps of one document script; its argument is JSON data.
const char kRunner[] = "(function (b) {\n" QUILLCAST_SITE_ALLOWED_JS R"JS(
  if (!siteAllowed(b.sites)) return null;
  var done = [];
  // Filling leaves the page standing where it stood.
  var sx = window.scrollX, sy = window.scrollY;
  for (var i = 0; i < b.steps.length; ++i) {
    var s = b.steps[i];
    try {
      var el = document.getElementsByName(s.n)[0] || document.getElementById(s.n);
      if (!el) { done.push(false); continue; }
      if (s.k === 'click') {
        el.click();
      } else if (s.k === 'choose') {
        // The author's own choice on this page stands (see the page's
        // document-creation script, which notes it).
        var chosen = window.__quillcastChosen;
        var option = el.tagName === 'SELECT' ? el.options[s.i] : null;
        if (!option || String(option.value) !== String(s.v) || (chosen && chosen.has(el))) {
          done.push(false);
          continue;
        }
        if (el.selectedIndex !== s.i) {
          el.selectedIndex = s.i;
          el.dispatchEvent(new Event('input', { bubbles: true }));
          el.dispatchEvent(new Event('change', { bubbles: true }));
        }
        if (s.note) {
          var notes = window.__quillcastNotes || (window.__quillcastNotes = new WeakMap());
          var note = notes.get(el);
          if (!note) {
            note = document.createElement('div');
            note.setAttribute('role', 'note');
            note.style.cssText = 'font: 13px sans-serif; color: #4a148c; margin: 4px 0;';
            el.insertAdjacentElement('afterend', note);
            notes.set(el, note);
            el.style.outline = '3px solid #7b1fa2';
            el.style.outlineOffset = '2px';
          }
          note.textContent = String(s.note);
        }
      } else {
        // As typing leaves it: the page's own input and change listeners see it.
        if (el.focus) el.focus({ preventScroll: true });
        el.value = String(s.v);
        el.dispatchEvent(new Event('input', { bubbles: true }));
        el.dispatchEvent(new Event('change', { bubbles: true }));
        if (el.blur) el.blur();
      }
      done.push(true);
    } catch (e) {
      done.push(false);
    }
  }
  if (window.scrollX !== sx || window.scrollY !== sy) window.scrollTo(sx, sy);
  return done;
}))JS";

// Reads the named drop-down lists; its argument is JSON data.
const char kSelectReader[] = "(function (b) {\n" QUILLCAST_SITE_ALLOWED_JS R"JS(
  if (!siteAllowed(b.sites)) return [];
  var chosen = window.__quillcastChosen;
  var out = [];
  for (var i = 0; i < b.names.length; ++i) {
    var el = document.getElementsByName(b.names[i])[0];
    if (!el || el.tagName !== 'SELECT') continue;
    var options = [];
    var count = Math.min(el.options.length, b.max);
    for (var k = 0; k < count; ++k)
      options.push([String(el.options[k].value).slice(0, 1000),
                    String(el.options[k].text).slice(0, 1000)]);
    out.push({ n: b.names[i], o: options, s: el.selectedIndex, c: !!(chosen && chosen.has(el)) });
  }
  return out;
}))JS";

// Reads what a page that answered a form says; its argument is JSON data.
const char kAnswerReader[] = R"JS((function (b) {
  if (!document.body) return null;
  var text = String(document.body.innerText || '').slice(0, b.max);
  var form = null, signup = null;
  for (var i = 0; i < document.forms.length; ++i) {
    var f = document.forms[i];
    var action;
    try { action = new URL(f.getAttribute('action') || '', location.href); } catch (e) { continue; }
    if (action.host !== location.host) continue;
    if (!form && /\/submitarticles\.php$/i.test(action.pathname) &&
        (f.elements.namedItem('f_arttitle') || f.elements.namedItem('f_artbody')))
      form = f;
    if (!signup && /\/signup\.php$/i.test(action.pathname) &&
        (f.elements.namedItem('f_repassword') || f.elements.namedItem('f_emailaddress')))
      signup = f;
  }
  var before = form || signup;
  var items = [];
  var all = document.getElementsByTagName('li');
  for (var k = 0; k < all.length && items.length < 20; ++k) {
    var li = all[k];
    if (li.getElementsByTagName('a').length) continue;
    if (before && !before.contains(li) &&
        !(li.compareDocumentPosition(before) & Node.DOCUMENT_POSITION_FOLLOWING)) continue;
    var t = String(li.innerText || li.textContent || '').trim();
    if (t) items.push(t.slice(0, 1000));
  }
  return { t: text, f: !!form, s: !!signup, i: items };
}))JS";

// A script's source: the function, called with its argument as JSON data.
QString withArgument(const char* function, const QJsonObject& argument)
{
    const QByteArray data = QJsonDocument(QJsonArray{argument}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(function) + QLatin1Char('(') + QString::fromUtf8(data) +
           QStringLiteral("[0])");
}

QJsonValue sitesArgument(const std::optional<QStringList>& allowedSites)
{
    if (!allowedSites)
        return QJsonValue::Null;
    QJsonArray sites;
    for (const QString& site : *allowedSites)
        sites.append(site.toLower());
    return sites;
}

QString stripForScheme(const QString& text)
{
    // Browsers ignore surrounding blanks and controls, and tabs and line
    // breaks anywhere, when they look for an address's scheme.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    }
    qsizetype begin = 0;
    while (begin < s.size() && s.at(begin).unicode() <= 0x20)
        ++begin;
    return s.mid(begin);
}

} // namespace

bool isSiteAddress(const QString& entry)
{
    if (WebEngineBrowser::isRefusedAddress(entry))
        return false;
    const QUrl url = WebEngineBrowser::addressToUrl(entry);
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString documentScriptSource(const DocumentScript& script)
{
    QJsonArray steps;
    for (const DocumentStep& step : script.steps) {
        QJsonObject o;
        o.insert(QStringLiteral("n"), step.name);
        switch (step.kind) {
        case DocumentStep::Kind::SetText:
            o.insert(QStringLiteral("k"), QStringLiteral("text"));
            o.insert(QStringLiteral("v"), step.text);
            break;
        case DocumentStep::Kind::SetNumber:
            o.insert(QStringLiteral("k"), QStringLiteral("number"));
            o.insert(QStringLiteral("v"), step.number);
            break;
        case DocumentStep::Kind::Click:
            o.insert(QStringLiteral("k"), QStringLiteral("click"));
            break;
        case DocumentStep::Kind::ChooseOption:
            o.insert(QStringLiteral("k"), QStringLiteral("choose"));
            o.insert(QStringLiteral("i"), step.number);
            o.insert(QStringLiteral("v"), step.text);
            o.insert(QStringLiteral("note"), step.note);
            break;
        }
        steps.append(o);
    }
    QJsonObject batch;
    batch.insert(QStringLiteral("steps"), steps);
    batch.insert(QStringLiteral("sites"), sitesArgument(script.allowedSites));
    return withArgument(kRunner, batch);
}

WebEngineBrowser::WebEngineBrowser(QWebEngineProfile* profile, QString homePage, QString searchPage,
                                   QWidget* viewParent)
    : m_view(new QWebEngineView(viewParent)),
      m_homePage(homePage.isEmpty() ? kDefaultHomePage : std::move(homePage)),
      m_searchPage(searchPage.isEmpty() ? kDefaultSearchPage : std::move(searchPage))
{
    initResources();
    m_page = new BrowserPage(profile, m_view);
    m_view->setPage(m_page);
    // The start page's texts in the author's language.
    m_page->scripts().insert(startPageScript());
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::onLoadFinished);
    // The page's render window is made with the page's first document.
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::nameRenderWindows);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebEngineBrowser::nameRenderWindows);
    connect(m_page, &BrowserPage::frameComplete, this,
            [this](const QString& url) { emit documentComplete(url, false); });
    connect(m_page, &BrowserPage::topDocumentMade, this, [this] { m_documentMade = true; });
    connect(m_page, &BrowserPage::choiceSent, this, &Browser::choiceSent);
    connect(m_page, &QWebEnginePage::titleChanged, this, &Browser::titleChange);
    m_page->setUrlRequestInterceptor(new PageRequestWatcher(this, m_page));
    connect(m_page, &QWebEnginePage::urlChanged, this, &Browser::historyChanged);
    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    m_documentMade = false;
                    emit loadStarted(info.url().toString());
                    return;
                }
                emit loadEnded();
                emit navigationEnded(info.url().toString(), answerStatus(info),
                                     navigationProblem(info));
            });
    connect(m_page, &QWebEnginePage::loadProgress, this, &Browser::loadProgress);
    // A page asks for a window size: this page, or one it opened.
    const auto requestHostSize = [this](const QRect& g) {
        int cx = g.width();
        int cy = g.height();
        emit clientToHostWindow(cx, cy);
    };
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this, requestHostSize);
    connect(m_page, &BrowserPage::hostSizeRequested, this, requestHostSize);
    // The widget that takes the page's input is made, and made again, by
    // Qt WebEngine as the page's renderer comes and goes: the input is
    // watched where every widget's passes, and kept if it is the view's.
    qApp->installEventFilter(this);
}

bool WebEngineBrowser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // Compared by address alone: `watched` may be any object of the
        // program, Qt Quick's items inside the view among them, and is not
        // looked into.
        if (!m_view)
            break;
        if (watched == m_view.data()) {
            emit authorInput();
            break;
        }
        for (const QWidget* widget : m_view->findChildren<QWidget*>()) {
            if (static_cast<const QObject*>(widget) == watched) {
                emit authorInput();
                break;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

WebEngineBrowser::~WebEngineBrowser()
{
    // The page must go before its profile.
    delete m_view;
}

QWidget* WebEngineBrowser::widget() const
{
    return m_view;
}

bool WebEngineBrowser::isRefusedAddress(const QString& text)
{
    return stripForScheme(text).startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive) ||
           !addressToUrl(text).isValid();
}

QUrl WebEngineBrowser::addressToUrl(const QString& text)
{
    return typedAddress(text);
}

bool WebEngineBrowser::navigate(const QString& address)
{
    if (isRefusedAddress(address))
        return false;
    load(addressToUrl(address));
    return true;
}

void WebEngineBrowser::goBack()
{
    if (canGoBack())
        m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineBrowser::goForward()
{
    if (canGoForward())
        m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngineBrowser::goHome()
{
    load(QUrl(m_homePage));
}

void WebEngineBrowser::goSearch()
{
    load(QUrl(m_searchPage));
}

void WebEngineBrowser::load(const QUrl& url)
{
    // Qt WebEngine 6.4 can drop a navigation that starts while a page from
    // the program's own resources is loading, and show that page instead.
    // Such a request waits until that load has finished.
    if (m_loadingResource) {
        m_deferred = url;
        return;
    }
    m_loadingResource = url.scheme() == QLatin1String("qrc");
    m_page->setUrl(url);
}

void WebEngineBrowser::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineBrowser::refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEngineBrowser::forgetEarlierPagesAtNextLoad()
{
    m_forgetEarlierPages = true;
}

bool WebEngineBrowser::canGoBack() const
{
    return m_page->history()->canGoBack();
}

bool WebEngineBrowser::canGoForward() const
{
    return m_page->history()->canGoForward();
}

QString WebEngineBrowser::title() const
{
    return m_page->title();
}

QString WebEngineBrowser::userAgent() const
{
    return m_page->profile()->httpUserAgent();
}

void WebEngineBrowser::run(const DocumentScript& script, std::function<void(QList<bool>)> done)
{
    m_page->runJavaScript(documentScriptSource(script), QWebEngineScript::ApplicationWorld,
                          [done = std::move(done)](const QVariant& result) {
                              if (!done)
                                  return;
                              QList<bool> steps;
                              for (const QVariant& v : result.toList())
                                  steps.append(v.toBool());
                              done(steps);
                          });
}

void WebEngineBrowser::readPlainText(std::function<void(std::optional<QString>)> done)
{
    m_page->toPlainText([done = std::move(done)](const QString& text) { done(text); });
}

void WebEngineBrowser::readSelectFields(const QStringList& names, const QStringList& allowedSites,
                                        std::function<void(QList<SelectField>)> done)
{
    QJsonObject argument;
    argument.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    argument.insert(QStringLiteral("sites"), sitesArgument(allowedSites));
    argument.insert(QStringLiteral("max"), SelectField::kMaxOptions);
    m_page->runJavaScript(
        withArgument(kSelectReader, argument), QWebEngineScript::ApplicationWorld,
        [done = std::move(done)](const QVariant& result) {
            QList<SelectField> fields;
            for (const QVariant& item : result.toList()) {
                const QVariantMap map = item.toMap();
                SelectField field;
                field.name = map.value(QStringLiteral("n")).toString();
                for (const QVariant& option : map.value(QStringLiteral("o")).toList()) {
                    const QVariantList pair = option.toList();
                    field.options.append({pair.value(0).toString(), pair.value(1).toString()});
                }
                field.selected = map.value(QStringLiteral("s")).toInt();
                field.chosenByAuthor = map.value(QStringLiteral("c")).toBool();
                fields.append(field);
            }
            done(fields);
        });
}

void WebEngineBrowser::readAnswerPage(std::function<void(std::optional<AnswerPage>)> done)
{
    QJsonObject argument;
    argument.insert(QStringLiteral("max"), AnswerPage::kMaxText);
    m_page->runJavaScript(withArgument(kAnswerReader, argument), QWebEngineScript::ApplicationWorld,
                          [done = std::move(done)](const QVariant& result) {
                              if (result.typeId() != QMetaType::QVariantMap)
                                  return done(std::nullopt);
                              const QVariantMap map = result.toMap();
                              AnswerPage page;
                              page.text = map.value(QStringLiteral("t")).toString();
                              page.articleForm = map.value(QStringLiteral("f")).toBool();
                              page.signupForm = map.value(QStringLiteral("s")).toBool();
                              page.listItems = map.value(QStringLiteral("i")).toStringList();
                              done(page);
                          });
}

void WebEngineBrowser::nameRenderWindows()
{
    // Qt WebEngine draws a page through a Qt Quick window that is never
    // shown and that Qt titles "Offscreen". Screen readers list every
    // top-level window by its title, so it is named for what it holds. The
    // program has no Qt Quick window of its own: each is a page's.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->inherits("QQuickWindow") && !window->isVisible())
            window->setTitle(tr("Web page"));
    }
}

void WebEngineBrowser::onLoadFinished(bool ok)
{
    if (m_loadingResource) {
        m_loadingResource = false;
        if (m_deferred.isValid())
            QMetaObject::invokeMethod(
                this, [this] { load(std::exchange(m_deferred, QUrl())); }, Qt::QueuedConnection);
    }
    // The history keeps the page now shown and drops those before it.
    if (std::exchange(m_forgetEarlierPages, false))
        m_page->history()->clear();
    emit historyChanged();
    const QString url = m_page->url().toString();
    // A load that ended without a new document (a post answered with no
    // content, a download, a stop before the answer) leaves the completed
    // page as it was: completing it again would fill it again, and a page
    // that sends its form on every change would then send it for ever.
    if (!ok && !m_documentMade && url == m_completedUrl)
        return;
    m_completedUrl = url;
    emit documentComplete(url, true);
}

} // namespace quillcast
