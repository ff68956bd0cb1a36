#include "support/TestApp.h"

#include "automation/PageDispatcher.h"

#include <QLocale>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QStringList kArticleFields{"f_arttitle", "f_artsummary", "f_artbody", "f_artres", "f_artkey"};
const QStringList kLoginFields{"f_username", "f_password", "B7"};
const QStringList kSignupFields{
    "f_emailaddress", "f_reemailaddress", "f_password", "f_repassword", "f_fname",
    "f_lname",        "f_address1",       "f_address2", "f_city",       "f_state",
    "f_country_id",   "f_phone",          "f_fax",      "f_terms",      "sumbit"};
const QStringList kPenNameFields{"f_penname", "submit"};

// Which page steps a script touched, by the first element it names.
QStringList stepsRun(const FakeBrowser& browser)
{
    // One entry is added per script, in running order, so a step that ran twice is listed twice. A
    // script with an unfamiliar first element is listed under that element's name, which makes the
    // comparison fail with a useful hint.
    QStringList kinds;
    for (const DocumentScript& script : browser.scripts) {
        // value(0) gives a default step if the script has none, where indexing an empty list would
        // be out of range.
        const QString first = script.steps.value(0).name;
        if (first == "f_arttitle")
            kinds << "article";
        else if (first == "f_username")
            kinds << "login";
        else if (first == "f_emailaddress")
            kinds << "signup";
        else if (first == "f_penname")
            kinds << "penname";
        else
            kinds << first;
    }
    return kinds;
}

} // namespace

class TestDispatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Replaces any program made earlier, so a test can call it again to start over with another
    // list, as the label test does after init().
    void startWithSites(const QStringList& sites)
    {
        t = std::make_unique<TestApp>();
        t->start();
        t->articleEditor().siteList->addEntries(sites);
        // What start() made the browser do is dropped here, so that later counts, such as that of
        // "home" requests, begin at zero.
        t->browser->navigations.clear();
        t->browser->requests.clear();
        // The document holds the fields of all four page kinds. A missing field therefore cannot
        // hide a step that ran by mistake; the URL alone decides.
        t->browser->setDocument("site.test",
                                kArticleFields + kLoginFields + kSignupFields + kPenNameFields);
    }

private slots:
    void init() { startWithSites({"http://site.test/"}); }

    void urlTestsRunInOrder_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("front page") << "http://site.test/" << QStringList{};
        QTest::newRow("article page")
            << "http://site.test/submitarticles.php" << QStringList{"article"};
        // Letter case is ignored for the site pages, in contrast to the feed and marker addresses
        // further down.
        QTest::newRow("article page, capitals")
            << "http://site.test/SubmitArticles.php" << QStringList{"article"};
        QTest::newRow("login") << "http://site.test/login.php" << QStringList{"login"};
        QTest::newRow("login to submit")
            << "http://site.test/login2submitart.php?x=1" << QStringList{"login"};
        QTest::newRow("sign-up") << "http://site.test/signup.php" << QStringList{"signup"};
        QTest::newRow("pen name") << "http://site.test/penname.php" << QStringList{"penname"};
        QTest::newRow("index") << "http://site.test/index.php" << QStringList{};
        // The index test runs no script, so it leaves no entry here; its effect is to clear the
        // pen name state, which a later test checks.
        QTest::newRow("login and index")
            << "http://site.test/login.php?next=/index.php" << QStringList{"login"};
        // The page names are looked for in the whole URL, query included, so both tests match and
        // both steps run, the article first.
        QTest::newRow("article and login, in order")
            << "http://site.test/submitarticles.php?r=/login.php"
            << QStringList{"article", "login"};
        QTest::newRow("sign-up then pen name")
            << "http://site.test/signup.php?then=/penname.php" << QStringList{"signup", "penname"};
    }
    void urlTestsRunInOrder()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, steps);
        t->browser->complete(url);
        QCOMPARE(stepsRun(*t->browser), steps);
        // The address box follows the completed URL even when no step matched, as with the front
        // page.
        QCOMPARE(t->mainWindow().addressEdit->text(), url);
    }

    void labelShowsThePositionOnEveryCompletion()
    {
        startWithSites({"http://a.test/", "http://b.test/", "http://c.test/"});
        t->browser->complete("http://x.test/");
        // The label shows the selected index plus one, and 0 while nothing is selected: index 2
        // reads "3". It does not depend on the completed URL, which here belongs to no listed
        // site.
        QCOMPARE(t->mainWindow().currentLabel->text(), QStringLiteral("0"));
        t->articleEditor().siteList->setSelectedIndex(2);
        t->browser->complete("http://c.test/");
        QCOMPARE(t->mainWindow().currentLabel->text(), QStringLiteral("3"));
    }

    void articleFieldsGetTheArticle()
    {
        ArticleEditor& f = t->articleEditor();
        // Quotes, a backslash, a closing script tag and Cyrillic letters are the characters that
        // would break a value pasted unescaped into a script. They must arrive exactly as typed.
        f.titleEdit->setText(QString::fromUtf8("Quotes \" ' \\ </script> Привет"));
        f.summaryEdit->setText("line one\r\nline two");
        // The body keeps its empty line and its final line end; nothing is trimmed on the way to
        // the page.
        f.bodyEdit->setText("body\r\n\r\nend\r\n");
        f.resourceEdit->setText("About the author");
        f.keywordsEdit->setText("a, b");
        t->browser->complete("http://site.test/submitarticles.php");
        const auto& e = t->browser->elements;
        QCOMPARE(e["f_arttitle"].value, QString::fromUtf8("Quotes \" ' \\ </script> Привет"));
        QCOMPARE(e["f_artsummary"].value, QStringLiteral("line one\r\nline two"));
        QCOMPARE(e["f_artbody"].value, QStringLiteral("body\r\n\r\nend\r\n"));
        // The credit follows the author's own text after an empty line, that is after two CR LF
        // pairs.
        QCOMPARE(e["f_artres"].value,
                 QStringLiteral("About the author\r\n\r\nSubmitted with <a "
                                "href=\"http://maker.test/software.html\">Quillcast</a>."));
        QCOMPARE(e["f_artkey"].value, QStringLiteral("a, b"));
        // Nothing is pressed on the article page.
        for (const auto& element : e)
            QCOMPARE(element.clicks, 0);
        // A second completion writes the same values; the credit appears once.
        t->browser->complete("http://site.test/submitarticles.php");
        // Here e refers to the live elements, not to a copy, so it shows the second fill. The
        // credit is joined to the text of the editor's box; joined to what the page field already
        // held, it would now be there twice.
        QCOMPARE(e["f_artres"].value.count("Submitted with"), 1);
    }

    void emptyResourceBoxStillGetsTheCredit()
    {
        // The separator is not dropped for an empty box, so the value begins with the two CR LF
        // pairs.
        t->browser->complete("http://site.test/submitarticles.php");
        QCOMPARE(t->browser->elements["f_artres"].value,
                 QStringLiteral("\r\n\r\nSubmitted with <a "
                                "href=\"http://maker.test/software.html\">Quillcast</a>."));
    }

    void pageWithoutSummaryGetsTheOtherFields()
    {
        // In the field order the title comes before the summary and the keywords after it.
        // Checking both shows that a missing element does not stop the steps behind it.
        t->browser->elements.remove("f_artsummary");
        t->articleEditor().titleEdit->setText("T");
        t->articleEditor().keywordsEdit->setText("K");
        t->browser->complete("http://site.test/submitarticles.php");
        QCOMPARE(t->browser->elements["f_arttitle"].value, QStringLiteral("T"));
        QCOMPARE(t->browser->elements["f_artkey"].value, QStringLiteral("K"));
        QVERIFY(t->browser->elements["f_artres"].value.contains("Submitted with"));
    }

    void framesFillTheTopLevelDocumentEachTime()
    {
        // Each frame completes with its own URL; the fields are looked up in
        // the top-level document, whichever frame completed.
        t->articleEditor().titleEdit->setText("Framed");
        t->browser->complete("http://site.test/menu.php");
        t->browser->complete("http://site.test/submitarticles.php");
        // The page name is found below another folder too. The article step also has no memory of
        // the last page, so it fills again, whereas a repeated sign-up is skipped.
        t->browser->complete("http://site.test/framed/submitarticles.php");
        QCOMPARE(stepsRun(*t->browser), (QStringList{"article", "article"}));
        QCOMPARE(t->browser->elements["f_arttitle"].value, QStringLiteral("Framed"));
        QCOMPARE(t->mainWindow().addressEdit->text(),
                 QStringLiteral("http://site.test/framed/submitarticles.php"));
    }

    void feedAndMarkerAreRecognisedOnlyExactly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("feedCalls");
        QTest::addColumn<int>("markerReads");
        QTest::newRow("feed") << "http://maker.test/directory/rss.php?c=473" << 1 << 0;
        // These two addresses are matched with letter case and host, so neither a capital nor
        // another host will do.
        QTest::newRow("feed with a capital")
            << "http://maker.test/directory/RSS.php?c=473" << 0 << 0;
        QTest::newRow("feed on another host")
            << "http://other.test/directory/rss.php?c=473" << 0 << 0;
        QTest::newRow("marker") << "http://maker.test/nextver.txt" << 0 << 1;
        QTest::newRow("marker with a capital") << "http://maker.test/NextVer.txt" << 0 << 0;
    }
    void feedAndMarkerAreRecognisedOnlyExactly()
    {
        QFETCH(QString, url);
        QFETCH(int, feedCalls);
        QFETCH(int, markerReads);
        t->browser->plainText = QStringLiteral("122");
        // The request has to come first, because a completion without it counts as some page's
        // doing. It succeeds for the rows with a changed address too, so their zero counts come
        // from the address match and not from a refused request.
        QVERIFY(t->mainWindow().dispatcher().openOwnPage(url));
        t->browser->complete(url);
        QCOMPARE(int(t->feeds.fetched.size()), feedCalls);
        // The marker step reads the document and then sends the browser home.
        QCOMPARE(int(t->browser->requests.count("home")), feedCalls + markerReads);
    }

    void feedAndMarkerInAFrameAreLeftAlone_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("feed") << "http://maker.test/directory/rss.php?c=473";
        QTest::newRow("marker") << "http://maker.test/nextver.txt";
    }
    void feedAndMarkerInAFrameAreLeftAlone()
    {
        // Any page can frame these addresses; only the program's own
        // top-level navigation to them counts.
        QFETCH(QString, url);
        t->browser->plainText = QStringLiteral("122");
        // The second argument marks the completion as a frame's. Three in a row must leave no
        // fetch, no request, no message and the one site in the list.
        for (int i = 0; i < 3; ++i)
            t->browser->complete(url, false);
        QVERIFY(t->feeds.fetched.isEmpty());
        QVERIFY(t->browser->requests.isEmpty());
        QCOMPARE(t->articleEditor().siteList->count(), 1);
        QVERIFY(t->toolkit.shown.isEmpty());
    }

    // A page can send the browser to these addresses by a link, a script,
    // a redirect or a new window; only the program's own request counts,
    // and only once: the first top-level document after it answers it.
    void feedAndMarkerCountOnlyAsTheProgramsOwnRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("before"); // top-level documents before it
        QTest::addColumn<bool>("ownRequest");    // the program asked for it first
        QTest::addColumn<int>("completions");    // how often it completes
        QTest::addColumn<int>("handled");        // how often it is acted on
        const QString feed = "http://maker.test/directory/rss.php?c=473";
        const QString marker = "http://maker.test/nextver.txt";
        const QStringList none;
        // The program's own start page does not use up a pending request, while a document of any
        // site does; the last two rows of the loop set one against the other.
        const QStringList home{"qrc:/quillcast/start.html"};
        const QStringList page{"http://site.test/"};
        for (const QString& url : {feed, marker}) {
            const char* name = url == feed ? "feed" : "marker";
            // Three completions with no request of the program's own are ignored three times.
            QTest::addRow("%s, by a page", name) << url << page << false << 3 << 0;
            QTest::addRow("%s, own request", name) << url << none << true << 1 << 1;
            // The first completion answers the request and spends it, so the other two count as a
            // page's doing: three completions, one handled.
            QTest::addRow("%s, own request, then by a page", name) << url << none << true << 3 << 1;
            QTest::addRow("%s, own request after the home page", name)
                << url << home << true << 1 << 1;
            // The site's document was the first to arrive after the request and used it up. Both
            // later completions are then ignored.
            QTest::addRow("%s, own request left for another page", name)
                << url << page << true << 2 << 0;
        }
    }
    void feedAndMarkerCountOnlyAsTheProgramsOwnRequest()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, before);
        QFETCH(bool, ownRequest);
        QFETCH(int, completions);
        QFETCH(int, handled);
        // The marker step takes this text as the newer version, which is what makes it offer the
        // update.
        t->browser->plainText = QStringLiteral("999");
        // One No for each of the up to three completions, enough even if every one of them asked.
        t->toolkit.answers = {Toolkit::Answer::No, Toolkit::Answer::No, Toolkit::Answer::No};
        // The request comes before the other documents, since the rows are about what those do to
        // a request still waiting.
        if (ownRequest)
            QVERIFY(t->mainWindow().dispatcher().openOwnPage(url));
        for (const QString& other : before)
            t->browser->complete(other);
        for (int i = 0; i < completions; ++i)
            t->browser->complete(url);
        const bool feed = url.contains("rss.php");
        QCOMPARE(int(t->feeds.fetched.size()), feed ? handled : 0);
        // The feed that fails to load says so; the newer marker offers the
        // update.
        QCOMPARE(int(t->toolkit.shown.size()), handled);
        QCOMPARE(int(t->browser->requests.count("home")), handled);
        // The failed feed must leave the site list as it was, with the one entry from init().
        QCOMPARE(t->articleEditor().siteList->count(), 1);
    }

    void penNameGoesToListedSitesOnly_data()
    {
        QTest::addColumn<QString>("documentHost");
        QTest::addColumn<QString>("url");
        QTest::newRow("unlisted host") << "other.test"
                                       << "http://other.test/penname.php";
        QTest::newRow("listed host, another port") << "site.test:8080"
                                                   << "http://site.test:8080/penname.php";
    }
    void penNameGoesToListedSitesOnly()
    {
        QFETCH(QString, documentHost);
        QFETCH(QString, url);
        t->registrationWindow().penNameEdit->setText("Pen");
        t->browser->setDocument(documentHost, kPenNameFields);
        t->browser->complete(url);
        QCOMPARE(t->browser->elements["submit"].clicks, 0);
        QCOMPARE(t->browser->elements["f_penname"].value, QString());
        // A refusal must not be remembered as a submission; otherwise the listed site's page that
        // follows would be passed over.
        QVERIFY(!t->mainWindow().dispatcher().penNameSubmitted());
        // The listed site still gets its pen name afterwards.
        t->browser->setDocument("site.test", kPenNameFields);
        t->browser->complete("http://site.test/penname.php");
        QCOMPARE(t->browser->elements["submit"].clicks, 1);
    }

    void signupTwiceInARowEndsTheHandlerEarly()
    {
        const QString url = "http://site.test/signup.php";
        t->browser->complete(url);
        QCOMPARE(stepsRun(*t->browser), QStringList{"signup"});
        QCOMPARE(t->app->mainWindow().dispatcher().lastHandledURL(), url);
        // The earlier script is dropped, so the list below holds what the next two completions
        // ran.
        t->browser->scripts.clear();
        t->articleEditor().siteList->setSelectedIndex(0);
        // The whole URL is compared, fragment included. The added "#again" makes it a new address,
        // which runs once; the second time it equals the remembered one, so a single "signup" is
        // left.
        t->browser->complete(url + "#again"); // another URL: handled
        t->browser->complete(url + "#again"); // the same again: nothing
        QCOMPARE(stepsRun(*t->browser), QStringList{"signup"});
        QCOMPARE(t->mainWindow().currentLabel->text(), QStringLiteral("1"));
        QCOMPARE(t->mainWindow().addressEdit->text(), url + "#again");
    }

    void signupEarlyEndSkipsLaterTests()
    {
        const QString url = "http://site.test/signup.php?next=/penname.php";
        t->browser->complete(url);
        QCOMPARE(stepsRun(*t->browser), (QStringList{"signup", "penname"}));
        // The repeated sign-up URL ends the handler before the pen name test is reached, so
        // neither step adds a script.
        t->browser->complete(url);
        QCOMPARE(stepsRun(*t->browser), (QStringList{"signup", "penname"}));
    }

    void penNameIsSubmittedOnceUntilCleared_data()
    {
        QTest::addColumn<QString>("clearingUrl");
        QTest::addColumn<bool>("clears");
        QTest::newRow("article page") << "http://site.test/submitarticles.php" << true;
        QTest::newRow("login page") << "http://site.test/login.php" << true;
        QTest::newRow("sign-up page") << "http://site.test/signup.php" << true;
        QTest::newRow("index page") << "http://site.test/index.php" << true;
        // The address alone clears the state: the feed is not requested through openOwnPage()
        // here, so it would not be acted on as a feed.
        QTest::newRow("feed") << "http://maker.test/directory/rss.php?c=473" << true;
        QTest::newRow("front page") << "http://site.test/" << false;
        // The marker and the front page leave the state alone, so the pen name stays sent.
        QTest::newRow("marker") << "http://maker.test/nextver.txt" << false;
    }
    void penNameIsSubmittedOnceUntilCleared()
    {
        QFETCH(QString, clearingUrl);
        QFETCH(bool, clears);
        t->registrationWindow().penNameEdit->setText("Pen");
        t->browser->complete("http://site.test/penname.php");
        QVERIFY(t->mainWindow().dispatcher().penNameSubmitted());
        t->browser->complete("http://site.test/penname.php");
        // Two completions, one click: the second finds the pen name already sent.
        QCOMPARE(t->browser->elements["submit"].clicks, 1);
        QCOMPARE(t->browser->elements["f_penname"].value, QStringLiteral("Pen"));
        t->browser->complete(clearingUrl);
        QCOMPARE(t->mainWindow().dispatcher().penNameSubmitted(), !clears);
        t->browser->complete("http://site.test/penname.php");
        // A clearing page lets the third completion press again, 1 + 1 = 2; after any other page
        // the count stays at 1.
        QCOMPARE(t->browser->elements["submit"].clicks, clears ? 2 : 1);
    }

    // What the site answers to the pen name sent to it decides whether it
    // is sent there again; a name another author holds is told once.
    void penNameAnswersAreHeard_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("sentAgain"); // after the state was cleared
        QTest::newRow("taken by another author")
            << "Pen Name\nThis  Pen Name was already used by another Author\nPen name:" << 1
            << false;
        QTest::newRow("already the author's")
            << "This Pen Name was already used by You" << 0 << false;
        QTest::newRow("added") << "Pen name added" << 0 << true;
    }
    void penNameAnswersAreHeard()
    {
        QFETCH(QString, answer);
        QFETCH(int, messages);
        QFETCH(bool, sentAgain);
        t->registrationWindow().penNameEdit->setText("Jane Roe");
        t->browser->complete("http://site.test/penname.php");
        QCOMPARE(t->browser->elements["submit"].clicks, 1);
        // The site's answer, under the same address.
        t->browser->plainText = answer;
        t->browser->complete("http://site.test/penname.php");
        QCOMPARE(int(t->toolkit.shown.size()), messages);
        if (messages) {
            const QString text = t->toolkit.shown.first().prompt;
            QVERIFY2(text.contains("site.test") && text.contains("Jane Roe"), qPrintable(text));
        }
        // Later visits, the handler's state cleared between them.
        for (int visit = 0; visit < 2; ++visit) {
            t->browser->complete("http://site.test/index.php");
            t->browser->complete("http://site.test/penname.php");
            t->browser->complete("http://site.test/penname.php");
        }
        QCOMPARE(t->browser->elements["submit"].clicks, sentAgain ? 3 : 1);
        QCOMPARE(t->browser->elements["f_penname"].value, QStringLiteral("Jane Roe"));
        QCOMPARE(int(t->toolkit.shown.size()), messages);
        // Another pen name is another question.
        t->registrationWindow().penNameEdit->setText("J. Roe");
        t->browser->complete("http://site.test/index.php");
        t->browser->complete("http://site.test/penname.php");
        QCOMPARE(t->browser->elements["submit"].clicks, sentAgain ? 4 : 2);

        // A new run over the same data folder keeps what the site answered.
        t->start();
        t->articleEditor().siteList->addEntries({"http://site.test/"});
        t->browser->setDocument("site.test", kPenNameFields);
        t->registrationWindow().penNameEdit->setText(" jane  ROE");
        t->browser->complete("http://site.test/penname.php");
        QCOMPARE(t->browser->elements["f_penname"].value, QStringLiteral(" jane  ROE"));
        QCOMPARE(t->browser->elements["submit"].clicks, sentAgain ? 1 : 0);
        // (The new run's start-up says that it found no site list.)
        const auto penNameMessages = std::count_if(
            t->toolkit.shown.cbegin(), t->toolkit.shown.cend(), [](const Toolkit::Message& m) {
                return m.prompt.contains("did not take the pen name");
            });
        QCOMPARE(int(penNameMessages), messages);
    }

    void theArticlePageTakesThePenNameFromItsList_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("documentHost");
        QTest::addColumn<bool>("authorChose");
        QTest::addColumn<int>("selected");
        const QStringList names{"Guest Writer", "  jane   ROE ", "Jane Roe"};
        QTest::newRow("blanks and letter case aside, the first")
            << names << "site.test" << false << 1;
        QTest::newRow("none of the author's")
            << QStringList{"Guest Writer", "Jane Doe"} << "site.test" << false << 0;
        QTest::newRow("the author chose on the page") << names << "site.test" << true << 0;
        QTest::newRow("an unlisted site") << names << "other.test" << false << 0;
    }
    void theArticlePageTakesThePenNameFromItsList()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, documentHost);
        QFETCH(bool, authorChose);
        QFETCH(int, selected);
        t->registrationWindow().penNameEdit->setText("Jane Roe");
        t->browser->setDocument(documentHost, kArticleFields);
        t->browser->setSelect("f_pennameid", options);
        t->browser->selects["f_pennameid"].chosenByAuthor = authorChose;
        t->browser->complete("http://" + documentHost + "/submitarticles.php");
        QCOMPARE(t->browser->selects["f_pennameid"].selected, selected);
        // The article itself goes to every site's article page.
        QCOMPARE(t->browser->elements["f_arttitle"].value, t->articleEditor().titleEdit->text());
    }

    // A page that sends its form when a field changes is sent by every
    // fill: after one post that the author did not press, the article page
    // is not filled again until the author presses something in it.
    void aPageThatSendsItselfIsFilledOnce_data()
    {
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<int>("fills");
        QTest::addColumn<int>("told");
        const QStringList sent{"fill", "post", "fill"};
        QTest::newRow("sent without a press") << sent << 1 << 1;
        QTest::newRow("the loop goes on, told once")
            << QStringList{"fill", "post", "fill", "post", "fill", "post", "fill"} << 1 << 1;
        QTest::newRow("a frame in the answer")
            << QStringList{"fill", "post", "frame", "fill"} << 1 << 1;
        QTest::newRow("the author pressed, then it was sent")
            << QStringList{"fill", "press", "post", "fill"} << 2 << 0;
        QTest::newRow("sent, then the author pressed in it")
            << QStringList{"fill", "post", "press", "fill"} << 2 << 0;
        QTest::newRow("a page of another kind in between")
            << QStringList{"fill", "post", "index", "fill"} << 2 << 0;
        QTest::newRow("a post from another site")
            << QStringList{"fill", "post elsewhere", "fill"} << 2 << 0;
        QTest::newRow("pressed after the loop was stopped")
            << QStringList{"fill", "post", "fill", "press", "fill"} << 2 << 1;
    }
    void aPageThatSendsItselfIsFilledOnce()
    {
        QFETCH(QStringList, moves);
        QFETCH(int, fills);
        QFETCH(int, told);
        const QString page = "http://site.test/submitarticles.php";
        for (const QString& move : moves) {
            if (move == "fill")
                t->browser->complete(page);
            else if (move == "post")
                t->browser->post(page, page);
            else if (move == "post elsewhere")
                t->browser->post(page, "http://other.test/submitarticles.php");
            else if (move == "press")
                t->browser->press();
            else if (move == "frame")
                t->browser->complete("http://ads.test/frame.html", false);
            else if (move == "index")
                t->browser->complete("http://site.test/index.php");
        }
        QCOMPARE(stepsRun(*t->browser).count("article"), fills);
        QCOMPARE(t->toolkit.shown.size(), told);
        if (told)
            QVERIFY(t->toolkit.shown.first().prompt.contains("site.test"));
    }

    // A text too long for a page is not sent at all: the page is left as it
    // is, nothing is recorded as filled, and the author is told once, with
    // the length and the limit.
    void aTextTooLongForAPageIsNotSent_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("sent");
        const qsizetype limit = PageDispatcher::kMaxPageText;
        QTest::newRow("a body at the limit") << "body" << limit << true;
        QTest::newRow("a body over it") << "body" << limit + 1 << false;
        QTest::newRow("a summary over it") << "summary" << limit + 5 << false;
        QTest::newRow("keywords over it") << "keywords" << limit + 1 << false;
    }
    void aTextTooLongForAPageIsNotSent()
    {
        QFETCH(QString, part);
        QFETCH(qsizetype, length);
        QFETCH(bool, sent);
        ArticleEditor& f = t->articleEditor();
        const QString text(length, QLatin1Char('x'));
        if (part == "body")
            f.bodyEdit->setText(text);
        else if (part == "summary")
            f.summaryEdit->setText(text);
        else
            f.keywordsEdit->setText(text);
        QTRY_VERIFY(!f.bodyEdit->isLoading() && !f.summaryEdit->isLoading());
        // What start-up said while the texts were loading is not the page's.
        t->toolkit.shown.clear();
        for (int i = 0; i < 2; ++i)
            t->browser->complete("http://site.test/submitarticles.php");
        QCOMPARE(stepsRun(*t->browser).count("article"), sent ? 2 : 0);
        QStringList told;
        for (const Toolkit::Message& message : std::as_const(t->toolkit.shown))
            told.append(message.prompt.left(200));
        QVERIFY2(told.size() == (sent ? 0 : 1), qPrintable(told.join('|')));
        if (!sent) {
            const QLocale locale;
            QVERIFY2(told.first().contains(locale.toString(length)), qPrintable(told.first()));
            QVERIFY(told.first().contains(locale.toString(PageDispatcher::kMaxPageText)));
            QCOMPARE(t->browser->elements["f_arttitle"].value, QString());
        }
    }

    void penNameEarlyEndSkipsTheIndexTest()
    {
        t->browser->complete("http://site.test/penname.php");
        // Already submitted: the handler ends after the pen name, so the
        // index test in the same URL does not clear the state.
        t->browser->complete("http://site.test/penname.php?back=/index.php");
        // Had the index test run, this would be false, as the index row of the previous test
        // shows.
        QVERIFY(t->mainWindow().dispatcher().penNameSubmitted());
    }
};

QTEST_MAIN(TestDispatch)
#include "test_dispatch.moc"
