#include "app/PendingSiteList.h"
#include "article/SiteListBox.h"

#include <QTest>

using namespace quillcast;

class TestPendingSiteList : public QObject
{
    Q_OBJECT

private slots:
    // The entries come out the same whether the thread made them, was
    // still at work when they were taken, or never ran.
    void entriesDoNotDependOnTheThread_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("never started") << "never";
        QTest::newRow("taken at once after the start") << "at once";
        QTest::newRow("taken once the work is done") << "done";
    }
    void entriesDoNotDependOnTheThread()
    {
        QFETCH(QString, when);
        const QByteArray bytes = "http://c.test/\r\nhttp://a.test/\r\n\r\nhttp://B.test/";
        const QStringList expected{"", "http://a.test/", "http://B.test/", "http://c.test/"};
        QObject context;
        int doneCalls = 0;
        PendingSiteList list(bytes);
        if (when != "never")
            list.start(&context, [&doneCalls] { ++doneCalls; });
        if (when == "done")
            QTRY_COMPARE(doneCalls, 1);
        const PendingSiteList::Entries taken = list.take();
        QCOMPARE(taken.entries, expected);
        // Each entry's site key comes with it, whoever made them.
        QCOMPARE(taken.keys, QStringList({"", "a.test", "b.test", "c.test"}));
        // The thread reports once it ends, even when it was not waited for.
        if (when != "never")
            QTRY_COMPARE(doneCalls, 1);
        QCOMPARE(doneCalls, when == "never" ? 0 : 1);
    }

    // A file longer than the list keeps its order: the list takes its first
    // lines, not its first sorted ones.
    void longerFileIsLeftInItsOrder()
    {
        QByteArray bytes;
        for (int i = SiteListBox::kMaxEntries; i >= 0; --i)
            bytes += "http://site" + QByteArray::number(i) + ".test/\n";
        const QStringList entries = PendingSiteList::entries(bytes);
        QCOMPARE(entries.size(), SiteListBox::kMaxEntries + 1);
        QCOMPARE(entries.first(),
                 QStringLiteral("http://site%1.test/").arg(SiteListBox::kMaxEntries));
        QCOMPARE(entries.last(), QStringLiteral("http://site0.test/"));

        bytes = bytes.sliced(bytes.indexOf('\n') + 1);
        const QStringList sorted = PendingSiteList::entries(bytes);
        QCOMPARE(sorted.size(), SiteListBox::kMaxEntries);
        QCOMPARE(sorted.first(), QStringLiteral("http://site0.test/"));
    }

    // A context that is gone by the end of the work is not called.
    void goneContextIsNotCalled()
    {
        int doneCalls = 0;
        {
            auto context = std::make_unique<QObject>();
            PendingSiteList list("http://a.test/\n");
            list.start(context.get(), [&doneCalls] { ++doneCalls; });
            context.reset();
        }
        QCoreApplication::processEvents();
        QCOMPARE(doneCalls, 0);
    }
};

QTEST_GUILESS_MAIN(TestPendingSiteList)
#include "test_pendingsitelist.moc"
