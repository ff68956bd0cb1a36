// The built-in start page in the author's language: the texts shown are the
// catalogue's, the buttons' names in bold, and a translation's markup shows
// as written instead of becoming part of the page.
#include "E2eApp.h"

#include "platform/Translations.h"
#include "translations/PseudoText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>
#include <functional>
#include <initializer_list>
#include <utility>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

// Each text of the page as the English source gives it: the element's id,
// the sentence and the names of the buttons in it.
struct PageText
{
    // Must equal the element's id in the page, since the script in the test looks elements up by
    // it and reports null for an id it does not find.
    QString id;
    // Also the source text that a row's translation is applied to, so new wording on the page has
    // to be repeated here to the letter.
    QString sentence;
    // In placeholder order: the first name fills %1, the second %2. Empty when the sentence names
    // no button.
    QStringList names;
};

const QList<PageText>& englishTexts()
{
    static const QList<PageText> texts{
        {"intro", "Submit one article to many article directories, one site at a time.", {}},
        {"step-article",
         "Press %1 and paste your article's title, summary, body, resource box and keywords. "
         "Check that the list of directory sites is not empty; if it is, press %2. Press %3.",
         {"Configure Article", "Refresh List", "Save & Close"}},
        {"step-account",
         "Press %1 and enter the details you register with. Press %2.",
         {"Configure Account", "Save & Close"}},
        {"step-next",
         "Press %1. Log in, or sign up if you have no account there, and open the site's "
         "article submission page: Quillcast fills in your article.",
         {"Next Site"}},
        {"step-submit",
         "Choose the category and pen name, review the page and press the site's own Submit "
         "button. Then press %1.",
         {"Next Site"}},
    };
    return texts;
}

// Puts `names` into the sentence's %1, %2...
QString filled(QString sentence, const QStringList& names)
{
    // "%%1" is a pattern for the placeholder itself: with i = 0, arg(1) turns it into "%1", with i
    // = 1 into "%2". Each round works on the result of the round before, so a name that contained
    // "%2" would be filled in turn. A plain "%1" would also match the start of "%10", which does
    // not arise with at most three names.
    for (qsizetype i = 0; i < names.size(); ++i)
        sentence.replace(QStringLiteral("%%1").arg(i + 1), names.at(i));
    return sentence;
}

// A catalogue whose every start-page text carries markup.
class MarkupTranslator : public QTranslator
{
public:
    static QString markup(const QString& source)
    {
        // If the page took this as HTML, the image and the script would each set the title to
        // "run", the closing tags would break out of the list item and start a new one, and
        // "&amp;" would shrink to "&" in the text. Each of these trips a check in the test. The
        // source stays whole in the middle, so its %1 can still be filled.
        return QStringLiteral("<img src=\"x\" onerror=\"document.title='run'\"><i>") + source +
               QStringLiteral("</i></li><li id=\"injected\">&amp;<script>document.title='run'"
                              "</script>");
    }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // fall through to the next translator or to the source text.
        if (QLatin1String(context) != QLatin1String("quillcast::StartPage"))
            return {};
        return markup(QString::fromUtf8(source));
    }
    // No file is loaded, so the base class would call itself empty, and installTranslator() sends
    // no LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }
};

void removeTranslators()
{
    // findChildren() returns a list of its own, so deleting while walking it is fine. It finds
    // only translators below qApp in the object tree, which is why the test gives its own
    // translator that parent.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        delete translator; // uninstalls it
}

} // namespace

class TestStartPageE2e : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, failed ones included, so one row's catalogue cannot
    // leak into the next. The row's E2eApp is a local of the test function and is gone by then.
    void cleanup() { removeTranslators(); }

    // The built-in start page has an address of the program's resources:
    // the address box shows none for it, whether it is reached at start-up,
    // by Home or by Back, and the address of every other page.
    void theStartPageShowsNoAddress()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        MainWindow& main = t.start();
        // Start-up reads the update marker, then goes home.
        QVERIFY(t.waitForCompletion(t.sim.makerHost() + "/nextver.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        QVERIFY(t.settleLoads());
        QCOMPARE(main.addressEdit->text(), QString());
        const QString site = t.sim.siteUrl(1);
        for (const auto& [via, goHome] :
             std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"Home", [&] { main.homeButton->click(); }},
                 {"Back", [&] { main.backButton->click(); }}}) {
            t.browser->navigate(site);
            QVERIFY(t.waitForCompletion(site));
            QTRY_COMPARE(main.addressEdit->text(), site);
            t.completed.clear();
            goHome();
            QVERIFY2(t.waitForCompletion(kHome), via);
            QVERIFY(t.settleLoads());
            QVERIFY2(main.addressEdit->text().isEmpty(), qPrintable(main.addressEdit->text()));
        }
    }

    void startPageShowsTheCatalogueTexts_data()
    {
        // Empty installs nothing, "markup" selects MarkupTranslator, and any other value is passed
        // to installTranslations() as a locale name.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("lang"); // the page's language
        QTest::newRow("English, no catalogue") << QString() << QStringLiteral("en");
        QTest::newRow("pseudo-locale") << QStringLiteral("en_XA") << QStringLiteral("en-XA");
        QTest::newRow("markup in the catalogue")
            << QStringLiteral("markup") << QStringLiteral("en");
    }
    void startPageShowsTheCatalogueTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, lang);
        // Maps a source text to what the page must show for it in this row; the default is the
        // English text unchanged.
        std::function<QString(const QString&)> shown = [](const QString& text) { return text; };
        if (catalogue == u"markup") {
            auto* translator = new MarkupTranslator;
            translator->setParent(qApp);
            QCoreApplication::installTranslator(translator);
            shown = &MarkupTranslator::markup;
        } else if (!catalogue.isEmpty()) {
            QVERIFY(!installTranslations({catalogue}).isEmpty());
            shown = &pseudoText;
        }

        // Made after the translator is installed, so no text the application looks up can miss the
        // catalogue.
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        t.start();
        QVERIFY(t.waitForCompletion(kHome));

        // Each element's text and the names in bold within it.
        const QString seen = t.evaluate(QStringLiteral(R"JS((function () {
              var out = {};
              ['intro', 'step-article', 'step-account', 'step-next', 'step-submit']
                .forEach(function (id) {
                  var el = document.getElementById(id);
                  out[id] = el ? { text: el.textContent,
                                   names: Array.prototype.map.call(
                                     el.querySelectorAll('b'),
                                     function (b) { return b.textContent; }) } : null;
                });
              out.elements = document.querySelectorAll('img, i, script, #injected').length;
              out.items = document.querySelectorAll('li').length;
              out.title = document.title;
              out.lang = document.documentElement.lang;
              return JSON.stringify(out);
            })())JS"))
                                 .toString();
        // The script returns its findings as one JSON string. If that fails to parse, the object
        // is empty and the next check prints the raw string.
        const QJsonObject page = QJsonDocument::fromJson(seen.toUtf8()).object();
        QVERIFY2(!page.isEmpty(), qPrintable(seen));

        for (const PageText& text : englishTexts()) {
            QStringList names;
            // Names are translated one by one and then put into the translated sentence. In the
            // English row, step-submit must end in "Then press Next Site." with "Next Site" as its
            // one bold name.
            for (const QString& name : text.names)
                names << shown(name);
            // An element the page lacks arrives as null and becomes an empty object here, so the
            // comparison of its text fails.
            const QJsonObject element = page.value(text.id).toObject();
            QCOMPARE(element.value("text").toString(), filled(shown(text.sentence), names));
            QStringList bold;
            for (const QJsonValue& name : element.value("names").toArray())
                bold << name.toString();
            // The bold names come in document order and the expected ones in %1, %2 order, so this
            // holds only while a translation keeps its placeholders in sequence.
            QCOMPARE(bold, names);
        }
        // Markup in a translation is text: no element of it was made, and
        // no script of it ran.
        QCOMPARE(page.value("elements").toInt(), 0);
        // The "</li><li>" in the markup would raise this count if it were parsed.
        QCOMPARE(page.value("items").toInt(), 4);
        QCOMPARE(page.value("title").toString(), QStringLiteral("Quillcast"));
        QCOMPARE(page.value("lang").toString(), lang);
    }
};

QTEST_MAIN(TestStartPageE2e)
#include "test_startpage_e2e.moc"
