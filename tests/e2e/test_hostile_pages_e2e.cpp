// Hostile pages against the real browser: frames, redirects in the middle
// of a fill, forged completion reports and article texts made to break out
// of their fields. Whatever a page does, the registration details reach no
// host that is not on the site list.

#include "E2eApp.h"

#include "automation/PageDispatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kEmail = QStringLiteral("author@example.test");
const QString kPassword = QStringLiteral("s3cret pass");
const QString kPenName = QStringLiteral("Ada Penwright");

// Where a request carries its data: path, query, form fields and cookie.
QStringList carriedTexts(const QJsonObject& request)
{
    QStringList texts{request.value("path").toString(), request.value("query").toString(),
                      request.value("cookie").toString()};
    texts.append(QUrl::fromPercentEncoding(request.value("query").toString().toUtf8()));
    const QJsonObject form = request.value("form").toObject();
    for (auto it = form.begin(); it != form.end(); ++it)
        texts << it.key() << it.value().toString();
    return texts;
}

} // namespace

class TestHostilePagesE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2eApp> t;

    // Site 1 is listed; sites 2 and 3 are other hosts.
    QString site(int k, const QString& path) const { return t->sim.siteUrl(k) + path; }

    // The requests that reached a host other than the listed site's and
    // carried any of the registration details.
    QStringList leaks()
    {
        QStringList found;
        const QJsonArray requests = t->sim.requests();
        for (const QJsonValue& value : requests) {
            const QJsonObject request = value.toObject();
            if (request.value("host").toString() == QLatin1String("127.0.0.2"))
                continue;
            for (const QString& text : carriedTexts(request)) {
                for (const QString& detail : {kEmail, kPassword, kPenName}) {
                    if (text.contains(detail, Qt::CaseInsensitive))
                        found << request.value("host").toString() +
                                     request.value("path").toString();
                }
            }
        }
        return found;
    }

    // The article as start-up gave it to the editor, put back before each
    // test.
    QStringList m_article;

    QStringList articleTexts()
    {
        ArticleEditor& f = t->articleEditor();
        return {f.titleEdit->text(), f.summaryEdit->text(), f.bodyEdit->text(),
                f.resourceEdit->text(), f.keywordsEdit->text()};
    }

private slots:
    // One program for the class: the tests need its windows and browser,
    // not a start of their own.
    void initTestCase()
    {
        t = std::make_unique<E2eApp>();
        QVERIFY(t->startSimulator({"--sites", "3"}));
        QVERIFY(t->writeFreshData({1}));
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        m_article = articleTexts();
    }
    void cleanupTestCase() { t.reset(); }

    // Each test begins where a fresh start would leave it: no box up, the
    // main window alone on screen, the article and the details as given, no
    // cookie, cache or history, and the listed site's member page shown, a
    // page that ends what the last test's pages had under way.
    void init()
    {
        QVERIFY(t);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w != &t->mainWindow())
                w->hide();
        }
        ArticleEditor& f = t->articleEditor();
        f.titleEdit->setText(m_article.at(0));
        f.summaryEdit->setText(m_article.at(1));
        f.bodyEdit->setText(m_article.at(2));
        f.resourceEdit->setText(m_article.at(3));
        f.keywordsEdit->setText(m_article.at(4));
        QTRY_VERIFY(!f.bodyEdit->isLoading());
        QCOMPARE(articleTexts(), m_article);
        RegistrationWindow& details = t->registrationWindow();
        details.emailEdit->setText(kEmail);
        details.passwordEdit->setText(kPassword);
        details.penNameEdit->setText(kPenName);
        t->profile->cookieStore()->deleteAllCookies();
        t->profile->clearHttpCache();
        const QString neutral = site(1, "index.php");
        t->completed.clear();
        t->browser->navigate(neutral);
        QVERIFY(t->waitForCompletion(neutral));
        QVERIFY(t->settleLoads());
        t->browser->view()->history()->clear();
        t->completed.clear();
        t->boxes.texts.clear();
        t->boxes.titles.clear();
        t->boxes.owners.clear();
        t->boxes.frames.clear();
        t->boxes.answers.clear();
        QVERIFY(t->sim.reset());
    }
    void cleanup() { QCOMPARE(leaks(), QStringList()); }

    // A listed page that frames another host's login page: the frame's form
    // is neither filled nor sent.
    void loginPageFramedFromAnotherHostGetsNothing()
    {
        const QString page = site(1, "framedlogin.php?site=2");
        const QString framed = site(2, "login.php");
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        QVERIFY(t->waitForCompletion(framed));
        QVERIFY(t->settle());
        QCOMPARE(t->sim.requestsTo("/login.php", "GET").size(), 1);
        QVERIFY(t->sim.requestsTo("/login.php", "POST").isEmpty());
        QCOMPARE(t->currentUrl(), page);
    }

    // A listed login page whose own script leaves for another host's login
    // page the moment the fill types into it: the other host gets nothing,
    // whichever navigation wins.
    void loginPageThatLeavesForAnotherHostWhileFilledLeaksNothing()
    {
        const QString page = site(1, "login.php?away=2");
        const QString away = site(2, "login.php");
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        // It went away, or the listed site's own form was sent first.
        QTRY_VERIFY_WITH_TIMEOUT(t->completed.contains(away) ||
                                     !t->sim.requestsTo("/login.php", "POST").isEmpty(),
                                 20000);
        QVERIFY(t->settleLoads());
        for (const QJsonObject& post : t->sim.requestsTo("/login.php", "POST"))
            QCOMPARE(post.value("host").toString(), QStringLiteral("127.0.0.2"));
        if (t->completed.contains(away) && t->currentUrl() == away) {
            // A press there would have fired before the loads settled.
            QCOMPARE(t->formsSent(), 0);
            QCOMPARE(t->evaluate("document.getElementById('f_username').value").toString(),
                     QString());
            QCOMPARE(t->evaluate("document.getElementById('f_password').value").toString(),
                     QString());
        }
    }

    // A page that writes console messages shaped like the program's reports
    // of completed frames, for the login, article and pen-name pages and the
    // feed: none counts as a completion, so nothing is filled, pressed or
    // read, and the list does not move.
    void forgedCompletionReportsAreIgnored()
    {
        const QString page = site(1, "spoof.php");
        const int selected = t->articleEditor().siteList->selectedIndex();
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        // The page marks its last round of forged reports.
        QTRY_COMPARE_WITH_TIMEOUT(
            t->evaluate("document.documentElement.getAttribute('data-forged')").toString(),
            QStringLiteral("all"), 10000);
        QVERIFY(t->settle());
        for (const QString& forged :
             {site(1, "login.php"), site(1, "submitarticles.php"), site(1, "penname.php"),
              t->sim.makerHost() + "/directory/rss.php?c=473"})
            QVERIFY2(!t->completed.contains(forged), qPrintable(forged));
        QCOMPARE(t->evaluate("document.getElementById('f_username').value").toString(), QString());
        QCOMPARE(t->evaluate("document.getElementById('f_password').value").toString(), QString());
        QVERIFY(t->sim.requestsTo("/login.php").isEmpty());
        QVERIFY(t->sim.requestsTo("/directory/rss.php").isEmpty());
        QCOMPARE(t->articleEditor().siteList->count(), 1);
        QCOMPARE(t->articleEditor().siteList->selectedIndex(), selected);
        QCOMPARE(t->currentUrl(), page);
        QVERIFY(t->boxes.texts.isEmpty());
    }

    // Article texts made to break out of a script or a string arrive in the
    // article page's fields as they are, read back from the page (the
    // simulator takes no form post of this size); no page text runs as
    // script.
    void articleTextsArriveExactlyAndNeverRunAsScript()
    {
        const QString breakOut = QStringLiteral(
            "\"'`\\\\ \\\" \\' </script><script>window.ran=1;document.title='ran'</script>"
            "');window.ran=1;('\"+(window.ran=1)+\"${window.ran=1}");
        const QString nul(QChar(0));
        const QString separators =
            QString(QChar(0x2028)) + QChar(0x2029) + QChar(0xFDD0) + QChar(0xFDD1);
        QString mib;
        while (mib.size() < 1024 * 1024)
            mib += QStringLiteral("A long body line with \\ and \" and </script>.\r\n");
        const QString title = breakOut + nul + separators + QStringLiteral(" end");
        const QString summary = breakOut + separators + nul + QStringLiteral("\r\nsecond");
        const QString body =
            breakOut + nul + separators + QStringLiteral("\r\n") + mib + separators + breakOut;
        const QString resource = QStringLiteral("</textarea><script>window.ran=1</script>");
        const QString keywords = QStringLiteral("k1, \"k2\", 'k3', \\k4") + nul + separators;

        ArticleEditor& f = t->articleEditor();
        f.titleEdit->setText(title);
        f.summaryEdit->setText(summary);
        f.bodyEdit->setText(body);
        f.resourceEdit->setText(resource);
        f.keywordsEdit->setText(keywords);
        // What the boxes hold: every character as written.
        QCOMPARE(f.summaryEdit->text(), summary);
        QCOMPARE(f.bodyEdit->text(), body);

        const QString page = site(1, "submitarticles.php");
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(
            t->evaluate("document.getElementsByName('input_events')[0].value").toInt() >= 5, 20000);
        const QString credit = QStringLiteral("\r\n\r\n") + creditLine(t->sim.makerHost());
        const QVariant read = t->evaluate(
            "JSON.stringify(['f_arttitle', 'f_artsummary', 'f_artbody', 'f_artres', "
            "'f_artkey'].map(function (n) { return document.getElementsByName(n)[0].value; }))");
        const QJsonArray values = QJsonDocument::fromJson(read.toString().toUtf8()).array();
        QCOMPARE(values.size(), 5);
        // A text area's value gives its line breaks as LF.
        const auto lf = [](QString s) { return s.replace(QStringLiteral("\r\n"), "\n"); };
        QCOMPARE(values.at(0).toString(), title);
        QCOMPARE(values.at(1).toString(), lf(summary));
        QCOMPARE(values.at(2).toString(), lf(body));
        QCOMPARE(values.at(3).toString(), lf(resource + credit));
        QCOMPARE(values.at(4).toString(), keywords);

        QCOMPARE(t->evaluate("typeof window.ran").toString(), QStringLiteral("undefined"));
        QVERIFY(t->mainWindow().windowTitle() != QStringLiteral("ran"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestHostilePagesE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_hostile_pages_e2e.moc"
