#include "models/SiteList.h"
#include "support/Files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::writeBytes;

// The site list as a model, with no window: the feed's merge, the place
// across a delete, and its file.
class TestSiteList : public QObject
{
    Q_OBJECT

private slots:
    void aFeedMeetsTheList_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("feed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selectedAfter"); // empty: none

        const QStringList held{"http://a.test/", "http://c.test/"};
        QTest::newRow("added: held sites are not added again")
            << held << "http://c.test/" << QStringList{"http://b.test/", "http://c.test/"} << false
            << QStringList{"http://a.test/", "http://b.test/", "http://c.test/"}
            << "http://c.test/";
        QTest::newRow("replaced: the place is kept when the feed lists it")
            << held << "http://c.test/" << QStringList{"http://c.test/", "http://d.test/"} << true
            << QStringList{"http://c.test/", "http://d.test/"} << "http://c.test/";
        QTest::newRow("replaced: a place the feed does not list goes")
            << held << "http://a.test/" << QStringList{"http://d.test/"} << true
            << QStringList{"http://d.test/"} << QString();
        QTest::newRow("a feed that names no site changes nothing")
            << held << "http://a.test/" << QStringList{} << true << held << "http://a.test/";
    }
    void aFeedMeetsTheList()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, selected);
        QFETCH(QStringList, feed);
        QFETCH(bool, replace);
        QFETCH(QStringList, after);
        QFETCH(QString, selectedAfter);
        SiteList list;
        list.add(held);
        list.setSelectedIndex(int(held.indexOf(selected)));
        QCOMPARE(list.takeFeed(feed, replace ? SiteList::FeedUse::Replace : SiteList::FeedUse::Add)
                     .leftOut,
                 0);
        QCOMPARE(list.entryTexts(), after);
        QCOMPARE(list.selectedIndex(), int(after.indexOf(selectedAfter)));
    }

    void aFullListSaysHowManyDidNotFit()
    {
        SiteList list;
        QStringList many;
        for (int i = 0; i < SiteList::kMaxEntries + 5; ++i)
            many.append(QStringLiteral("http://s%1.test/").arg(i, 5, 10, QLatin1Char('0')));
        QCOMPARE(list.takeFeed(many, SiteList::FeedUse::Add).leftOut, 5);
        QCOMPARE(list.count(), SiteList::kMaxEntries);
    }

    // A site the author removed stays out of the list whichever way the
    // feed meets it, and the feed's count of such sites is told.
    void aRemovedSiteStaysOutOfTheFeed_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("severalAtOnce");
        QTest::newRow("added, one removed at a time") << false << false;
        QTest::newRow("added, removed in one pass") << false << true;
        QTest::newRow("replaced, one removed at a time") << true << false;
        QTest::newRow("replaced, removed in one pass") << true << true;
    }
    void aRemovedSiteStaysOutOfTheFeed()
    {
        QFETCH(bool, replace);
        QFETCH(bool, severalAtOnce);
        const QStringList feed{"http://a.test/", "http://b.test/", "http://c.test/",
                               "http://d.test/"};
        SiteList list;
        list.add(feed);
        QSignalSpy removedChanged(&list, &SiteList::removedEntriesChanged);
        if (severalAtOnce) {
            list.remove(QList<int>{1, 3});
        } else {
            list.remove(3);
            list.remove(1);
        }
        QVERIFY(!removedChanged.isEmpty());
        QCOMPARE(list.removedEntries(), (QStringList{"http://b.test/", "http://d.test/"}));
        const SiteList::FeedTaken taken =
            list.takeFeed(feed, replace ? SiteList::FeedUse::Replace : SiteList::FeedUse::Add);
        QCOMPARE(taken.keptOut, 2);
        QCOMPARE(taken.leftOut, 0);
        QCOMPARE(list.entryTexts(), (QStringList{"http://a.test/", "http://c.test/"}));
    }

    // Brought back, a site is in the list again and the feed may list it.
    void aBroughtBackSiteIsListedAgain()
    {
        SiteList list;
        list.add({"http://a.test/", "http://c.test/"});
        list.setRemovedEntries({"http://b.test/", "http://d.test/"});
        QCOMPARE(list.bringBack({"http://b.test/", "http://never-removed.test/"}), 1);
        QCOMPARE(list.entryTexts(),
                 (QStringList{"http://a.test/", "http://b.test/", "http://c.test/"}));
        QCOMPARE(list.removedEntries(), QStringList{"http://d.test/"});
        const SiteList::FeedTaken taken = list.takeFeed(
            {"http://b.test/", "http://d.test/", "http://e.test/"}, SiteList::FeedUse::Add);
        QCOMPARE(taken.keptOut, 1);
        QCOMPARE(list.entryTexts(), (QStringList{"http://a.test/", "http://b.test/",
                                                 "http://c.test/", "http://e.test/"}));
    }

    // The removed sites are kept beside the list, saved with it; a removal
    // not saved yet is a change of the list's.
    void theRemovedSitesAreSavedBesideTheList()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ADConfig.dll"));
        SiteList list;
        list.add({"http://a.test/", "http://b.test/"});
        QString error;
        QVERIFY(list.save(path, &error));
        QVERIFY(!list.differsFrom(path));
        list.remove(0);
        QVERIFY(list.differsFrom(path));
        QVERIFY(list.save(path, &error));
        QVERIFY(!list.differsFrom(path));
        QFile removed(dir.filePath(QStringLiteral("removed-sites.txt")));
        QVERIFY(removed.open(QIODevice::ReadOnly));
        QCOMPARE(removed.readAll(), QByteArray("http://a.test/\r\n"));
        // Brought back and not saved: a change again.
        list.bringBack({"http://a.test/"});
        QVERIFY(list.differsFrom(path));
    }

    // A place kept from an earlier run is taken up on its entry where the
    // list still holds it, else at its row as a gap.
    void aKeptPlaceIsTakenUp_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("gap");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("next");
        const QStringList abcd{"http://a/", "http://b/", "http://c/", "http://d/"};
        QTest::newRow("on its entry") << abcd << "http://c/" << 2 << false << 2 << 3;
        QTest::newRow("the entry moved: found by its text")
            << QStringList{"http://0/", "http://a/", "http://b/", "http://c/"} << "http://b/" << 1
            << false << 2 << 3;
        QTest::newRow("the entry twice: the one nearer its row")
            << QStringList{"http://a/", "http://a/", "http://b/", "http://b/"} << "http://b/" << 3
            << false << 3 << 4;
        QTest::newRow("the entry gone: a gap at its row")
            << abcd << "http://gone/" << 1 << false << -1 << 1;
        QTest::newRow("a gap before its entry") << abcd << "http://d/" << 3 << true << -1 << 3;
        QTest::newRow("a row beyond the list: the end")
            << abcd << "http://gone/" << 9 << false << -1 << 4;
        QTest::newRow("no place") << abcd << QString() << -1 << false << -1 << 0;
    }
    void aKeptPlaceIsTakenUp()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, entry);
        QFETCH(int, row);
        QFETCH(bool, gap);
        QFETCH(int, selected);
        QFETCH(int, next);
        SiteList list;
        list.add(entries);
        list.restorePlace({entry, row, gap});
        QCOMPARE(list.selectedIndex(), selected);
        QCOMPARE(list.nextIndex(), next);
        // What is kept again is the place taken up.
        if (row >= 0 && selected >= 0)
            QCOMPARE(list.place(), (SiteList::Place{list.entry(selected), selected, false}));
    }

    // Deleting the current entry keeps the place: the next step forward
    // opens the entry that followed it, the step back the one before; the
    // place follows rows added before it, and goes once another is picked.
    void aDeletedEntryLeavesItsPlace()
    {
        SiteList list;
        list.add({"http://b/", "http://d/", "http://f/", "http://h/"});
        QSignalSpy changed(&list, &SiteList::changed);
        list.setSelectedIndex(2);
        list.remove(2);
        QVERIFY(changed.count() >= 2);
        QCOMPARE(list.selectedIndex(), -1);
        QCOMPARE(list.nextIndex(), 2);
        QCOMPARE(list.previousIndex(), 1);
        QCOMPARE(list.shownPosition(), 2);
        list.add({"http://a/"});
        QCOMPARE(list.entry(list.nextIndex()), QStringLiteral("http://h/"));
        list.remove(0);
        QCOMPARE(list.entry(list.nextIndex()), QStringLiteral("http://h/"));
        list.setSelectedIndex(0);
        QCOMPARE(list.nextIndex(), 1);
        QCOMPARE(list.shownPosition(), 1);
    }

    void itsFileIsTheSameListInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("differs");
        QTest::newRow("the same order") << QByteArray("http://a/\r\nhttp://b/\r\n") << false;
        QTest::newRow("put in order by hand") << QByteArray("http://b/\r\nhttp://a/\r\n") << false;
        QTest::newRow("one more") << QByteArray("http://a/\r\nhttp://b/\r\nhttp://c/\r\n") << true;
        QTest::newRow("another entry") << QByteArray("http://a/\r\nhttp://x/\r\n") << true;
    }
    void itsFileIsTheSameListInAnyOrder()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, differs);
        QTemporaryDir dir;
        const QString path = dir.filePath("ADConfig.dll");
        QVERIFY(writeBytes(path, file));
        SiteList list;
        list.add({"http://a/", "http://b/"});
        QCOMPARE(list.differsFrom(path), differs);
        QString error;
        QVERIFY(list.save(path, &error));
        QVERIFY(!list.differsFrom(path));
    }
};

QTEST_GUILESS_MAIN(TestSiteList)
#include "test_sitelist.moc"
