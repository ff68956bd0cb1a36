#include "models/ArticleModel.h"
#include "models/RecoveryCopy.h"
#include "models/RegistrationModel.h"
#include "models/SiteList.h"
#include "support/FakeSecretStore.h"
#include "support/Files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::FakeSecretStore;

namespace {

// The author's data over one data folder, as one run of the program has it.
struct Run
{
    explicit Run(const QString& dataDir, FakeSecretStore& secrets)
        : settings(settingsFor(dataDir)), registration(settings, secrets),
          copy(dataDir, article, sites, registration, secrets)
    {
        registration.load();
    }
    static Settings settingsFor(const QString& dataDir)
    {
        Settings settings;
        settings.dataDir = dataDir;
        return settings;
    }
    Settings settings;
    ArticleModel article;
    SiteList sites;
    RegistrationModel registration;
    RecoveryCopy copy;
};

// What the folder holds as saved: an article and a list.
void saveStartingData(Run& run)
{
    for (ArticlePart part : kArticleParts)
        run.article.setText(part, QStringLiteral("saved ") + ArticleFiles::fileName(part));
    run.sites.add({"http://a.test/", "http://b.test/"});
    QString error;
    QVERIFY(run.sites.save(run.settings.dataPath(QStringLiteral("ADConfig.dll")), &error));
    QVERIFY(run.article.save(run.settings.dataDir));
    QVERIFY(run.registration.save(&error));
}

} // namespace

// The copy of what is not saved, with no window: written after a change,
// gone once saved, found and restored by the next run, the password never
// in the clear.
class TestRecoveryCopy : public QObject
{
    Q_OBJECT

private slots:
    void changesAreCopiedAndTheNextRunRestoresThem_data()
    {
        QTest::addColumn<bool>("article");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("registration");
        QTest::newRow("the article") << true << false << false;
        QTest::newRow("the list") << false << true << false;
        QTest::newRow("the registration details") << false << false << true;
        QTest::newRow("all three") << true << true << true;
    }
    void changesAreCopiedAndTheNextRunRestoresThem()
    {
        QFETCH(bool, article);
        QFETCH(bool, list);
        QFETCH(bool, registration);
        QTemporaryDir dir;
        FakeSecretStore secrets;
        {
            Run first(dir.path(), secrets);
            saveStartingData(first);
            first.copy.start();
            QSignalSpy written(&first.copy, &RecoveryCopy::written);
            if (article)
                first.article.setText(ArticlePart::Body, QStringLiteral("typed, not saved"));
            if (list)
                first.sites.remove(0);
            if (registration)
                first.registration.setText(RegistrationModel::Text::Password,
                                           QStringLiteral("n0t-in-the-clear"));
            // Written a few seconds after the change, with no save.
            QVERIFY(written.wait(RecoveryCopy::kDelayMs * 5));
            // The run ends here without a word.
        }
        Run next(dir.path(), secrets);
        const RecoveryCopy::Found found = next.copy.find();
        const QList<ArticlePart> partsFound =
            article ? QList<ArticlePart>{ArticlePart::Body} : QList<ArticlePart>{};
        QCOMPARE(found.parts, partsFound);
        QCOMPARE(found.siteList, list);
        QCOMPARE(found.registration, registration);
        // The saved files were not touched.
        QCOMPARE(ArticleFiles::read(dir.filePath(QStringLiteral("body.dll")), ArticlePart::Body),
                 QStringLiteral("saved body.dll"));
        for (ArticlePart part : kArticleParts)
            next.article.setText(part, QStringLiteral("saved ") + ArticleFiles::fileName(part));
        next.sites.add({"http://a.test/", "http://b.test/"});
        next.copy.restore(found);
        QCOMPARE(next.article.text(ArticlePart::Body),
                 article ? QStringLiteral("typed, not saved") : QStringLiteral("saved body.dll"));
        const QStringList entriesAfter =
            list ? QStringList{"http://b.test/"} : QStringList{"http://a.test/", "http://b.test/"};
        QCOMPARE(next.sites.entryTexts(), entriesAfter);
        QCOMPARE(next.sites.removedEntries(), list ? QStringList{"http://a.test/"} : QStringList{});
        QCOMPARE(next.registration.text(RegistrationModel::Text::Password),
                 registration ? QStringLiteral("n0t-in-the-clear") : QString());
        // Restored is not saved.
        QCOMPARE(next.registration.hasUnsavedChanges(), registration);
        QCOMPARE(next.article.differsFromFiles(dir.path()), article);
        // No file of the copy holds the password as typed.
        for (const QFileInfo& file : QDir(next.copy.folder()).entryInfoList(QDir::Files))
            QVERIFY2(!test::bytesOf(file.filePath()).contains("n0t-in-the-clear"),
                     qPrintable(file.fileName()));
    }

    // Saved, a change needs no copy: the copy goes, and with nothing left,
    // its folder.
    void aSaveRemovesTheCopy()
    {
        QTemporaryDir dir;
        FakeSecretStore secrets;
        Run run(dir.path(), secrets);
        saveStartingData(run);
        run.copy.start();
        run.article.setText(ArticlePart::Title, QStringLiteral("A new title"));
        run.sites.remove(1);
        run.copy.writeNow();
        QVERIFY(QFileInfo::exists(QDir(run.copy.folder()).filePath(QStringLiteral("title.dll"))));
        QVERIFY(run.copy.find().siteList);
        QString error;
        QVERIFY(run.sites.save(run.settings.dataPath(QStringLiteral("ADConfig.dll")), &error));
        QVERIFY(run.article.save(dir.path()));
        QVERIFY(!QFileInfo::exists(QDir(run.copy.folder()).filePath(QStringLiteral("title.dll"))));
        run.copy.writeNow();
        QVERIFY(!run.copy.find().any());
        QVERIFY(!QFileInfo::exists(run.copy.folder()));
    }

    // The copy holds nothing before start(): the program's own filling of
    // the models at start-up is no change of the author's.
    void nothingIsCopiedBeforeStart()
    {
        QTemporaryDir dir;
        FakeSecretStore secrets;
        Run run(dir.path(), secrets);
        run.article.setText(ArticlePart::Title, QStringLiteral("read at start-up"));
        run.sites.add({"http://a.test/"});
        run.copy.writeNow();
        QVERIFY(!QFileInfo::exists(run.copy.folder()));
        run.copy.start();
        run.copy.writeNow();
        QVERIFY(run.copy.find().siteList); // the list was never saved
        run.copy.discard();
        QVERIFY(!QFileInfo::exists(run.copy.folder()));
    }
};

QTEST_GUILESS_MAIN(TestRecoveryCopy)
#include "test_recoverycopy.moc"
