#include "models/ArticleModel.h"
#include "models/ArticleVersions.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace quillcast;
using quillcast::test::bytesOf;
using quillcast::test::FileSizeLimit;
using quillcast::test::writeBytes;

namespace {

const QDateTime kStart(QDate(2027, 1, 3), QTime(14, 2), Qt::UTC);

// The article as it was at one fill, by a short name.
ArticleTextSet textsNamed(const QString& name)
{
    ArticleTextSet texts{QStringLiteral("Title A"), QStringLiteral("Summary A"),
                         QStringLiteral("Body A\r\nsecond line"), QStringLiteral("Resource A"),
                         QStringLiteral("keywords, a")};
    if (name == QLatin1String("b")) {
        texts[0] = QStringLiteral("Title B");
        texts[2] = QStringLiteral("Body B\r\nsecond line");
    } else if (name == QLatin1String("a, other keywords")) {
        texts[4] = QStringLiteral("keywords, other");
    } else if (name == QLatin1String("a, LF line ends")) {
        // Reads back from its files as "a" does.
        texts[2] = QStringLiteral("Body A\nsecond line");
    }
    return texts;
}

// A version as "title: site site ...", newest first, for one comparison.
QStringList described(const QList<ArticleVersion>& versions)
{
    QStringList lines;
    for (const ArticleVersion& version : versions) {
        QStringList sites;
        for (const ArticleVersion::Sending& sending : version.sendings)
            sites << sending.site;
        lines << version.title + QStringLiteral(": ") + sites.join(QLatin1Char(' '));
    }
    return lines;
}

// A body well beyond what is written at once, with line breaks.
QString longBody(qsizetype atLeast)
{
    QString body;
    for (int line = 0; body.size() <= atLeast; ++line)
        body += QStringLiteral("Line %1 of a very long body.\r\n").arg(line);
    return body + QStringLiteral("last");
}

} // namespace

// The texts sites received while the article was not saved: one version per
// distinct text in a row, each with where and when it went, surviving the
// run and any crash mid-write.
class TestArticleVersions : public QObject
{
    Q_OBJECT

private slots:
    // Each fill is "<text>@<site>"; "restart" starts a new run, which knows
    // the folder only by what it holds.
    void fillsMakeVersions_data()
    {
        QTest::addColumn<QStringList>("fills");
        QTest::addColumn<QStringList>("versions");

        QTest::newRow("the same text twice")
            << QStringList{"a@one.test", "a@two.test"} << QStringList{"Title A: one.test two.test"};
        QTest::newRow("a changed text") << QStringList{"a@one.test", "b@two.test"}
                                        << QStringList{"Title B: two.test", "Title A: one.test"};
        QTest::newRow("an older text again, not the newest")
            << QStringList{"a@one.test", "b@two.test", "a@three.test"}
            << QStringList{"Title A: three.test", "Title B: two.test", "Title A: one.test"};
        QTest::newRow("only the keywords changed")
            << QStringList{"a@one.test", "a, other keywords@two.test"}
            << QStringList{"Title A: two.test", "Title A: one.test"};
        QTest::newRow("other line ends that read back the same")
            << QStringList{"a@one.test", "a, LF line ends@two.test"}
            << QStringList{"Title A: one.test two.test"};
        QTest::newRow("a site's text with a line break")
            << QStringList{"a@one\ntwo.test", "a@three\tfour.test"}
            << QStringList{"Title A: one two.test three four.test"};
        QTest::newRow("the same text in the next run")
            << QStringList{"a@one.test", "restart", "a@two.test"}
            << QStringList{"Title A: one.test two.test"};
        QTest::newRow("another text in the next run")
            << QStringList{"a@one.test", "restart", "b@two.test"}
            << QStringList{"Title B: two.test", "Title A: one.test"};
    }
    void fillsMakeVersions()
    {
        QFETCH(QStringList, fills);
        QFETCH(QStringList, versions);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        auto run = std::make_unique<ArticleVersions>();
        QDateTime at = kStart;
        QMap<QDateTime, ArticleTextSet> sentAt;
        for (const QString& fill : fills) {
            if (fill == QLatin1String("restart")) {
                run = std::make_unique<ArticleVersions>();
                continue;
            }
            const QString name = fill.section(QLatin1Char('@'), 0, 0);
            const QString site = fill.section(QLatin1Char('@'), 1);
            QString error;
            QVERIFY2(run->keepSent(folder, textsNamed(name), site, at, &error), qPrintable(error));
            sentAt.insert(at, ArticleVersions::asStored(textsNamed(name)));
            at = at.addSecs(90);
        }

        const QList<ArticleVersion> kept = ArticleVersions::versions(folder);
        QCOMPARE(described(kept), versions);
        // Each version holds the text its first site received, and went
        // out at the times of its fills, in order.
        QDateTime after;
        for (auto version = kept.crbegin(); version != kept.crend(); ++version) {
            QCOMPARE(ArticleVersions::readVersion(version->folder),
                     std::optional(sentAt.value(version->firstSent())));
            for (const ArticleVersion::Sending& sending : version->sendings) {
                QVERIFY(!after.isValid() || sending.at > after);
                after = sending.at;
            }
        }
        QCOMPARE(kept.last().firstSent(), kStart);
    }

    // A body beyond what is written at once is kept whole on a thread of
    // its own; a fill that comes meanwhile is kept after it, with it.
    void aLongBodyIsKeptAside()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        ArticleTextSet texts = textsNamed(QStringLiteral("a"));
        texts[2] = longBody(20 * ArticleModel::kWriteAtOnce);
        ArticleVersions run;
        bool keeping = false;
        bool nestedKept = false;
        QTimer::singleShot(0, [&] {
            QVERIFY(keeping);
            nestedKept = run.keepSent(folder, texts, QStringLiteral("two.test"), kStart.addSecs(1));
        });
        keeping = true;
        QString error;
        QVERIFY2(run.keepSent(folder, texts, QStringLiteral("one.test"), kStart, &error),
                 qPrintable(error));
        keeping = false;
        QVERIFY(nestedKept);

        const QList<ArticleVersion> kept = ArticleVersions::versions(folder);
        QCOMPARE(described(kept), QStringList{"Title A: one.test two.test"});
        QCOMPARE(ArticleVersions::readVersion(kept.first().folder)->at(2), texts[2]);
    }

    // What a crash or a damaged disk leaves is not a version: it is not
    // listed, the next text is not compared with it, and it stays where it is.
    void aHalfOrDamagedFolderIsPassedOver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("missing");

        QTest::newRow("left half written by a crash") << ".partial-20270103-150000-000"
                                                      << "";
        QTest::newRow("a version without its body") << "20270103-150000-000"
                                                    << "body.dll";
        QTest::newRow("a version without its sendings") << "20270103-150000-000"
                                                        << "sent.txt";
    }
    void aHalfOrDamagedFolderIsPassedOver()
    {
        QFETCH(QString, name);
        QFETCH(QString, missing);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        QVERIFY(ArticleVersions().keepSent(folder, textsNamed("a"), "one.test", kStart));
        // A newer folder holding text "b", but not whole.
        ArticleVersions other;
        const QString otherFolder = dir.filePath(QStringLiteral("other"));
        QVERIFY(other.keepSent(otherFolder, textsNamed("b"), "x.test", kStart.addSecs(3600)));
        const QString damaged = QDir(folder).filePath(name);
        QVERIFY(QDir().rename(ArticleVersions::versions(otherFolder).first().folder, damaged));
        if (!missing.isEmpty())
            QVERIFY(QFile::remove(QDir(damaged).filePath(missing)));

        QCOMPARE(described(ArticleVersions::versions(folder)), QStringList{"Title A: one.test"});
        // A new run compares a fill with the newest whole version.
        QVERIFY(
            ArticleVersions().keepSent(folder, textsNamed("a"), "two.test", kStart.addSecs(7200)));
        QCOMPARE(described(ArticleVersions::versions(folder)),
                 QStringList{"Title A: one.test two.test"});
        QVERIFY(QFileInfo(damaged).isDir());
    }

    // A write that fails on the way (a full disk) leaves no version and no
    // half folder, and says why.
    void aFailedWriteLeavesNoVersion()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        ArticleTextSet texts = textsNamed(QStringLiteral("a"));
        texts[2] = longBody(64 * 1024);
        ArticleVersions run;
        QString error;
        {
            const FileSizeLimit limit(16 * 1024);
            QVERIFY(!run.keepSent(folder, texts, QStringLiteral("one.test"), kStart, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        // Once there is room again the same fill is kept.
        QVERIFY(run.keepSent(folder, texts, QStringLiteral("one.test"), kStart, &error));
        QCOMPARE(described(ArticleVersions::versions(folder)), QStringList{"Title A: one.test"});
    }

    // A version's files are the data folder's files, byte for byte: the
    // author can copy them back by hand.
    void theFilesAreTheArticleFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        const ArticleTextSet texts{QStringLiteral("Café \"quoted\""), QStringLiteral("one\ntwo"),
                                   QStringLiteral("body\r\n\r\nnaïve <b>not markup</b>\r\n"),
                                   QString(), QStringLiteral("a, b")};
        QVERIFY(ArticleVersions().keepSent(folder, texts, QStringLiteral("one.test"), kStart));
        const QString version = ArticleVersions::versions(folder).first().folder;
        ArticleTextSet readBack;
        for (std::size_t i = 0; i < kArticleParts.size(); ++i) {
            const ArticlePart part = kArticleParts[i];
            const QString name = ArticleFiles::fileName(part);
            const QString saved = dir.filePath(name);
            QVERIFY(ArticleFiles::write(saved, texts[i]));
            QCOMPARE(bytesOf(QDir(version).filePath(name)), bytesOf(saved));
            readBack[i] = ArticleFiles::read(QDir(version).filePath(name), part).value();
        }
        QCOMPARE(ArticleVersions::readVersion(version), std::optional(readBack));
        QCOMPARE(readBack, ArticleVersions::asStored(texts));
        QCOMPARE(bytesOf(QDir(version).filePath(QStringLiteral("sent.txt"))),
                 QByteArray("2027-01-03T14:02:00.000Z\tone.test\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestArticleVersions)
#include "test_articleversions.moc"
