/*
 * Checks how a posted form becomes an entry in the journal. formPosted() leaves an event waiting,
 * navigationEnded() settles it as done or failed from the answer's address, status and problem,
 * and documentComplete() supplies the title of the answer page, before or after that. The recorder
 * gets the site list, the article key and the time through callbacks in its Context and reports
 * back through others. The tests can thus fix those values and read the result from a real journal
 * in a temporary directory.
 */
#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"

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
    // The order of the members matters: they are built downwards and destroyed upwards. The
    // recorder refers to the journal, and the journal's file lies in the directory, so the
    // directory has to go last.
    QTemporaryDir dir;
    Journal journal;
    QStringList recorded;
    SubmissionRecorder recorder{journal, context()};

    // This body runs after the members are built, so the recorder is made with a journal that is
    // still closed. It is open before the first event arrives.
    Recording() { journal.open(dir.filePath("journal.sqlite")); }

    SubmissionRecorder::Context context()
    {
        SubmissionRecorder::Context c;
        c.siteKeys = [] { return QStringList{"listed.test", "other.test:8080"}; };
        c.articleKey = [] { return QStringLiteral("article"); };
        c.now = [] { return kNow; };
        // The callback holds this, so neither the context nor a recorder made from it may outlive
        // the Recording.
        c.recorded = [this](const QString& site) { recorded.append(site); };
        return c;
    }
    // A site without a record gives a default one, with invalid times and empty texts, so a test
    // can also ask about a site that must not have been stored.
    SiteRecord record(const QString& site) { return journal.records("article").value(site); }
};

} // namespace

class TestSubmissionRecorder : public QObject
{
    Q_OBJECT

private slots:
    void anArticlePostAndItsAnswerAreRecorded()
    {
        Recording r;
        r.recorder.formPosted("https://www.listed.test/submitarticles.php",
                              "https://listed.test/submitarticles.php");
        // Nothing yet: the site has not answered.
        QVERIFY(!r.record("listed.test").submittedAt.isValid());
        r.recorder.navigationEnded("https://listed.test/submitarticles.php", 200, {});
        QCOMPARE(r.record("listed.test").submittedAt, kNow);
        // A frame's completion is not the answer; the top-level page is.
        r.recorder.documentComplete("http://listed.test/ad.html", false, "Ad");
        r.recorder.documentComplete("https://listed.test/submitarticles.php", true,
                                    "  Thank you  ");
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        // Later pages of the site are not answers.
        r.recorder.documentComplete("http://listed.test/index.php", true, "Home");
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        // The site is reported once for the submission and once for the title; the frame and the
        // index page added nothing.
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

    void repeatsWithinAShortTimeAreOneEvent()
    {
        Recording r;
        QDateTime now = kNow;
        SubmissionRecorder::Context c = r.context();
        // The clock is a local variable captured by reference, so the test can move time forward
        // between events. It is declared before the recorder and so outlives it.
        c.now = [&now] { return now; };
        SubmissionRecorder recorder(r.journal, c);
        const QString page = "http://listed.test/submitarticles.php";
        // One round makes two events, the filled page and the failed post.
        const auto sendAndFail = [&] {
            recorder.articleFilled(page);
            recorder.formPosted(page, page);
            recorder.navigationEnded(page, 0, "no page in answer");
        };
        for (int i = 0; i < 20; ++i) {
            sendAndFail();
            now = now.addSecs(1);
        }
        // The time is counted from the first event, not from the latest repeat. The last round of
        // the loop was at second 19, so counting from there would still make this one a repeat.
        now = kNow.addSecs(SubmissionRecorder::kRepeatSeconds + 1);
        sendAndFail(); // a while after the first: an event again
        // Two events from the first round, none from the 19 repeats and two from the late round
        // make 4.
        QCOMPARE(r.recorded.size(), 4);
        // A success right after the failures is still recorded.
        recorder.formPosted(page, page);
        // The outcome differs from the failure just before it, so it is no repeat, although it
        // comes at the same moment; the count goes from 4 to 5.
        recorder.navigationEnded(page, 200, {});
        QCOMPARE(r.record("listed.test").submittedAt, now);
        QCOMPARE(r.recorded.size(), 5);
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
        // The port belongs to the site: with other.test:8080 in the list, port 9090 of the same
        // host is not covered.
        QTest::newRow("another port") << "http://other.test:9090/submitarticles.php"
                                      << ""
                                      << "";
        QTest::newRow("unlisted host") << "http://evil.test/submitarticles.php"
                                       << ""
                                       << "";
        QTest::newRow("another form") << "http://listed.test/contact.php"
                                      << ""
                                      << "";
        // The form is known by the path of the address. A name in the query does not count here,
        // although the page steps of the dispatcher do accept one there.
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
        // The address serves as sending page too, so the same-site rule is met and the rows depend
        // on the list and the form name.
        r.recorder.formPosted(url, url);
        r.recorder.navigationEnded(url, 200, {});
        QCOMPARE(r.recorded, site.isEmpty() ? QStringList() : QStringList{site});
        const SiteRecord record = r.record(site);
        // The three checks together show that the right time was set and the other two were not.
        // For the rows without a site, all three must be unset.
        QCOMPARE(record.submittedAt.isValid(), what == "submitted");
        QCOMPARE(record.signedUpAt.isValid(), what == "signed up");
        QCOMPARE(record.loggedInAt.isValid(), what == "logged in");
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
        // This journal is not opened, so the entry cannot be stored, although the post itself was
        // answered well.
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
        // One post that cannot be stored gives one report, and it has to carry a text to show.
        QCOMPARE(problems.size(), 1);
        QVERIFY(!problems.first().isEmpty());
    }
};

QTEST_MAIN(TestSubmissionRecorder)
#include "test_submissionrecorder.moc"
