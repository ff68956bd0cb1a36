#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

// A fixed time in whole seconds of UTC lets stored times be compared for equality, whatever the
// clock or time zone of the machine.
const QDateTime kNow = QDateTime(QDate(2026, 12, 16), QTime(14, 2, 0), Qt::UTC);

// A recorder over a real journal, listing two sites.
struct Recording
{
    QTemporaryDir dir;
    Journal journal;
    QStringList recorded;
    // What the page shown says, when the recorder reads it.
    std::optional<AnswerPage> answer = AnswerPage{};
    int answersRead = 0;
    // The article the author works on now.
    QString current = QStringLiteral("article");
    // What the recorder told of sign-ups, one line each: "sent SITE",
    // "taken SITE", "refused SITE: REASON", "failed SITE: WHY".
    QStringList signups;
    SubmissionRecorder recorder{journal, context()};

    // This body runs after the members are built, so the recorder is made with a journal that is
    // still closed. It is open before the first event arrives.
    Recording() { journal.open(dir.filePath("journal.sqlite")); }

    SubmissionRecorder::Context context()
    {
        SubmissionRecorder::Context c;
        c.siteKeys = [] { return QStringList{"listed.test", "other.test:8080"}; };
        c.articleKey = [this] { return current; };
        c.now = [] { return kNow; };
        c.recorded = [this](const QString& site) { recorded.append(site); };
        c.readAnswer = [this](std::function<void(std::optional<AnswerPage>)> done) {
            ++answersRead;
            done(answer);
        };
        c.signupSent = [this](const QString& site) { signups.append("sent " + site); };
        c.signupAnswered = [this](const QString& site, bool taken, const QString& reason) {
            signups.append(taken ? "taken " + site : "refused " + site + ": " + reason);
        };
        c.signupFailed = [this](const QString& site, const QString& why) {
            signups.append("failed " + site + ": " + why);
        };
        return c;
    }
    SiteRecord record(const QString& site) { return journal.records("article").value(site); }
};

} // namespace

class TestSubmissionRecorder : public QObject
{
    Q_OBJECT

private slots:
    // The author fills a page, goes on to another article in the editor,
    // then presses the page's Submit: the post sends the first article.
    void anArticlePostBelongsToTheArticleItsPageWasFilledWith_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("submitted");
        QTest::newRow("taken") << 200 << true;
        QTest::newRow("failed") << 500 << false;
    }
    void anArticlePostBelongsToTheArticleItsPageWasFilledWith()
    {
        QFETCH(int, httpStatus);
        QFETCH(bool, submitted);
        Recording r;
        r.recorder.articleFilled("http://listed.test/submitarticles.php");
        r.current = QStringLiteral("the next article");
        r.recorder.formPosted("http://listed.test/submitarticles.php",
                              "http://listed.test/submitarticles.php");
        r.recorder.navigationEnded("http://listed.test/submitarticles.php", httpStatus, {});
        r.recorder.documentComplete("http://listed.test/submitarticles.php", true, "Thanks");
        const SiteRecord first = r.journal.records("article").value("listed.test");
        QCOMPARE(first.submittedAt.isValid(), submitted);
        QCOMPARE(first.failedAt.isValid(), !submitted);
        QVERIFY(!r.journal.hasArticleEvents("the next article"));
        // A page filled with the next article is that article's.
        r.recorder.articleFilled("http://other.test:8080/submitarticles.php");
        QVERIFY(r.journal.records("the next article").value("other.test:8080").filledAt.isValid());
    }

    void anArticlePostAndItsAnswerAreRecorded()
    {
        Recording r;
        r.recorder.formPosted("https://www.listed.test/submitarticles.php",
                              "https://listed.test/submitarticles.php");
        // Nothing yet: the site has not answered.
        QVERIFY(!r.record("listed.test").submittedAt.isValid());
        r.recorder.navigationEnded("https://listed.test/submitarticles.php", 200, {});
        // Nor before its page is complete, which says whether it took it.
        QVERIFY(!r.record("listed.test").submittedAt.isValid());
        // A frame's completion is not the answer; the top-level page is.
        r.recorder.documentComplete("http://listed.test/ad.html", false, "Ad");
        QCOMPARE(r.answersRead, 0);
        r.recorder.documentComplete("https://listed.test/submitarticles.php", true,
                                    "  Thank you  ");
        QCOMPARE(r.answersRead, 1);
        QCOMPARE(r.record("listed.test").submittedAt, kNow);
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        // Later pages of the site are not answers.
        r.recorder.documentComplete("http://listed.test/index.php", true, "Home");
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        QCOMPARE(r.recorded, QStringList({"listed.test", "listed.test"}));
    }

    void theAnswerPageMayCompleteBeforeTheNavigationEnds()
    {
        Recording r;
        r.recorder.formPosted("http://listed.test/submitarticles.php",
                              "http://listed.test/submitarticles.php");
        // The title arrives while the post is still unsettled. It has to be kept until the
        // navigation ends well, or it would be lost.
        r.recorder.documentComplete("http://listed.test/submitarticles.php", true, "Thank you");
        r.recorder.navigationEnded("http://listed.test/submitarticles.php", 200, {});
        QCOMPARE(r.record("listed.test").submittedAt, kNow);
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
    }

    void aPostIsASubmissionOnlyWhenItsSiteAnswersWithAPage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("answeredAt");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("failure"); // empty: no failure; "-": nothing at all
        QTest::newRow("answered with a page")
            << "http://listed.test/submitarticles.php"
            << "http://listed.test/submitarticles.php" << 200 << ""
            << "";
        // A post counts when the page that sent it belongs to the same site as its target. Being
        // on the list is not enough, as the next row shows, and a post with no sending page is
        // ignored too.
        QTest::newRow("from an unlisted site's page")
            << "http://evil.test/post.html"
            << "http://listed.test/submitarticles.php" << 200 << ""
            << "-";
        QTest::newRow("from another listed site's page")
            << "http://other.test:8080/x.php"
            << "http://listed.test/submitarticles.php" << 200 << ""
            << "-";
        QTest::newRow("sent by no page") << ""
                                         << "http://listed.test/submitarticles.php" << 200 << ""
                                         << "-";
        // A failure is stored with the problem text exactly as it was handed in.
        QTest::newRow("answered with 500")
            << "http://listed.test/submitarticles.php"
            << "http://listed.test/submitarticles.php" << 500 << "HTTP 500"
            << "HTTP 500";
        QTest::newRow("connection dropped") << "http://listed.test/submitarticles.php"
                                            << "http://listed.test/submitarticles.php" << 0
                                            << "no answer: the connection was closed"
                                            << "no answer: the connection was closed";
        QTest::newRow("no page (204)")
            << "http://listed.test/submitarticles.php"
            << "http://listed.test/submitarticles.php" << 0 << "no page in answer"
            << "no page in answer";
        // No problem is handed in here: the recorder itself finds that the answer's host is not
        // the site posted to, and supplies this text.
        QTest::newRow("answered by another site") << "http://listed.test/submitarticles.php"
                                                  << "http://elsewhere.test/" << 200 << ""
                                                  << "the answer came from another site";
    }
    void aPostIsASubmissionOnlyWhenItsSiteAnswersWithAPage()
    {
        QFETCH(QString, from);
        QFETCH(QString, answeredAt);
        QFETCH(int, status);
        QFETCH(QString, problem);
        QFETCH(QString, failure);
        Recording r;
        r.recorder.formPosted("http://listed.test/submitarticles.php", from);
        r.recorder.navigationEnded(answeredAt, status, problem);
        // The page completes in the failing rows too; its arrival must not turn a failure into a
        // submission.
        r.recorder.documentComplete(answeredAt, true, "Answer");
        const SiteRecord record = r.record("listed.test");
        QCOMPARE(record.submittedAt.isValid(), failure.isEmpty());
        // Three outcomes are told apart: an empty failure means submitted, a text means failed,
        // and "-" means neither time is set.
        QCOMPARE(record.failedAt.isValid(), !failure.isEmpty() && failure != "-");
        QCOMPARE(record.failure, failure == "-" ? QString() : failure);
        // Default values would also fit a stored but blank record, so the journal is checked to
        // hold none at all.
        if (failure == "-")
            QCOMPARE(r.journal.records("article").size(), 0);
    }

    // A sign-up is answered as an article post is: by the next page of its
    // site, which takes it unless it shows the sign-up form again.
    void aSignupIsTakenWhenItsSiteAnswersWithAPage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("answeredAt");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("signupForm");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("told");
        const QString page = QStringLiteral("http://listed.test/signup.php");
        const QString sent = QStringLiteral("sent listed.test");
        QTest::newRow("thanked") << page << page << 200 << "" << false << QStringList{"Home"}
                                 << QStringList{sent, "taken listed.test"};
        QTest::newRow("the form again with reasons")
            << page << page << 200 << "" << true
            << QStringList{"This e-mail address is already registered", "Passwords differ"}
            << QStringList{sent, "refused listed.test: This e-mail address is already "
                                 "registered; Passwords differ"};
        QTest::newRow("the form again without reasons")
            << page << page << 200 << "" << true << QStringList{}
            << QStringList{sent, "refused listed.test: "};
        QTest::newRow("answered with 500")
            << page << page << 500 << "HTTP 500" << false << QStringList{}
            << QStringList{sent, "failed listed.test: HTTP 500"};
        QTest::newRow("answered by another site")
            << page << "http://elsewhere.test/" << 200 << "" << false << QStringList{}
            << QStringList{sent, "failed listed.test: the answer came from another site"};
        QTest::newRow("from another site's page") << "http://evil.test/x.html" << page << 200 << ""
                                                  << false << QStringList{} << QStringList{};
    }
    void aSignupIsTakenWhenItsSiteAnswersWithAPage()
    {
        QFETCH(QString, from);
        QFETCH(QString, answeredAt);
        QFETCH(int, status);
        QFETCH(QString, problem);
        QFETCH(bool, signupForm);
        QFETCH(QStringList, items);
        QFETCH(QStringList, told);
        Recording r;
        AnswerPage answer{"Sign up", false, items};
        answer.signupForm = signupForm;
        r.answer = answer;
        r.recorder.formPosted("http://listed.test/signup.php", from);
        r.recorder.navigationEnded(answeredAt, status, problem);
        r.recorder.documentComplete(answeredAt, true, "Sign Up");
        QCOMPARE(r.signups, told);
        // An article is neither submitted nor failed by it.
        const SiteRecord record = r.record("listed.test");
        QVERIFY(!record.submittedAt.isValid());
        QVERIFY(!record.failedAt.isValid());
    }

    void repeatsWithinAShortTimeAreOneEvent()
    {
        Recording r;
        QDateTime now = kNow;
        SubmissionRecorder::Context c = r.context();
        c.now = [&now] { return now; };
        SubmissionRecorder recorder(r.journal, c);
        const QString page = "http://listed.test/submitarticles.php";
        const auto sendAndFail = [&] {
            recorder.articleFilled(page);
            recorder.formPosted(page, page);
            recorder.navigationEnded(page, 0, "no page in answer");
        };
        for (int i = 0; i < 20; ++i) {
            sendAndFail();
            now = now.addSecs(1);
        }
        now = kNow.addSecs(SubmissionRecorder::kRepeatSeconds + 1);
        sendAndFail(); // a while after the first: an event again
        QCOMPARE(r.recorded.size(), 4);
        // A success right after the failures is still recorded.
        recorder.formPosted(page, page);
        recorder.navigationEnded(page, 200, {});
        recorder.documentComplete(page, true, "Thanks");
        QCOMPARE(r.record("listed.test").submittedAt, now);
        QCOMPARE(r.recorded.size(), 6); // submitted, and its answer's title
    }

    void anAnswerFromAnotherSiteIsNotTaken()
    {
        Recording r;
        r.recorder.formPosted("http://listed.test/submitarticles.php",
                              "http://listed.test/submitarticles.php");
        r.recorder.navigationEnded("http://elsewhere.test/", 200, {});
        r.recorder.documentComplete("http://elsewhere.test/", true, "Elsewhere");
        // The other site's answer has already settled the post as failed. This page comes from the
        // right site but too late, so neither its title nor a submission is stored.
        r.recorder.documentComplete("http://listed.test/submitarticles.php", true, "Late");
        QCOMPARE(r.record("listed.test").answerTitle, QString());
        QVERIFY(!r.record("listed.test").submittedAt.isValid());
    }

    void onlyListedSitesAndKnownFormsCount_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("what");
        QTest::newRow("article") << "http://listed.test/submitarticles.php"
                                 << "listed.test"
                                 << "submitted";
        QTest::newRow("sign-up") << "http://listed.test/signup.php"
                                 << "listed.test"
                                 << "signed up";
        QTest::newRow("login") << "http://other.test:8080/login.php?x=1"
                               << "other.test:8080"
                               << "logged in";
        QTest::newRow("login to submit") << "http://other.test:8080/login2submitart.php"
                                         << "other.test:8080"
                                         << "logged in";
        QTest::newRow("another port") << "http://other.test:9090/submitarticles.php"
                                      << ""
                                      << "";
        QTest::newRow("unlisted host") << "http://evil.test/submitarticles.php"
                                       << ""
                                       << "";
        QTest::newRow("another form") << "http://listed.test/contact.php"
                                      << ""
                                      << "";
        QTest::newRow("name in the query only")
            << "http://listed.test/post.php?next=/submitarticles.php"
            << ""
            << "";
    }
    void onlyListedSitesAndKnownFormsCount()
    {
        QFETCH(QString, url);
        QFETCH(QString, site);
        QFETCH(QString, what);
        Recording r;
        r.recorder.formPosted(url, url);
        r.recorder.navigationEnded(url, 200, {});
        r.recorder.documentComplete(url, true, "Answer");
        QCOMPARE(QSet<QString>(r.recorded.cbegin(), r.recorded.cend()),
                 site.isEmpty() ? QSet<QString>() : QSet<QString>{site});
        const SiteRecord record = r.record(site);
        QCOMPARE(record.submittedAt.isValid(), what == "submitted");
        QCOMPARE(record.signedUpAt.isValid(), what == "signed up");
        QCOMPARE(record.loggedInAt.isValid(), what == "logged in");
    }

    // The script refuses with an ordinary page: what it says decides.
    void aPageThatRefusesTheArticleIsNoSubmission_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("articleForm");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("refusal"); // empty: submitted
        const QString sorry = "Sorry, this article has already been submitted to our directory. "
                              "Please submit another article or choose another title";
        QTest::newRow("the refusal as a reason above the form")
            << "Submit Articles\n" + sorry + "\nTitle:" << true << QStringList{sorry} << sorry;
        QTest::newRow("the refusal in a page of its own")
            << "Welcome!\nOops.  Sorry,  this article has already been submitted to our "
               "directory.\nBack to the members' area"
            << false << QStringList{"Home", "Members"}
            << "Sorry, this article has already been submitted to our directory.";
        QTest::newRow("the form again with reasons")
            << "Submit Articles\nPlease enter the article body\nTitle:" << true
            << QStringList{"Please enter the article body", "Please choose a category"}
            << "Please enter the article body; Please choose a category";
        QTest::newRow("the form again without reasons: another article")
            << "Thank you. Submit another article:\nTitle:" << true << QStringList{} << "";
        QTest::newRow("a thank-you page with a menu")
            << "Thank you for your article" << false << QStringList{"Home", "Log out"} << "";
        QTest::newRow("a long reason is cut")
            << "" << true << QStringList{QString(400, 'x')} << QString(299, 'x') + QChar(0x2026);
    }
    void aPageThatRefusesTheArticleIsNoSubmission()
    {
        QFETCH(QString, text);
        QFETCH(bool, articleForm);
        QFETCH(QStringList, items);
        QFETCH(QString, refusal);
        Recording r;
        r.answer = AnswerPage{text, articleForm, items};
        const QString page = "http://listed.test/submitarticles.php";
        r.recorder.choiceSent(page, page, "f_categoryid", "12", "Home &amp; Garden");
        r.recorder.formPosted(page, page);
        r.recorder.navigationEnded(page, 200, {});
        r.recorder.documentComplete(page, true, "Site 1 - Submit Articles");
        const SiteRecord record = r.record("listed.test");
        QCOMPARE(record.submittedAt.isValid(), refusal.isEmpty());
        QCOMPARE(record.refusedAt.isValid(), !refusal.isEmpty());
        QCOMPARE(record.refusal, refusal);
        // The category the post was sent with is kept, whatever the answer.
        QCOMPARE(r.journal.lastCategoryAt("listed.test"), QStringLiteral("Home &amp; Garden"));
        if (refusal.isEmpty())
            return;
        // A later post that the site takes replaces the refusal.
        r.answer = AnswerPage{"Article received.", false, {}};
        r.recorder.formPosted(page, page);
        r.recorder.navigationEnded(page, 200, {});
        r.recorder.documentComplete(page, true, "Thanks");
        QVERIFY(r.record("listed.test").submittedAt.isValid());
        QVERIFY(!r.record("listed.test").refusedAt.isValid());
    }

    void aChoiceCountsOnlyFromTheSitesOwnArticleForm_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the article form") << "http://listed.test/submitarticles.php"
                                          << "http://listed.test/submitarticles.php"
                                          << "f_categoryid" << true;
        QTest::newRow("from another site") << "http://evil.test/x.html"
                                           << "http://listed.test/submitarticles.php"
                                           << "f_categoryid" << false;
        QTest::newRow("to another form") << "http://listed.test/submitarticles.php"
                                         << "http://listed.test/search.php"
                                         << "f_categoryid" << false;
        QTest::newRow("another list") << "http://listed.test/submitarticles.php"
                                      << "http://listed.test/submitarticles.php"
                                      << "f_pennameid" << false;
    }
    void aChoiceCountsOnlyFromTheSitesOwnArticleForm()
    {
        QFETCH(QString, from);
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        Recording r;
        const QString page = "http://listed.test/submitarticles.php";
        r.recorder.choiceSent(from, action, name, "3", "Travel");
        r.recorder.formPosted(page, page);
        r.recorder.navigationEnded(page, 200, {});
        r.recorder.documentComplete(page, true, "Thanks");
        QCOMPARE(r.journal.lastCategoryAt("listed.test"), kept ? "Travel" : QString());
    }

    void aFilledArticlePageIsRecordedForListedSitesOnly()
    {
        Recording r;
        r.recorder.articleFilled("http://listed.test/submitarticles.php");
        r.recorder.articleFilled("http://unlisted.test/submitarticles.php");
        QCOMPARE(r.record("listed.test").filledAt, kNow);
        // The count shows that the unlisted site left no record at all under this article.
        QCOMPARE(r.journal.records("article").size(), 1);
    }

    void aJournalThatCannotStoreSaysSo()
    {
        Journal closed;
        QStringList problems;
        SubmissionRecorder::Context c;
        c.siteKeys = [] { return QStringList{"listed.test"}; };
        c.articleKey = [] { return QStringLiteral("article"); };
        c.now = [] { return kNow; };
        c.failed = [&](const QString& problem) { problems.append(problem); };
        SubmissionRecorder recorder(closed, c);
        recorder.formPosted("http://listed.test/submitarticles.php",
                            "http://listed.test/submitarticles.php");
        recorder.navigationEnded("http://listed.test/submitarticles.php", 200, {});
        recorder.documentComplete("http://listed.test/submitarticles.php", true, "Thanks");
        QCOMPARE(problems.size(), 1);
        QVERIFY(!problems.first().isEmpty());
    }
};

QTEST_MAIN(TestSubmissionRecorder)
#include "test_submissionrecorder.moc"
