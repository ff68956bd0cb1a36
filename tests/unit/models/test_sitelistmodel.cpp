#include "models/SiteList.h"
#include "models/SiteListModel.h"
#include "models/SiteListOrder.h"

#include <QItemSelectionModel>
#include <QPixmap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

using namespace quillcast;

namespace {

QStringList stableSortedAsQtCompares(QStringList texts)
{
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

QStringList addedOneByOne(int capacity, const QStringList& first, const QStringList& then)
{
    SiteListModel model(capacity);
    for (const QString& text : first + then)
        model.add(text);
    return model.entries();
}

// The text a tooltip shows for the given tooltip text: Qt renders it as
// rich text when Qt::mightBeRichText says so.
QString shownText(const QString& toolTip)
{
    QTextDocument document;
    if (Qt::mightBeRichText(toolTip))
        document.setHtml(toolTip);
    else
        document.setPlainText(toolTip);
    return document.toPlainText();
}

using RowRanges = QList<QPair<int, int>>;

} // namespace

class TestSiteListModel : public QObject
{
    Q_OBJECT

private slots:
    void keepsCaseIgnoringOrderWithAddedEntriesAfterTheirEquals_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("into an empty list")
            << QStringList{} << QStringList{"http://b/", "http://A/", "http://c/", "http://a/"}
            << QStringList{"http://A/", "http://a/", "http://b/", "http://c/"};
        QTest::newRow("merged after the equals already there")
            << QStringList{"http://B/", "http://d/"}
            << QStringList{"http://e/", "http://b/", "http://a/", "http://D/"}
            << QStringList{"http://a/", "http://B/", "http://b/",
                           "http://d/", "http://D/", "http://e/"};
        QTest::newRow("all before, all after")
            << QStringList{"m"} << QStringList{"z", "a", "Z", "A"}
            << QStringList{"a", "A", "m", "z", "Z"};
    }
    void keepsCaseIgnoringOrderWithAddedEntriesAfterTheirEquals()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, then);
        QFETCH(QStringList, expected);
        SiteListModel model(100);
        QCOMPARE(model.addAll(first), int(first.size()));
        QCOMPARE(model.addAll(then), int(then.size()));
        QCOMPARE(model.entries(), expected);
        QCOMPARE(addedOneByOne(100, first, then), expected);
        QCOMPARE(model.rowCount(), int(expected.size()));
        for (int row = 0; row < int(expected.size()); ++row)
            QCOMPARE(model.data(model.index(row), Qt::DisplayRole).toString(), expected.at(row));
    }

    void aBatchGivesWhatAddingOneByOneGives()
    {
        // Few distinct letters, so that many texts are equal but for case.
        QRandomGenerator random(7);
        auto texts = [&random](int n) {
            QStringList list;
            for (int i = 0; i < n; ++i) {
                QString text;
                for (int j = 0; j < 3; ++j)
                    text += QChar(char16_t((random.bounded(2) ? u'a' : u'A') + random.bounded(3)));
                list.append(text + QString::number(i));
                list.last().truncate(3 + random.bounded(2));
            }
            return list;
        };
        for (int round = 0; round < 20; ++round) {
            const QStringList first = texts(random.bounded(40));
            const QStringList then = texts(random.bounded(40));
            const int capacity = 30 + random.bounded(40);
            SiteListModel model(capacity);
            model.addAll(first);
            model.addAll(then);
            QCOMPARE(model.entries(), addedOneByOne(capacity, first, then));
        }
    }

    void ordersAsQtsCaseInsensitiveComparisonDoes()
    {
        // Punctuation between the cases of ASCII letters, accents, a sign
        // that folds to an ASCII letter, a character outside the BMP.
        const QStringList texts = {"http://b_/",
                                   "http://bA/",
                                   "http://B[/",
                                   "http://b/",
                                   "http://ba",
                                   QString::fromUtf8("http://été/"),
                                   QString::fromUtf8("http://Éte/"),
                                   "http://ea/",
                                   QString::fromUtf8("http://\u212A/"),
                                   "http://k/",
                                   "http://L/",
                                   QString::fromUtf8("http://\U0001F600/"),
                                   "http://~/",
                                   "http://{/",
                                   "HTTP://A/",
                                   "http:",
                                   ""};
        SiteListModel batch(100);
        batch.addAll(texts);
        QCOMPARE(batch.entries(), stableSortedAsQtCompares(texts));
        SiteListModel oneByOne(100);
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            oneByOne.add(*it);
        QCOMPARE(oneByOne.entries(),
                 stableSortedAsQtCompares(QStringList(texts.rbegin(), texts.rend())));
    }

    void sortsTextsThatDifferFarAlongAsQtDoes()
    {
        // Texts that share long starts and differ only further on, equal
        // but for case, end where others go on with NUL or with nothing,
        // or leave ASCII anywhere along: the order a quick comparison of
        // the first bytes after the shared start could get wrong.
        const QStringList starts = {"", "http://", "HTTP://www.", "http://www.articlebase"};
        const QStringList tails = {"a",
                                   "A",
                                   "b",
                                   "B",
                                   QString(QChar(0)),
                                   "-",
                                   "/",
                                   "~",
                                   "_",
                                   QString::fromUtf8("é"),
                                   QString::fromUtf8("É"),
                                   "z"};
        QRandomGenerator random(12);
        for (int round = 0; round < 40; ++round) {
            // One start for the whole batch in most rounds, so that the
            // shared start is long; several in the others.
            const bool oneStart = round % 4 != 0;
            const QString batchStart = starts.at(random.bounded(int(starts.size())));
            QStringList texts;
            const int count = 1 + random.bounded(150);
            for (int i = 0; i < count; ++i) {
                QString text =
                    oneStart ? batchStart : starts.at(random.bounded(int(starts.size())));
                const int length = random.bounded(14);
                for (int j = 0; j < length; ++j)
                    text += tails.at(random.bounded(round % 2 ? 4 : int(tails.size())));
                texts.append(text);
            }
            const QStringList expected = stableSortedAsQtCompares(texts);
            QCOMPARE(sortedForSiteList(texts), expected);
            const qsizetype first = random.bounded(int(texts.size()) + 1);
            QCOMPARE(sortedForSiteList(texts, first), stableSortedAsQtCompares(texts.first(first)));
            SiteListModel model(1000);
            model.addAll(texts);
            QCOMPARE(model.entries(), expected);
        }
    }

    void stopsAtItsCapacity()
    {
        SiteListModel model(4);
        QCOMPARE(model.addAll({"d", "c", "b"}), 3);
        QCOMPARE(model.addAll({"z", "a", "y"}), 1);
        QCOMPARE(model.entries(), (QStringList{"b", "c", "d", "z"}));
        QVERIFY(!model.add("e"));
        QCOMPARE(model.addAll({"e"}), 0);
        QCOMPARE(model.count(), 4);
        model.remove(0);
        QVERIFY(model.add("a"));
        QCOMPARE(model.entries(), (QStringList{"a", "c", "d", "z"}));
    }

    void outOfRangeRowsAreNoEntries()
    {
        SiteListModel model(10);
        model.addAll({"a", "b"});
        QCOMPARE(model.entry(-1), QString());
        QCOMPARE(model.entry(2), QString());
        QVERIFY(!model.data(model.index(2), Qt::DisplayRole).isValid());
        model.remove(2);
        model.remove(-1);
        QCOMPARE(model.count(), 2);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void aBatchKeepsTheSelectionOnItsEntry()
    {
        SiteListModel model(100);
        model.addAll({"http://c/", "http://f/"});
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(1), QItemSelectionModel::ClearAndSelect);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.addAll({"http://g/", "http://a/", "http://d/", "http://b/"});
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(selection.currentIndex().row(), 4);
        QCOMPARE(selection.selectedIndexes().size(), 1);
        QCOMPARE(model.entry(selection.selectedIndexes().first().row()),
                 QStringLiteral("http://f/"));
        model.add("http://e/");
        QCOMPARE(model.entry(selection.currentIndex().row()), QStringLiteral("http://f/"));
    }

    void marksComeFromTheSourceAndRefreshAllRows()
    {
        SiteListModel model(10);
        model.addAll({"http://dead.test/", "http://done.test/", "http://plain.test/"});
        QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());

        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        const QIcon icon(pixmap);
        QHash<QString, SiteMark> marks;
        marks["http://dead.test/"] = {icon, "Dead: connection refused"};
        marks["http://done.test/"] = {QIcon(), "Submitted 2026-12-16 14:02"};
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setMarkSource([&marks](const QString& entry) { return marks.value(entry); });
        QCOMPARE(changed.count(), 1);

        QCOMPARE(model.data(model.index(0), Qt::ToolTipRole).toString(),
                 QStringLiteral("Dead: connection refused"));
        QCOMPARE(model.data(model.index(0), Qt::DecorationRole).value<QIcon>().cacheKey(),
                 icon.cacheKey());
        QCOMPARE(model.data(model.index(1), Qt::ToolTipRole).toString(),
                 QStringLiteral("Submitted 2026-12-16 14:02"));
        QVERIFY(!model.data(model.index(1), Qt::DecorationRole).isValid());
        QVERIFY(!model.data(model.index(2), Qt::ToolTipRole).isValid());
        QCOMPARE(model.data(model.index(2), Qt::DisplayRole).toString(),
                 QStringLiteral("http://plain.test/"));

        marks["http://plain.test/"] = {QIcon(), "Thank you"};
        model.refreshMarks();
        QCOMPARE(changed.count(), 2);
        const QList<QVariant> args = changed.last();
        QCOMPARE(args.at(0).toModelIndex().row(), 0);
        QCOMPARE(args.at(1).toModelIndex().row(), 2);
        QCOMPARE(model.data(model.index(2), Qt::ToolTipRole).toString(),
                 QStringLiteral("Thank you"));
        QCOMPARE(model.data(model.index(2), Qt::DisplayRole).toString(),
                 QStringLiteral("http://plain.test/"));
    }

    void siteKeysAreWorkedOutOnceAsEntriesEnter()
    {
        SiteListModel model(20);
        model.addAll({"http://B.test/", "http://a.test/"});
        int calls = 0;
        model.setSiteKeyFunction([&calls](const QString& entry) {
            ++calls;
            return QUrl(entry).host().toLower();
        });
        QCOMPARE(calls, 2); // the entries already there
        model.addAll({"http://d.test/", "http://c.test/x", "http://a.test/y"});
        model.add("http://aa.test/");
        model.remove(model.entries().indexOf("http://c.test/x"));
        model.addAll({"http://e.test/"});
        QCOMPARE(calls, 7);
        model.setMarkSource([](const QString& site) {
            return SiteMark{QIcon(), "mark of " + site};
        });
        QStringList keys;
        for (int row = 0; row < model.count(); ++row) {
            QCOMPARE(model.siteKey(row), QUrl(model.entry(row)).host().toLower());
            keys.append(model.siteKey(row));
            // The mark is asked for the entry's kept key.
            QCOMPARE(model.data(model.index(row), Qt::ToolTipRole).toString(),
                     "mark of " + model.siteKey(row));
        }
        QCOMPARE(calls, 7); // showing rows works nothing out again
        QCOMPARE(model.siteKeys(), keys);
        QCOMPARE(model.distinctSiteKeys(),
                 QStringList({"a.test", "aa.test", "b.test", "d.test", "e.test"}));
        model.add("http://A.test/z");
        QCOMPARE(model.distinctSiteKeys(),
                 QStringList({"a.test", "aa.test", "b.test", "d.test", "e.test"}));
        model.add("http://f.test/");
        QCOMPARE(model.distinctSiteKeys().last(), QStringLiteral("f.test"));
    }

    void keysWorkedOutBeforehandAreTakenAsTheyAre_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("calls"); // how often the key function is asked
        // In the list's order, as a list read and sorted elsewhere comes.
        QTest::newRow("in order") << QStringList{"http://a.test/", "http://B.test/x"} << 0;
        // Out of order the keys would not follow their rows: worked out here.
        QTest::newRow("out of order") << QStringList{"http://B.test/x", "http://a.test/"} << 2;
    }
    void keysWorkedOutBeforehandAreTakenAsTheyAre()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, calls);
        const auto key = [](const QString& entry) { return QUrl(entry).host().toLower(); };
        for (bool filled : {false, true}) {
            SiteListModel model(20);
            if (filled)
                model.addAll({"http://c.test/"});
            int asked = 0;
            model.setSiteKeyFunction([&](const QString& entry) {
                ++asked;
                return key(entry);
            });
            asked = 0;
            QStringList keys;
            for (const QString& text : texts)
                keys.append(key(text) + "!"); // marked, to tell them from the function's
            QCOMPARE(model.addAll(texts, keys), int(texts.size()));
            QCOMPARE(asked, calls);
            for (int row = 0; row < model.count(); ++row) {
                const qsizetype given = texts.indexOf(model.entry(row));
                QCOMPARE(model.siteKey(row),
                         given >= 0 && calls == 0 ? keys.at(given) : key(model.entry(row)));
            }
        }
    }

    void refreshingSitesRepaintsOnlyTheirRows_data()
    {
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<RowRanges>("ranges");
        // Rows: a.test/1, a.test/2, b.test, c.test, d.test, a.test (third).
        QTest::newRow("one site, one entry") << QStringList{"c.test"} << RowRanges{{3, 3}};
        QTest::newRow("one site, entries apart")
            << QStringList{"a.test"} << RowRanges{{0, 1}, {5, 5}};
        QTest::newRow("neighbouring sites") << QStringList{"b.test", "c.test"} << RowRanges{{2, 3}};
        QTest::newRow("a site not on the list") << QStringList{"zz.test"} << RowRanges{};
        QTest::newRow("none") << QStringList{} << RowRanges{};
    }
    void refreshingSitesRepaintsOnlyTheirRows()
    {
        QFETCH(QStringList, sites);
        QFETCH(RowRanges, ranges);
        SiteListModel model(20);
        model.setSiteKeyFunction([](const QString& entry) {
            return QUrl(entry).host().toLower().remove(QRegularExpression("^z"));
        });
        model.addAll({"http://a.test/1", "http://a.test/2", "http://b.test/", "http://c.test/",
                      "http://d.test/", "http://za.test/"});
        QCOMPARE(model.siteKey(5), QStringLiteral("a.test"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.refreshMarks(QSet<QString>(sites.cbegin(), sites.cend()));
        RowRanges told;
        for (const QList<QVariant>& args : changed)
            told.append({args.at(0).toModelIndex().row(), args.at(1).toModelIndex().row()});
        QCOMPARE(told, ranges);
    }

    void removingManyAtOnceKeepsThePlace_data()
    {
        QTest::addColumn<int>("selected");     // -1: none
        QTest::addColumn<int>("removedFirst"); // a selected entry removed before, or -1
        QTest::addColumn<QList<int>>("doomed");
        QTest::newRow("selection stays, rows go around it") << 5 << -1 << QList<int>{1, 3, 8, 11};
        QTest::newRow("selection goes with rows before it") << 5 << -1 << QList<int>{0, 2, 5, 9};
        QTest::newRow("selection goes, first rows") << 0 << -1 << QList<int>{0, 1, 2};
        QTest::newRow("selection goes, last rows") << 11 << -1 << QList<int>{10, 11};
        QTest::newRow("no selection") << -1 << -1 << QList<int>{4, 6, 7};
        QTest::newRow("a kept place, rows before it") << -1 << 6 << QList<int>{0, 3, 9};
        QTest::newRow("a kept place, the row at it") << -1 << 6 << QList<int>{2, 6, 7};
        QTest::newRow("unsorted, repeated, out of range")
            << 4 << -1 << QList<int>{9, 1, 9, 40, -2, 3};
        QTest::newRow("everything") << 3 << -1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
    void removingManyAtOnceKeepsThePlace()
    {
        QFETCH(int, selected);
        QFETCH(int, removedFirst);
        QFETCH(QList<int>, doomed);
        QStringList texts;
        for (int i = 0; i < (removedFirst >= 0 ? 13 : 12); ++i)
            texts.append(QStringLiteral("http://e%1.test/").arg(i, 2, 10, QLatin1Char('0')));
        SiteList list;
        list.add(texts);
        if (removedFirst >= 0) {
            list.setSelectedIndex(removedFirst);
            list.remove(removedFirst);
        }
        list.setSelectedIndex(selected);
        QCOMPARE(list.count(), 12);
        const QStringList before = list.entryTexts();
        const int place = removedFirst >= 0 ? removedFirst : -1;
        QCOMPARE(list.nextIndex(), selected >= 0 ? selected + 1 : std::max(place, 0));

        list.remove(doomed);

        // What must come of it: the entries that stay, in order; the
        // selection on its entry if that stays, or else its place kept.
        QList<int> going;
        for (int i : doomed) {
            if (i >= 0 && i < before.size() && !going.contains(i))
                going.append(i);
        }
        const auto goingBefore = [&going](int row) {
            return int(
                std::count_if(going.cbegin(), going.cend(), [row](int i) { return i < row; }));
        };
        QStringList staying;
        for (int i = 0; i < before.size(); ++i) {
            if (!going.contains(i))
                staying.append(before.at(i));
        }
        int expectedSelected = -1;
        int expectedPlace = -1;
        if (selected >= 0 && !going.contains(selected))
            expectedSelected = selected - goingBefore(selected);
        else if (selected >= 0)
            expectedPlace = selected - goingBefore(selected);
        else if (place >= 0)
            expectedPlace = place - goingBefore(place);
        QCOMPARE(list.entryTexts(), staying);
        QCOMPARE(list.selectedIndex(), expectedSelected);
        const int next = expectedSelected >= 0 ? expectedSelected + 1 : std::max(expectedPlace, 0);
        QCOMPARE(list.nextIndex(), next);
        QCOMPARE(list.shownPosition(), next);
        QCOMPARE(list.previousIndex(), expectedSelected >= 0 ? expectedSelected - 1
                                       : expectedPlace >= 0  ? expectedPlace - 1
                                                             : -1);
        // Keys follow the entries that stay.
        for (int row = 0; row < list.count(); ++row)
            QCOMPARE(list.entries().siteKey(row), list.entry(row));
    }

    void tooltipsShowTheirTextToTheLetter_data()
    {
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("markup") << "Submitted 2026-12-16 14:02 \u2014 <b>Bold</b> "
                                   "<img src=\"file:///nonexistent/quillcast.png\"> "
                                   "<font size=7 color=red>DEAD</font>";
        QTest::newRow("an image alone") << "Submitted 2026-12-16 14:02 \u2014 Thanks <img "
                                           "src=\"file:///nonexistent/zero\">";
        QTest::newRow("several lines")
            << "Submitted 2026-12-16 14:02 \u2014 <i>Thanks</i>\nMoved to <b>x.test</b> (checked "
               "2026-12-16)";
        QTest::newRow("entities") << "Submitted 2026-12-16 14:02 \u2014 <p>&lt;b&gt; &amp; co";
        QTest::newRow("plain") << "Filled 2026-12-16 14:02, not submitted\n1 < 2 & 3 > 2";
    }
    void tooltipsShowTheirTextToTheLetter()
    {
        QFETCH(QString, toolTip);
        SiteListModel model(10);
        model.add("http://site.test/");
        model.setMarkSource([&](const QString&) { return SiteMark{QIcon(), toolTip}; });
        const QString shown = model.data(model.index(0), Qt::ToolTipRole).toString();
        QCOMPARE(shownText(shown), toolTip);
    }

    void screenReadersGetTheMarkAsTheEntrysDescription_data()
    {
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("description");
        QTest::newRow("submitted") << "Submitted 2026-12-16 14:02 \u2014 Thank you"
                                   << "Submitted 2026-12-16 14:02 \u2014 Thank you";
        QTest::newRow("dead") << "Dead: connection refused (checked 2026-12-16)"
                              << "Dead: connection refused (checked 2026-12-16)";
        QTest::newRow("several lines, one spoken line")
            << "Filled 2026-12-16 14:02, not submitted\nAlive (checked 2026-12-16)"
            << "Filled 2026-12-16 14:02, not submitted; Alive (checked 2026-12-16)";
        // Markup is read out as written, not escaped as for a tooltip.
        QTest::newRow("markup") << "Submitted 2026-12-16 14:02 \u2014 <b>Thanks</b> & co"
                                << "Submitted 2026-12-16 14:02 \u2014 <b>Thanks</b> & co";
        QTest::newRow("no mark") << QString() << QString();
    }
    void screenReadersGetTheMarkAsTheEntrysDescription()
    {
        QFETCH(QString, toolTip);
        QFETCH(QString, description);
        SiteListModel model(10);
        model.add("http://site.test/");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setMarkSource([&](const QString&) { return SiteMark{QIcon(), toolTip}; });
        const QVariant given = model.data(model.index(0), Qt::AccessibleDescriptionRole);
        QCOMPARE(given.toString(), description);
        QCOMPARE(given.isValid(), !description.isEmpty());
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(),
                 QStringLiteral("http://site.test/"));
        // Views hear that the descriptions changed with the marks.
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.last().at(2).value<QList<int>>().contains(Qt::AccessibleDescriptionRole));
    }
};

QTEST_MAIN(TestSiteListModel)
#include "test_sitelistmodel.moc"
