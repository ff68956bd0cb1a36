// The site checker against the simulator: a mixed list of live, dead,
// moved and foreign sites, the byte cap, and cancelling in the middle.

#include "sitecheck/SiteChecker.h"
#include "support/PostedEvents.h"
#include "support/Simulator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace quillcast;
using quillcast::test::Simulator;

namespace {

// Given to the checker and compared with what the simulator logged for each request.
const QString kUserAgent = QStringLiteral("QuillcastTest/1.0 (site check)");
// An upper limit for the polling waits, which return as soon as their condition holds, so a large
// value costs time only when a test fails.
constexpr int kMaxWaitMs = 30000;

// What one run of a checker reported, in the order it came.
struct Recorder
{
    // Results are kept in order of arrival, which with several checks in flight need not be the
    // order of the list.
    QList<SiteCheckResult> results;
    QList<QPair<int, int>> progress;
    QList<bool> finished;
    // Stays at -1 until a run finishes, then holds the number of results seen at that moment.
    // Comparing it with the final count shows that no result came after finished().
    int resultsWhenFinished = -1;

    // The lambdas have no context object, so they run directly inside the checker's emit and keep
    // the order of the signals. They hold a plain pointer to this Recorder, which therefore must
    // exist whenever the checker emits.
    void watch(SiteChecker& checker)
    {
        QObject::connect(&checker, &SiteChecker::siteChecked,
                         [this](const SiteCheckResult& result) { results.append(result); });
        QObject::connect(&checker, &SiteChecker::progress, [this](int done, int total) {
            progress.append({done, total});
        });
        QObject::connect(&checker, &SiteChecker::finished, [this](bool cancelled) {
            finished.append(cancelled);
            resultsWhenFinished = int(results.size());
        });
    }

    // A repeated entry overwrites the earlier one, so a map as large as the result list proves
    // that no entry was reported twice.
    QMap<QString, SiteCheckResult> byEntry() const
    {
        QMap<QString, SiteCheckResult> map;
        for (const SiteCheckResult& result : results)
            map.insert(result.entry, result);
        return map;
    }
};

// A host that was not asked has no key, and value() then gives 0 for it.
QMap<QString, int> requestsByHost(const QJsonArray& requests)
{
    QMap<QString, int> counts;
    for (const QJsonValue& request : requests)
        ++counts[request[QLatin1String("host")].toString()];
    return counts;
}

} // namespace

class TestSiteCheckE2e : public QObject
{
    Q_OBJECT

private slots:
    // Each --site-mode option is followed by its own number=mode pair. If the simulator does not
    // start, the failed check here makes Qt Test skip the remaining tests.
    void initTestCase()
    {
        // 1-8 as usual; 9 refuse, 10 silent, 11 404, 12 503, 13 plain,
        // 14 moved, 15 hop, 16 loop, 17 huge.
        QVERIFY2(
            sim_.start({"--sites",     "17",          "--site-mode", "9=refuse",    "--site-mode",
                        "10=silent",   "--site-mode", "11=404",      "--site-mode", "12=503",
                        "--site-mode", "13=plain",    "--site-mode", "14=moved",    "--site-mode",
                        "15=hop",      "--site-mode", "16=loop",     "--site-mode", "17=huge"}),
            qPrintable(sim_.errorString()));
    }

    // Without an empty log, the exact counts per host and the check for no requests at all would
    // include traffic from the test before.
    void init() { QVERIFY(sim_.reset()); }

    void mixedListIsJudgedSiteBySite()
    {
        const QString port = QString::number(sim_.port());
        const auto site = [this](int k) { return sim_.siteUrl(k); };
        using Expected = QPair<SiteState, QString>;
        // Each entry is paired with the state and the exact detail text expected. Live sites and
        // pages that are not a directory carry no detail, while dead and moved ones say why or
        // where to.
        const QList<QPair<QString, Expected>> cases = {
            {site(1), {SiteState::Alive, {}}},
            {site(2) + "login.php", {SiteState::Alive, {}}},
            {"HTTP://127.0.0.4:" + port + "/", {SiteState::Alive, {}}},
            {"127.0.0.5:" + port, {SiteState::Alive, {}}},
            {site(6) + "penname.php", {SiteState::Alive, {}}},
            {site(7) + "submitarticles.php", {SiteState::Alive, {}}},
            {site(8) + "index.php", {SiteState::Alive, {}}},
            {site(9), {SiteState::Dead, "connection refused"}},
            {site(10), {SiteState::Dead, "timed out"}},
            {site(11), {SiteState::Dead, "HTTP 404"}},
            {site(12), {SiteState::Dead, "HTTP 503"}},
            {site(13), {SiteState::NotDirectory, {}}},
            {site(14), {SiteState::Moved, "127.1.0.15:" + port}},
            {site(15), {SiteState::Alive, {}}},
            {site(16), {SiteState::Dead, "too many redirects"}},
            // The links come after 8 MiB; the default cap reads 1 MiB.
            {site(17), {SiteState::NotDirectory, {}}},
            {"ftp://127.0.0.2:" + port + "/", {SiteState::Dead, "not a web address"}},
            {"javascript:alert(1)", {SiteState::Dead, "not a web address"}},
            {"https://127.0.0.3:" + port + "/", {SiteState::Dead, "TLS failure"}},
            {site(5) + "no-such-page.php", {SiteState::Dead, "HTTP 404"}},
        };
        QStringList entries;
        for (const auto& [entry, expected] : cases)
            entries.append(entry);
        // Guards the number 20 that the checks below repeat; a new case means changing it there
        // too.
        QCOMPARE(entries.size(), 20);

        SiteChecker checker;
        checker.setUserAgent(kUserAgent);
        // The silent site holds one of four places until its 1.5 seconds run out, while the other
        // three go on with the list.
        checker.setConcurrency(4);
        checker.setTimeout(std::chrono::milliseconds(1500));
        Recorder seen;
        seen.watch(checker);
        checker.start(entries);
        QVERIFY(checker.isRunning());
        // Nothing is reported from within start().
        QVERIFY(seen.results.isEmpty() && seen.progress.isEmpty() && seen.finished.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(seen.finished.size(), 1, kMaxWaitMs);
        QCOMPARE(seen.finished.first(), false);
        QVERIFY(!checker.isRunning());

        QCOMPARE(seen.results.size(), 20);
        QCOMPARE(seen.resultsWhenFinished, 20);
        const auto results = seen.byEntry();
        QCOMPARE(results.size(), 20); // each entry once
        for (const auto& [entry, expected] : cases) {
            QVERIFY2(results.contains(entry), qPrintable(entry));
            const SiteCheckResult& result = results[entry];
            QVERIFY2(result.state == expected.first && result.detail == expected.second,
                     qPrintable(entry + " -> " + describeCheck(result)));
        }

        // Progress must count (1, 20), (2, 20) up to (20, 20) without gaps or repeats, whichever
        // site is done first.
        QList<QPair<int, int>> counts;
        for (int done = 1; done <= 20; ++done)
            counts.append({done, 20});
        QCOMPARE(seen.progress, counts);

        // What the sites saw: the given User-Agent, never a cookie (the hop
        // sets one), redirects followed only on the site itself.
        const QJsonArray requests = sim_.requests();
        QVERIFY(!requests.isEmpty());
        for (const QJsonValue& request : requests) {
            QCOMPARE(request["userAgent"].toString(), kUserAgent);
            QCOMPARE(request["cookie"].toString(), QString());
        }
        const auto byHost = requestsByHost(requests);
        QStringList hopPaths;
        for (const QJsonValue& request : requests) {
            if (request["host"].toString() == Simulator::siteHost(15))
                hopPaths.append(request["path"].toString());
        }
        // The hop is followed step by step on one host. Its later requests are also the ones that
        // would have shown a cookie in the loop above.
        QCOMPARE(hopPaths, (QStringList{"/", "/welcome.php", "/index.php"}));
        // The first request plus each redirect that is followed; the next redirect ends the check
        // as "too many redirects".
        QCOMPARE(byHost.value(Simulator::siteHost(16)), 1 + SiteChecker::kMaxRedirects);
        QCOMPARE(byHost.value(Simulator::siteHost(14)), 1);
        // The ftp entry asked nothing of site 1's address, the https one no page of site 2's.
        QCOMPARE(byHost.value(Simulator::siteHost(1)), 1);
        QCOMPARE(byHost.value(Simulator::siteHost(2)), 1);
        QCOMPARE(byHost.value(Simulator::siteHost(17)), 1);
        for (const QString& host : byHost.keys())
            QVERIFY2(host.startsWith(QLatin1String("127.0.0.")), qPrintable(host));
    }

    // The huge page is judged on its first megabyte only: with room for the
    // whole page the same site is alive.
    void byteCapDecidesHowMuchIsRead()
    {
        const QString huge = sim_.siteUrl(17);
        // The links follow 8 MiB of other content, so of the three caps, 1 MiB, 16 MiB and 4096
        // bytes, only 16 MiB reaches them.
        const struct
        {
            qint64 cap;
            SiteState state;
        } runs[] = {{SiteChecker::kDefaultByteCap, SiteState::NotDirectory},
                    {16 * 1024 * 1024, SiteState::Alive},
                    {4096, SiteState::NotDirectory}};
        for (const auto& run : runs) {
            SiteChecker checker;
            // The first run leaves the setter alone, so it tests the checker's built-in cap.
            if (run.cap != SiteChecker::kDefaultByteCap)
                checker.setByteCap(run.cap);
            Recorder seen;
            seen.watch(checker);
            checker.start({huge, sim_.siteUrl(3)});
            QTRY_COMPARE_WITH_TIMEOUT(seen.finished.size(), 1, kMaxWaitMs);
            const auto results = seen.byEntry();
            QCOMPARE(results.value(huge).state, run.state);
            // An ordinary front page fits in any of these caps.
            QCOMPARE(results.value(sim_.siteUrl(3)).state, SiteState::Alive);
        }
    }

    void cancelKeepsWhatWasFound()
    {
        // Two at a time: the three live sites come back, then the silent
        // ones hold both places until the cancel.
        const QString silent = sim_.siteUrl(10);
        const QStringList entries = {sim_.siteUrl(1),  sim_.siteUrl(2),  sim_.siteUrl(3),
                                     silent + "a.php", silent + "b.php", silent + "c.php",
                                     silent + "d.php"};
        SiteChecker checker;
        checker.setConcurrency(2);
        checker.setTimeout(std::chrono::seconds(60));
        Recorder seen;
        seen.watch(checker);
        checker.start(entries);
        QTRY_COMPARE_WITH_TIMEOUT(seen.results.size(), 3, kMaxWaitMs);
        QVERIFY(checker.isRunning());
        QVERIFY(seen.finished.isEmpty());

        checker.cancel();
        QCOMPARE(seen.finished, QList<bool>{true});
        QVERIFY(!checker.isRunning());
        QCOMPARE(seen.results.size(), 3);
        for (const SiteCheckResult& result : seen.results)
            QCOMPARE(result.state, SiteState::Alive);
        QCOMPARE(seen.progress.last(), (QPair<int, int>(3, 7)));
        // Nothing comes after the cancel, and a second cancel does nothing.
        checker.cancel();
        // The cancel ended the checks under way; what it left queued is
        // delivered here.
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(seen.results.size(), 3);
        QCOMPARE(seen.finished.size(), 1);

        // The checker can run again.
        checker.start({sim_.siteUrl(4)});
        QTRY_COMPARE_WITH_TIMEOUT(seen.finished.size(), 2, kMaxWaitMs);
        QCOMPARE(seen.finished.last(), false);
        QCOMPARE(seen.results.size(), 4);
        QCOMPARE(seen.results.last().entry, sim_.siteUrl(4));
        QCOMPARE(seen.progress.last(), (QPair<int, int>(1, 1)));
    }

    // A window may cancel from its slot for a result, or start over.
    void slotsMayCancelOrRestart()
    {
        SiteChecker checker;
        Recorder seen;
        seen.watch(checker);
        QObject::connect(&checker, &SiteChecker::siteChecked, &checker,
                         [&checker] { checker.cancel(); });
        checker.start({"javascript:1", "data:,x", sim_.siteUrl(1)});
        QTRY_COMPARE_WITH_TIMEOUT(seen.finished.size(), 1, kMaxWaitMs);
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(seen.finished, QList<bool>{true});
        QCOMPARE(seen.results.size(), 1);
        QVERIFY(seen.progress.isEmpty());
        QVERIFY(sim_.requests().isEmpty());

        SiteChecker restarting;
        Recorder again;
        again.watch(restarting);
        bool restarted = false;
        QObject::connect(&restarting, &SiteChecker::siteChecked, &restarting, [&] {
            if (!restarted) {
                restarted = true;
                restarting.start({sim_.siteUrl(2)});
            }
        });
        restarting.start({"javascript:1", sim_.siteUrl(1)});
        QTRY_COMPARE_WITH_TIMEOUT(again.finished.size(), 2, kMaxWaitMs);
        QCOMPARE(again.finished, (QList<bool>{true, false}));
        QCOMPARE(again.results.size(), 2);
        QCOMPARE(again.results.last().entry, sim_.siteUrl(2));
        QCOMPARE(again.results.last().state, SiteState::Alive);
    }

    void emptyListFinishesAtOnce()
    {
        SiteChecker checker;
        Recorder seen;
        seen.watch(checker);
        checker.start({});
        // Even with nothing to check, start() returns with the checker running, and
        // finished(false) comes later from the event loop. A caller can thus treat an empty list
        // like any other.
        QVERIFY(checker.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(seen.finished.size(), 1, kMaxWaitMs);
        QCOMPARE(seen.finished.first(), false);
        QVERIFY(seen.results.isEmpty() && seen.progress.isEmpty());
    }

private:
    Simulator sim_;
};

// The checker needs an event loop but no windows, so a QCoreApplication is enough and no display
// is required.
QTEST_GUILESS_MAIN(TestSiteCheckE2e)
#include "test_sitecheck_e2e.moc"
