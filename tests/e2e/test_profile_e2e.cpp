#include "E2eApp.h"

#include <QFile>
#include <QStandardPaths>

using namespace quillcast;
using namespace quillcast::test;

class TestProfileE2e : public QObject
{
    Q_OBJECT

private slots:
    void profileLivesInThePerUserDataFolder()
    {
        QWebEngineProfile* profile = createBrowserProfile(nullptr);
        QVERIFY(!profile->isOffTheRecord());
        QVERIFY(profile->persistentStoragePath().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::ForcePersistentCookies);
        delete profile;
    }

    void loginCookieSurvivesARestart()
    {
        E2eApp t;
        t.persistentProfile = true;
        QVERIFY(t.startSimulator());
        {
            QFile f(t.path("ADConfig.dll"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((t.sim.siteUrl(1) + "\r\n").toUtf8());
        }
        t.start();
        // Start-up reads the feed (the list has no article beside it) and
        // goes home; the author goes on from there.
        QVERIFY(t.waitForCompletion("qrc:/quillcast/start.html"));
        t.registrationWindow().emailEdit->setText("author@example.test");
        t.registrationWindow().passwordEdit->setText("pw");
        t.browser->navigate(t.sim.siteUrl(1) + "login.php");
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(1) + "index.php"));
        QVERIFY(!t.sim.requestsTo("/index.php").last().value("cookie").toString().isEmpty());

        // The next run of the program sends the site its cookie again.
        t.stop();
        t.sim.reset();
        t.completed.clear();
        t.start();
        QVERIFY(t.waitForCompletion("qrc:/quillcast/start.html"));
        const QString member = t.sim.siteUrl(1) + "index.php?again=1";
        t.browser->navigate(member);
        QVERIFY(t.waitForCompletion(member));
        QVERIFY(t.sim.requestsTo("/index.php")
                    .last()
                    .value("cookie")
                    .toString()
                    .contains("QCSESSION="));
    }
};

int main(int argc, char** argv)
{
    // A data folder of the test's own, so that no real profile is touched.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QApplication app(argc, argv);
    TestProfileE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_profile_e2e.moc"
