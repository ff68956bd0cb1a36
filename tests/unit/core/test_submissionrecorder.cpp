/*
 * Checks how browser events become journal events: the address of a posted form is matched against
 * the listed sites and the known form pages, and the next top-level page supplies the title of the
 * answer. Recording joins a recorder to a real journal in a temporary folder through callbacks;
 * the tests feed it events and read the stored record back. The last test wires its own recorder
 * to a journal that was never opened.
 */
#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 12, 16), QTime(14, 2, 0), Qt::UTC);

// A recorder over a real journal, listing two sites.
struct Recording
{
    // Members are destroyed in reverse order, so the folder outlives the journal and the recorder
    // that work in it.
    QTemporaryDir dir;
    Journal journal;
    QStringList recorded;
    // The initializer calls context(), whose callback keeps this, so a Recording must stay where
    // it was built. The recorder is made while the journal is still closed; the constructor body
    // opens it before any event is fed.
    SubmissionRecorder recorder{journal, context()};

    Recording() { journal.open(dir.filePath("journal.sqlite")); }

    SubmissionRecorder::Context context()
    {
        SubmissionRecorder::Context c;
        c.siteKeys = [] { return QStringList{"listed.test", "other.test:8080"}; };
        c.articleKey = [] { return QStringLiteral("article"); };
        c.now = [] { return kNow; };
        c.recorded = [this](const QString& site) { recorded.append(site); };
        return c;
    }
    // A site without a record gives a default SiteRecord, so "nothing stored" shows as invalid
    // times and an empty title.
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
        r.recorder.formPosted("https://www.listed.test/submitarticles.php");
        QCOMPARE(r.record("listed.test").submittedAt, kNow);
        // A frame's completion is not the answer; the top-level page is.
        r.recorder.documentComplete("http://listed.test/ad.html", false, "Ad");
        r.recorder.documentComplete("http://listed.test/submitarticles.php", true, "  Thank you  ");
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        // Later pages of the site are not answers.
        r.recorder.documentComplete("http://listed.test/index.php", true, "Home");
        QCOMPARE(r.record("listed.test").answerTitle, QStringLiteral("Thank you"));
        // One call for the post and one for the answer; the frame and the later page add none.
        QCOMPARE(r.recorded, QStringList({"listed.test", "listed.test"}));
    }

    void anAnswerFromAnotherSiteIsNotTaken()
    {
        Recording r;
        r.recorder.formPosted("http://listed.test/submitarticles.php");
        // The first top-level page after a post ends the wait, whichever site it comes from. The
        // page on the next line has the right address but comes too late to be taken.
        r.recorder.documentComplete("http://elsewhere.test/", true, "Elsewhere");
        r.recorder.documentComplete("http://listed.test/submitarticles.php", true, "Late");
        QCOMPARE(r.record("listed.test").answerTitle, QString());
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
        // The port is part of the key: other.test is listed with 8080, so 9090 is a different
        // site.
        QTest::newRow("another port") << "http://other.test:9090/submitarticles.php"
                                      << ""
                                      << "";
        QTest::newRow("unlisted host") << "http://evil.test/submitarticles.php"
                                       << ""
                                       << "";
        QTest::newRow("another form") << "http://listed.test/contact.php"
                                      << ""
                                      << "";
        // Only the path names the form. The login row above shows the reverse, where a query after
        // a known path does no harm.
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
        r.recorder.formPosted(url);
        QCOMPARE(r.recorded, site.isEmpty() ? QStringList() : QStringList{site});
        // In the rows with an empty site this looks up an empty key and gets a default record, so
        // all three times are expected to be invalid.
        const SiteRecord record = r.record(site);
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
        // A size of 1 shows that the unlisted site got no record at all, not merely one without a
        // fill time.
        QCOMPARE(r.journal.records("article").size(), 1);
    }

    void aJournalThatCannotStoreSaysSo()
    {
        // Never opened, so storing fails. The failed callback must then be called exactly once for
        // the post, with a text that can be shown.
        Journal closed;
        QStringList problems;
        SubmissionRecorder::Context c;
        c.siteKeys = [] { return QStringList{"listed.test"}; };
        c.articleKey = [] { return QStringLiteral("article"); };
        c.now = [] { return kNow; };
        c.failed = [&](const QString& problem) { problems.append(problem); };
        SubmissionRecorder recorder(closed, c);
        recorder.formPosted("http://listed.test/submitarticles.php");
        QCOMPARE(problems.size(), 1);
        QVERIFY(!problems.first().isEmpty());
    }
};

QTEST_MAIN(TestSubmissionRecorder)
#include "test_submissionrecorder.moc"
