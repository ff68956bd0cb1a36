#include "browser/StartPage.h"

#include "platform/Translations.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace quillcast {

namespace {

struct PageText
{
    const char* id;
    const char* text;
    QList<const char*> names;
};

// The buttons the page names; a sentence's %N is its Nth name.
const char* const kConfigureArticle =
    QT_TRANSLATE_NOOP("quillcast::StartPage", "Configure Article");
const char* const kRefreshList = QT_TRANSLATE_NOOP("quillcast::StartPage", "Refresh List");
const char* const kSaveAndClose = QT_TRANSLATE_NOOP("quillcast::StartPage", "Save & Close");
const char* const kConfigureAccount =
    QT_TRANSLATE_NOOP("quillcast::StartPage", "Configure Account");
const char* const kNextSite = QT_TRANSLATE_NOOP("quillcast::StartPage", "Next Site");

const QList<PageText>& pageTexts()
{
    static const QList<PageText> texts{
        {"intro",
         QT_TRANSLATE_NOOP("quillcast::StartPage",
                           "Submit one article to many article directories, one site at a time."),
         {}},
        //: %1, %2 and %3 are the names of buttons: Configure Article, Refresh List,
        //: Save & Close.
        {"step-article",
         QT_TRANSLATE_NOOP(
             "quillcast::StartPage",
             "Press %1 and paste your article's title, summary, body, resource box and "
             "keywords. Check that the list of directory sites is not empty; if it "
             "is, press %2. Press %3."),
         {kConfigureArticle, kRefreshList, kSaveAndClose}},
        //: %1 and %2 are the names of buttons: Configure Account, Save & Close.
        {"step-account",
         QT_TRANSLATE_NOOP("quillcast::StartPage",
                           "Press %1 and enter the details you register with. Press %2."),
         {kConfigureAccount, kSaveAndClose}},
        //: %1 is the name of the button Next Site.
        {"step-next",
         QT_TRANSLATE_NOOP(
             "quillcast::StartPage",
             "Press %1. Log in, or sign up if you have no account there, and open the "
             "site's article submission page: Quillcast fills in your article."),
         {kNextSite}},
        //: %1 is the name of the button Next Site.
        {"step-submit",
         QT_TRANSLATE_NOOP("quillcast::StartPage",
                           "Choose the category and pen name, review the page and press the site's "
                           "own Submit button. Then press %1."),
         {kNextSite}},
    };
    return texts;
}

QString translated(const char* text)
{
    return QCoreApplication::translate("quillcast::StartPage", text);
}

// Puts each text into its element as text nodes, the names in <b>
// elements, so that markup in a translation shows as written.
const char kFiller[] = R"JS((function (t) {
  if (window !== window.top || location.href !== t.url) return;
  // Screen readers speak the page in its texts' language.
  document.documentElement.lang = String(t.lang);
  var texts = t.texts;
  Object.keys(texts).forEach(function (id) {
    var el = document.getElementById(id);
    if (!el) return;
    var names = texts[id].names;
    var parts = String(texts[id].text).split(/%([1-9])/);
    el.textContent = '';
    for (var i = 0; i < parts.length; ++i) {
      if (i % 2 === 0) {
        if (parts[i]) el.appendChild(document.createTextNode(parts[i]));
      } else {
        var b = document.createElement('b');
        b.textContent = String(names[Number(parts[i]) - 1] || '');
        el.appendChild(b);
      }
    }
  });
}))JS";

} // namespace

QString startPageUrl()
{
    return QStringLiteral("qrc:/quillcast/start.html");
}

QJsonObject startPageTexts()
{
    QJsonObject texts;
    for (const PageText& page : pageTexts()) {
        QJsonArray names;
        for (const char* name : page.names)
            names.append(translated(name));
        texts.insert(QString::fromLatin1(page.id),
                     QJsonObject{{QStringLiteral("text"), translated(page.text)},
                                 {QStringLiteral("names"), names}});
    }
    return texts;
}

QWebEngineScript startPageScript()
{
    const QJsonObject data{{QStringLiteral("url"), startPageUrl()},
                           {QStringLiteral("lang"), shownLanguage()},
                           {QStringLiteral("texts"), startPageTexts()}};
    QWebEngineScript script;
    script.setName(QStringLiteral("quillcast-start-page"));
    // Once the page's elements are there and before it is shown complete.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(
        QString::fromLatin1(kFiller) + QLatin1Char('(') +
        QString::fromUtf8(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact)) +
        QStringLiteral("[0]);"));
    return script;
}

} // namespace quillcast
