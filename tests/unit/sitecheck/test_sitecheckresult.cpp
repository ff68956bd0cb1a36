// The texts a check result is shown and stored as.

#include "sitecheck/SiteCheckResult.h"

#include <QtTest>

using namespace quillcast;

// Each test runs once for each row of the slot of the same name ending in _data, so a new case
// needs only a new row.
class TestSiteCheckResult : public QObject
{
    Q_OBJECT

private slots:
    void describesEachState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("description");
        QTest::newRow("alive") << int(SiteState::Alive) << ""
                               << "Alive";
        QTest::newRow("not a directory") << int(SiteState::NotDirectory) << ""
                                         << "Not a directory";
        QTest::newRow("moved") << int(SiteState::Moved) << "example.org"
                               << "Moved to example.org";
        QTest::newRow("moved with port") << int(SiteState::Moved) << "127.1.0.5:8080"
                                         << "Moved to 127.1.0.5:8080";
        QTest::newRow("dead") << int(SiteState::Dead) << "connection refused"
                              << "Dead: connection refused";
        QTest::newRow("dead by status") << int(SiteState::Dead) << "HTTP 404"
                                        << "Dead: HTTP 404";
        // An empty detail must take its joining words with it: the text ends at "Dead", with no
        // colon or space after it.
        QTest::newRow("dead without reason") << int(SiteState::Dead) << ""
                                             << "Dead";
        // Here "to" goes as well, so a missing host gives "Moved" and not "Moved to ".
        QTest::newRow("moved without host") << int(SiteState::Moved) << ""
                                            << "Moved";
    }
    void describesEachState()
    {
        QFETCH(int, state);
        QFETCH(QString, detail);
        QFETCH(QString, description);
        const SiteCheckResult result{QStringLiteral("http://site.test/"), SiteState(state), detail};
        QCOMPARE(describeCheck(result), description);
    }

    // The names are written out and not taken from siteStateName, because stored data holds them:
    // renaming one would make results stored earlier unreadable.
    void storedNamesAreStable_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("alive") << int(SiteState::Alive) << "alive";
        QTest::newRow("not a directory") << int(SiteState::NotDirectory) << "not-directory";
        QTest::newRow("moved") << int(SiteState::Moved) << "moved";
        QTest::newRow("dead") << int(SiteState::Dead) << "dead";
    }
    void storedNamesAreStable()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QCOMPARE(siteStateName(SiteState(state)), name);
        // The way back must give the same state, so no two states in the table can share a name.
        QCOMPARE(siteStateFromName(name), std::optional<SiteState>(SiteState(state)));
    }

    // The lookup is exact. A capital, an underscore for the hyphen or a trailing space gives no
    // value, and nothing falls back to a default state.
    void unknownNamesGiveNoState()
    {
        for (const char* name : {"", "Alive", "DEAD", "not_directory", "moved ", "gone"})
            QVERIFY2(!siteStateFromName(QString::fromLatin1(name)).has_value(), name);
    }
};

QTEST_GUILESS_MAIN(TestSiteCheckResult)
#include "test_sitecheckresult.moc"
