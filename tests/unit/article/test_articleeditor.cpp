#include "models/ArticleModel.h"
#include "support/Files.h"
#include "support/TestApp.h"

#include "models/SessionState.h"
#include "platform/TextFile.h"
#include "widgets/LoadingBar.h"
#include "widgets/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// A body file of `lines` lines of prose, each ended by CR LF: long enough to
// go into its box in pieces.
QByteArray longBody(int lines)
{
    QByteArray body;
    for (int i = 0; i < lines; ++i)
        body += "Line " + QByteArray::number(i) +
                " of a body far longer than any directory site takes.\r\n";
    return body;
}

// The data files of a start-up that reads the article: a fresh list of one
// site, a short title and other parts, and the given body.
bool writeArticle(TestApp& t, const QByteArray& body)
{
    bool ok = writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\n");
    for (const char* part : {"title.dll", "summary.dll", "resource.dll", "keywords.dll"})
        ok = writeBytes(t.path(part), "x\r\n") && ok;
    return writeBytes(t.path("body.dll"), body) && ok;
}

} // namespace

class TestArticleEditor : public QObject
{
    Q_OBJECT

private slots:
    void countersFollowEveryChange()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        QTest::keyClicks(f.summaryEdit, "ab");
        QCOMPARE(f.summaryLengthLabel->text(), QStringLiteral("2"));
        QTest::keyClick(f.summaryEdit, Qt::Key_Return);
        QCOMPARE(f.summaryLengthLabel->text(), QStringLiteral("4"));
        QTest::keyClicks(f.summaryEdit, "cd");
        QCOMPARE(f.summaryLengthLabel->text(), QStringLiteral("6"));
        QCOMPARE(f.summaryEdit->text(), QStringLiteral("ab\r\ncd"));
        f.titleEdit->setText(QString::fromUtf8("Né"));
        QCOMPARE(f.titleLengthLabel->text(), QStringLiteral("2"));
        f.bodyEdit->setText("x\r\n\r\n");
        QCOMPARE(f.bodyLengthLabel->text(), QStringLiteral("5"));
        f.bodyEdit->setText("");
        QCOMPARE(f.bodyLengthLabel->text(), QStringLiteral("0"));
    }

    void saveWritesTheSixFilesByteForByteAndHides()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://b.test/", "http://A.test/"});
        f.titleEdit->setText("Eight ch");
        f.summaryEdit->setText("ab\r\ncd");
        f.bodyEdit->setText(QString::fromUtf8("body é\r\n"));
        f.resourceEdit->setText(QString());
        f.keywordsEdit->setText("k1,k2");
        f.show();
        QVERIFY(f.saveAndClose());
        QVERIFY(!f.isVisible());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray("http://A.test/\r\nhttp://b.test/\r\n"));
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("Eight ch\r\n"));
        QCOMPARE(bytesOf(t.path("summary.dll")), QByteArray("ab\r\ncd\r\n"));
        QCOMPARE(bytesOf(t.path("body.dll")), QByteArray("body \xc3\xa9\r\n\r\n"));
        QCOMPARE(bytesOf(t.path("resource.dll")), QByteArray("\r\n"));
        QCOMPARE(bytesOf(t.path("keywords.dll")), QByteArray("k1,k2\r\n"));
        QCOMPARE(t.toolkit.shown.size(), 0);
    }

    void savedArticleComesBackExactlyAfterARestart()
    {
        TestApp t;
        t.start();
        const QStringList texts{"Title", "ab\r\ncd", "Body ends with a break\r\n", "", "one two"};
        for (int i = 0; i < 5; ++i)
            t.app->article().setText(kArticleParts[i], texts[i]);
        t.articleEditor().siteList->addEntries({"http://x.test/", "http://y.test/"});
        QVERIFY(t.articleEditor().saveAndClose());
        for (int round = 0; round < 2; ++round) {
            t.app.reset();
            t.start();
            ArticleEditor& editor = t.articleEditor();
            const QStringList shown{editor.titleEdit->text(), editor.summaryEdit->text(),
                                    editor.bodyEdit->text(), editor.resourceEdit->text(),
                                    editor.keywordsEdit->text()};
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(t.app->article().text(kArticleParts[i]), texts[i]);
                QCOMPARE(shown[i], texts[i]);
            }
            QCOMPARE(t.articleEditor().siteList->entries(),
                     (QStringList{"http://x.test/", "http://y.test/"}));
            QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
            QCOMPARE(t.articleEditor().summaryLengthLabel->text(), QStringLiteral("6"));
            QVERIFY(t.articleEditor().saveAndClose());
        }
    }

    void longTitleAndKeywordsAreSavedWhole()
    {
        TestApp t;
        t.start();
        const QString longText(40000, QLatin1Char('t'));
        t.articleEditor().titleEdit->setText(longText);
        t.articleEditor().keywordsEdit->setText(longText + "k");
        QVERIFY(t.articleEditor().saveAndClose());
        QCOMPARE(bytesOf(t.path("title.dll")), longText.toUtf8() + "\r\n");
        QCOMPARE(bytesOf(t.path("keywords.dll")), longText.toUtf8() + "k\r\n");
        QCOMPARE(t.articleEditor().titleLengthLabel->text(), QStringLiteral("40000"));
    }

    void emptyListSavesAnEmptyFile()
    {
        TestApp t;
        t.start();
        QVERIFY(t.articleEditor().saveAndClose());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")), QByteArray());
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("\r\n"));
    }

    void cancelOnlyHides()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.bodyEdit->setText("edited");
        f.show();
        f.cancel();
        QVERIFY(!f.isVisible());
        QVERIFY(!QFile::exists(t.path("body.dll")));
        QCOMPARE(f.bodyEdit->text(), QStringLiteral("edited"));
    }

    void closeBoxHidesAndKeepsTheArticle()
    {
        TestApp t;
        t.start();
        ArticleEditor* before = &t.articleEditor();
        before->titleEdit->setText("kept");
        before->siteList->addEntry("http://kept.test/");
        before->show();
        QVERIFY(before->close() == false);
        QVERIFY(!before->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(&t.articleEditor(), before);
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("kept"));
        QCOMPARE(t.articleEditor().siteList->count(), 1);
    }

    void failedSaveNamesTheFileAndStaysOpen()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        // A folder in the way of "body.dll" makes that one file unwritable.
        QVERIFY(QDir(t.dir.path()).mkdir("body.dll"));
        QVERIFY(TextFile::writeValues(t.path("keywords.dll"), {"old keywords"}));
        f.titleEdit->setText("new title");
        f.keywordsEdit->setText("new keywords");
        f.show();
        QVERIFY(!f.saveAndClose());
        QVERIFY(f.isVisible());
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY(t.toolkit.shown.first().prompt.contains("body.dll"));
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("new title\r\n"));
        QCOMPARE(bytesOf(t.path("keywords.dll")), QByteArray("old keywords\r\n"));
    }

    void deleteAsksAndRemovesOnOk_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("Delete, OK") << 46 << Toolkit::Answer::Ok << 4;
        QTest::newRow("keypad decimal point, OK") << 110 << Toolkit::Answer::Ok << 4;
        QTest::newRow("Delete, Cancel") << 46 << Toolkit::Answer::Cancel << 5;
        QTest::newRow("another key") << 40 << Toolkit::Answer::Ok << 5;
    }
    void deleteAsksAndRemovesOnOk()
    {
        QFETCH(int, keyCode);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(int, remaining);
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/", "http://d/", "http://e/"});
        f.siteList->setSelectedIndex(2);
        t.toolkit.answers = {answer};
        f.onSiteListKeyUp(keyCode);
        QCOMPARE(f.siteList->count(), remaining);
        QCOMPARE(f.totalLabel->text(), QString::number(remaining));
        if (keyCode == 46 || keyCode == 110) {
            QCOMPARE(t.toolkit.shown.size(), 1);
            const Toolkit::Message& m = t.toolkit.shown.first();
            QCOMPARE(m.prompt, QStringLiteral("Are you sure you want to delete http://c/?"));
            QCOMPARE(m.title, QStringLiteral("Confirm Delete?"));
            QCOMPARE(m.buttons, Toolkit::Buttons::OkCancel);
            QCOMPARE(m.defaultButton, Toolkit::Answer::Cancel);
            QCOMPARE(m.icon, Toolkit::Icon::Critical);
        } else {
            QVERIFY(t.toolkit.shown.isEmpty());
        }
        QCOMPARE(f.siteList->selectedIndex(), remaining == 4 ? -1 : 2);
        QVERIFY(!f.siteList->entries().contains("http://c/") || remaining == 5);
    }

    void keypadKeysReachTheHandlerWithTheirCodes()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/"});
        f.show();
        f.siteList->setSelectedIndex(0);
        t.toolkit.answers = {Toolkit::Answer::Ok};
        QTest::keyClick(f.siteList, Qt::Key_Period, Qt::KeypadModifier);
        QCOMPARE(f.siteList->entries(), QStringList{"http://b/"});
        t.toolkit.answers = {Toolkit::Answer::Ok};
        f.siteList->setSelectedIndex(0);
        QTest::keyClick(f.siteList, Qt::Key_Delete);
        QCOMPARE(f.siteList->count(), 0);
        QCOMPARE(f.totalLabel->text(), QStringLiteral("0"));
    }

    void deleteWithNothingSelectedRemovesNothing()
    {
        TestApp t;
        t.start();
        t.articleEditor().siteList->addEntry("http://a/");
        t.articleEditor().onSiteListKeyUp(46);
        QCOMPARE(t.toolkit.shown.first().prompt,
                 QStringLiteral("Are you sure you want to delete ?"));
        QCOMPARE(t.articleEditor().siteList->count(), 1);
    }

    void doubleClickResumesThereAndSaves()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/"});
        f.titleEdit->setText("T");
        f.show();
        t.browser->navigations.clear();
        f.siteList->setSelectedIndex(2);
        f.resumeAtSelectedSite();
        QCOMPARE(t.browser->navigations, QStringList{"http://c/"});
        QVERIFY(!f.isVisible());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray("http://a/\r\nhttp://b/\r\nhttp://c/\r\n"));
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("T\r\n"));
        // The next step continues after the resumed site: here, the end.
        t.mainWindow().nextSite();
        QCOMPARE(t.toolkit.beeps, 1);
    }

    // Enter on an entry resumes there as a double-click does: the site
    // opens in the main window and the editor saves and closes.
    void enterOnAnEntryResumesThere_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterOnAnEntryResumesThere()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/"});
        f.show();
        f.siteList->setFocus();
        f.siteList->setSelectedIndex(1);
        t.browser->navigations.clear();
        QTest::keyClick(f.siteList, Qt::Key(key), modifiers);
        QCOMPARE(t.browser->navigations, QStringList{"http://b/"});
        QVERIFY(!f.isVisible());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray("http://a/\r\nhttp://b/\r\nhttp://c/\r\n"));
    }

    // Shift+F10 and the Menu key open the list's menu, whose Delete asks
    // as the Delete key does and removes the entry on OK.
    void keyboardMenuDeletesAsTheDeleteKeyDoes_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"http://a/", "http://b/", "http://c/"};
        QTest::newRow("Shift+F10, OK")
            << QKeySequence(Qt::SHIFT | Qt::Key_F10) << Toolkit::Answer::Ok
            << QStringList{"http://a/", "http://c/"};
        QTest::newRow("Menu key, OK") << QKeySequence(Qt::Key_Menu) << Toolkit::Answer::Ok
                                      << QStringList{"http://a/", "http://c/"};
        QTest::newRow("Menu key, Cancel")
            << QKeySequence(Qt::Key_Menu) << Toolkit::Answer::Cancel << all;
    }
    void keyboardMenuDeletesAsTheDeleteKeyDoes()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(QStringList, remaining);
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/"});
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.siteList->setFocus();
        f.siteList->setSelectedIndex(1);
        QTest::keySequence(f.siteList, keys);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(f.deleteEntryAction));
        QVERIFY(f.deleteEntryAction->isEnabled());
        t.toolkit.shown.clear();
        t.toolkit.answers = {answer};
        QTest::keyClick(menu, QKeySequence::mnemonic(f.deleteEntryAction->text())[0].key());
        QTRY_VERIFY(!t.toolkit.shown.isEmpty());
        QCOMPARE(t.toolkit.shown.size(), 1);
        QCOMPARE(t.toolkit.shown.last().prompt,
                 QStringLiteral("Are you sure you want to delete http://b/?"));
        QCOMPARE(f.siteList->entries(), remaining);
        QCOMPARE(f.totalLabel->text(), QString::number(remaining.size()));
    }

    // Each step of the selection by the keys tells screen readers the new
    // place: its number, the count and the entry.
    void arrowKeysSayTheNewPlace_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << 3;
        QTest::newRow("Home") << 3 << int(Qt::Key_Home) << 0;
    }
    void arrowKeysSayTheNewPlace()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        const QStringList entries{"http://a/", "http://b/", "http://c/", "http://d/"};
        f.siteList->addEntries(entries);
        f.show();
        f.siteList->setFocus();
        f.siteList->setSelectedIndex(from);
        f.siteList->setCurrentIndex(f.siteList->item(from));
        QTest::keyClick(f.siteList, Qt::Key(key));
        QCOMPARE(f.siteList->selectedIndex(), to);
        const QString description =
            QAccessible::queryAccessibleInterface(f.siteList)->text(QAccessible::Description);
        QVERIFY2(
            description.startsWith(QStringLiteral("Site %1 of 4, %2").arg(to + 1).arg(entries[to])),
            qPrintable(description));
    }

    void refreshReplacesTheListFromTheFeed()
    {
        TestApp t;
        t.feeds.documents["http://maker.test/directory/rss.php?c=473"] =
            "<rss><channel><item><link>http://new.test/</link></item></channel></rss>";
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://old1/", "http://old2/"});
        f.siteList->setSelectedIndex(1);
        f.refreshList();
        QCOMPARE(f.siteList->entries(), QStringList{"http://new.test/"});
        QCOMPARE(f.siteList->selectedIndex(), -1);
        QCOMPARE(t.mainWindow().totalLabel->text(), QStringLiteral("1"));
        QVERIFY(!QFile::exists(t.path("ADConfig.dll")));
    }

    void refreshKeepsThePlaceWhenTheFeedStillListsIt()
    {
        TestApp t;
        t.feeds.documents["http://maker.test/directory/rss.php?c=473"] =
            "<rss><channel><item><link>http://b.test/</link></item>"
            "<item><link>http://c.test/</link></item></channel></rss>";
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a.test/", "http://b.test/"});
        f.siteList->setSelectedIndex(1);
        f.refreshList();
        QCOMPARE(f.siteList->entries(), (QStringList{"http://b.test/", "http://c.test/"}));
        QCOMPARE(f.siteList->selectedIndex(), 0);
        QCOMPARE(t.mainWindow().currentLabel->text(), QStringLiteral("1"));
        QCOMPARE(t.mainWindow().totalLabel->text(), QStringLiteral("2"));
    }

    // A refresh that does not get a whole feed naming at least one site
    // leaves the list, its order and its selection exactly as they were,
    // so that the next Save & Close writes them back unharmed.
    void failedRefreshLeavesTheList_data()
    {
        QTest::addColumn<QByteArray>("feed"); // null: the feed cannot be fetched or was cancelled
        QTest::newRow("unreachable or cancelled") << QByteArray();
        QTest::newRow("not xml") << QByteArray("<html><body>Down for maintenance</body></html>");
        QTest::newRow("cut off") << QByteArray("<rss><channel><item><link>http://new.test/");
        QTest::newRow("no entries") << QByteArray("<rss><channel></channel></rss>");
        QTest::newRow("no http entries") << QByteArray(
            "<rss><channel><item><link>https://s.test/</link></item></channel></rss>");
    }
    void failedRefreshLeavesTheList()
    {
        QFETCH(QByteArray, feed);
        TestApp t;
        if (!feed.isNull())
            t.feeds.documents["http://maker.test/directory/rss.php?c=473"] = feed;
        t.start();
        ArticleEditor& f = t.articleEditor();
        const QStringList before{"http://a/", "http://B/", "http://c/",
                                 "http://c/", "",          "http://z/"};
        f.siteList->addEntries(before);
        f.siteList->setSelectedIndex(3);
        const QStringList shown = f.siteList->entries();
        f.refreshList();
        QCOMPARE(t.feeds.fetched.size(), 1);
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY(t.toolkit.shown.first().prompt.startsWith("Hmm. For some reason the XML file"));
        QCOMPARE(f.siteList->entries(), shown);
        QCOMPARE(f.siteList->selectedIndex(), 3);
        QCOMPARE(t.mainWindow().totalLabel->text(), QStringLiteral("6"));
        QVERIFY(f.saveAndClose());
        QCOMPARE(
            bytesOf(t.path("ADConfig.dll")),
            QByteArray("\r\nhttp://a/\r\nhttp://B/\r\nhttp://c/\r\nhttp://c/\r\nhttp://z/\r\n"));
    }

    // After the selected site is deleted, the steps go on from its place:
    // forward to the site that followed it, back to the one before it. The
    // main window shows the new place and count at once.
    void deletingTheCurrentSiteKeepsThePlace_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("opened"); // empty: a beep, nothing opened
        QTest::addColumn<QString>("shownBefore");
        QTest::newRow("middle, Next") << 2 << true << "http://d/"
                                      << "2";
        QTest::newRow("middle, Previous") << 2 << false << "http://b/"
                                          << "2";
        QTest::newRow("first, Next") << 0 << true << "http://b/"
                                     << "0";
        QTest::newRow("first, Previous") << 0 << false << ""
                                         << "0";
        QTest::newRow("last, Next") << 4 << true << ""
                                    << "4";
        QTest::newRow("last, Previous") << 4 << false << "http://d/"
                                        << "4";
    }
    void deletingTheCurrentSiteKeepsThePlace()
    {
        QFETCH(int, selected);
        QFETCH(bool, forward);
        QFETCH(QString, opened);
        QFETCH(QString, shownBefore);
        TestApp t;
        MainWindow& window = t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/", "http://d/", "http://e/"});
        f.siteList->setSelectedIndex(selected);
        t.browser->navigations.clear();
        t.toolkit.answers = {Toolkit::Answer::Ok};
        f.onSiteListKeyUp(46);
        QCOMPARE(f.siteList->selectedIndex(), -1);
        QCOMPARE(window.currentLabel->text(), shownBefore);
        QCOMPARE(window.totalLabel->text(), QStringLiteral("4"));
        if (forward)
            window.nextSite();
        else
            window.previousSite();
        if (opened.isEmpty()) {
            QCOMPARE(t.toolkit.beeps, 1);
            QVERIFY(t.browser->navigations.isEmpty());
            QCOMPARE(window.currentLabel->text(), shownBefore);
        } else {
            QCOMPARE(t.browser->navigations, QStringList{opened});
            QCOMPARE(f.siteList->entry(f.siteList->selectedIndex()), opened);
            QCOMPARE(window.currentLabel->text(), QString::number(f.siteList->selectedIndex() + 1));
        }
    }

    // The place after a deletion moves with the rows around it, and is given
    // up once the author picks an entry.
    void thePlaceOfADeletedSiteFollowsTheList()
    {
        TestApp t;
        MainWindow& window = t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://b/", "http://d/", "http://f/", "http://h/"});
        f.siteList->setSelectedIndex(2);
        t.toolkit.answers = {Toolkit::Answer::Ok};
        f.onSiteListKeyUp(46); // f goes; the place is between d and h
        f.siteList->addEntry("http://a/");
        f.siteList->removeEntry(1); // b
        QCOMPARE(window.currentLabel->text(), QStringLiteral("2"));
        t.browser->navigations.clear();
        window.nextSite();
        QCOMPARE(t.browser->navigations, QStringList{"http://h/"});
        // Picking an entry replaces the place.
        t.toolkit.answers = {Toolkit::Answer::Ok};
        f.onSiteListKeyUp(46); // h goes; the place is at the end
        f.siteList->setSelectedIndex(0);
        QCOMPARE(window.currentLabel->text(), QStringLiteral("1"));
        t.browser->navigations.clear();
        window.nextSite();
        QCOMPARE(t.browser->navigations, QStringList{"http://d/"});
    }

    void removingAnotherSiteKeepsTheSelection()
    {
        TestApp t;
        MainWindow& window = t.start();
        ArticleEditor& f = t.articleEditor();
        f.siteList->addEntries({"http://a/", "http://b/", "http://c/"});
        f.siteList->setSelectedIndex(2);
        f.siteList->removeEntry(0);
        QCOMPARE(f.siteList->selectedIndex(), 1);
        QCOMPARE(window.currentLabel->text(), QStringLiteral("2"));
        QCOMPARE(window.totalLabel->text(), QStringLiteral("2"));
    }

    void escapeIsCancel()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.titleEdit->setFocus();
        QTest::keyClicks(f.titleEdit, "kept");
        QTest::keyClick(f.titleEdit, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.titleEdit->text(), QStringLiteral("kept"));
        QVERIFY(!QFile::exists(t.path("title.dll")));
    }

    void theCreditLineShowsWhatFollowsTheResourceBox()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        QCOMPARE(f.creditEdit->text(),
                 QStringLiteral("Submitted with <a href=\"http://maker.test/software.html\">"
                                "Quillcast</a>."));
        QVERIFY(f.creditEdit->isReadOnly());
        QCOMPARE(f.creditCaption->buddy(), f.creditEdit);
        // It sits under the resource box, clear of it and of the keywords.
        QVERIFY(f.creditEdit->geometry().top() >= f.resourceEdit->geometry().bottom());
        QVERIFY(f.creditEdit->geometry().bottom() < f.keywordsEdit->geometry().top());
    }

    // A long body read at start-up goes into its box from the event loop:
    // a zero-timer fires before the box is full. Meanwhile the box takes no
    // typing, and its text, its counter and the article a page fill reads
    // are already the whole body.
    void aLongBodyLoadsWhileTheEventLoopRuns()
    {
        TestApp t;
        const int lines = 150000;
        const QByteArray body = longBody(lines);
        QVERIFY(writeArticle(t, body));
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        int blocksAtFirstTick = -1;
        QTimer::singleShot(0, &f,
                           [&] { blocksAtFirstTick = f.bodyEdit->document()->blockCount(); });
        // A file's last line break starts no further line.
        const QString whole = QString::fromLatin1(body.chopped(2));
        QCOMPARE(f.bodyEdit->text(), whole);
        QCOMPARE(t.app->articleTexts().body, whole);
        QCOMPARE(f.bodyLengthLabel->text(), QString::number(whole.size()));
        QTRY_VERIFY(blocksAtFirstTick >= 0);
        QVERIFY2(blocksAtFirstTick < lines, qPrintable(QString::number(blocksAtFirstTick)));
        QVERIFY(f.bodyEdit->document()->blockCount() < lines);
        QVERIFY(f.bodyLoadingBar->isVisible());
        QTest::keyClicks(f.bodyEdit, "typed");
        QCOMPARE(f.bodyEdit->text(), whole);

        QTRY_VERIFY_WITH_TIMEOUT(!f.bodyEdit->isLoading(), 60000);
        QCOMPARE(f.bodyEdit->text(), whole);
        QTRY_VERIFY(!f.bodyLoadingBar->isVisible());
        QCOMPARE(f.bodyEdit->text(), whole);
        QCOMPARE(t.app->articleTexts().body, whole);
        QCOMPARE(f.bodyLengthLabel->text(), QString::number(whole.size()));
        QCOMPARE(f.bodyEdit->document()->isUndoAvailable(), false);
        f.bodyEdit->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.bodyEdit, "typed");
        QCOMPARE(f.bodyEdit->text(), whole + "typed");
        QCOMPARE(t.toolkit.shown.size(), 0);
    }

    // A long body that went in while its window was hidden is laid out at
    // the box's real width once: showing the window lays nothing out again,
    // so a paragraph laid out before the first show keeps its lines.
    void aLongBodyLoadedHiddenIsNotLaidOutAgainWhenShown()
    {
        const int lines = 40000;
        MultiLineBox box;
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // as in the editor
        box.resize(400, 300);
        QSignalSpy finished(&box, &MultiLineBox::loadFinished);
        box.setText(QString::fromLatin1(longBody(lines).chopped(2)));
        QVERIFY(box.isLoading());
        QVERIFY(finished.wait(60000));

        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box.document()->documentLayout());
        QVERIFY(layout);
        const int paragraphs = box.document()->blockCount();
        QVERIFY(paragraphs > 100);
        const QTextBlock farDown = box.document()->findBlockByNumber(paragraphs / 2);
        layout->blockBoundingRect(farDown); // lays the paragraph out
        QVERIFY(farDown.layout()->lineCount() > 0);

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY2(farDown.layout()->lineCount() > 0, "the first show laid the document out again");
        QCOMPARE(box.text(), QString::fromLatin1(longBody(lines).chopped(2)));
    }

    // Save & Close pressed while the body is still going into its box saves
    // the whole body, byte for byte, and so does a save after the load.
    void saveWhileALongBodyLoadsSavesItWhole()
    {
        TestApp t;
        const int lines = 150000;
        const QByteArray body = longBody(lines);
        QVERIFY(writeArticle(t, body));
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        QVERIFY(f.bodyEdit->isLoading());
        QVERIFY(f.bodyEdit->document()->blockCount() < lines);
        // The save takes the text the body is loaded from. It writes aside
        // while the event loop turns, so the load may end meanwhile on a
        // quiet machine; what was written is the whole body either way.
        QVERIFY(f.saveAndClose());
        QCOMPARE(bytesOf(t.path("body.dll")), body);
        QTRY_VERIFY_WITH_TIMEOUT(!f.bodyEdit->isLoading(), 60000);
        QVERIFY(writeBytes(t.path("body.dll"), "overwritten\r\n"));
        QVERIFY(f.saveAndClose());
        QCOMPARE(bytesOf(t.path("body.dll")), body);
    }

    // A long text goes into a document of its own away from the window's
    // thread: the box's document is not filled a piece at a time on that
    // thread (where each piece would hold up the window and the browser),
    // and the finished document holds the text exactly, ready for typing.
    void aLongTextIsMadeAwayFromTheWindow()
    {
        const int lines = 40000;
        const QString text = QString::fromLatin1(longBody(lines));
        MultiLineBox box;
        box.resize(361, 329);
        box.show();
        QSignalSpy finished(&box, &MultiLineBox::loadFinished);
        box.setText(text);
        QVERIFY(box.isLoading());
        QTextDocument* first = box.document();
        QSignalSpy changes(first, &QTextDocument::contentsChange);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.textLength(), text.size());
        QVERIFY(!box.isReadOnly());
        // Typing goes into the text, and undoes.
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&box, "tail");
        QCOMPARE(box.text(), text + "tail");
        QCOMPARE(box.textLength(), text.size() + 4);
        box.undo();
        QCOMPARE(box.text(), text);
    }

    // A long text's short lines go into fewer, longer paragraphs (each pass
    // the box makes walks its paragraphs). Whatever is done to them, the
    // box's text and its length are what the same edit makes of the text in
    // a box that holds one line a paragraph, where a line separator typed
    // by Shift+Enter reads as a line break.
    void aJoinedLongTextEditsAsLines_data()
    {
        QTest::addColumn<int>("from"); // document positions, the same in both boxes
        QTest::addColumn<int>("to");   // the edit replaces what lies between
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("undone");
        const int lineEnd = int(longBody(1).size()) - 2; // the first line break
        QTest::newRow("typed within a line") << 100 << 100 << "word" << false;
        QTest::newRow("a line broken") << 100 << 100 << "\n" << false;
        QTest::newRow("two lines run together") << lineEnd << lineEnd + 1 << "" << false;
        QTest::newRow("lines far apart run together") << 500 << 200000 << "" << false;
        QTest::newRow("the whole text replaced") << 0 << 20000000 << "x" << false;
        QTest::newRow("a run of lines replaced, then undone") << 500 << 200000 << "x\ny" << true;
        QTest::newRow("many lines pasted")
            << 100 << 100 << QString("a\nb\n").repeated(5000) << false;
        QTest::newRow("a separator typed") << 100 << 100 << QString(QChar::LineSeparator) << false;
        QTest::newRow("a separator typed, then undone")
            << lineEnd << lineEnd << QString(QChar::LineSeparator) << true;
    }
    void aJoinedLongTextEditsAsLines()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, typed);
        QFETCH(bool, undone);
        const int lines = 8000;
        const QString text = QString::fromLatin1(longBody(lines));
        QVERIFY(text.size() > MultiLineBox::kLoadAtOnce);
        MultiLineBox box;
        box.setText(text);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QVERIFY2(box.document()->blockCount() < lines / 4, "the lines were not joined");
        QPlainTextEdit lineByLine;
        lineByLine.setPlainText(
            QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(lineByLine.document()->blockCount(), lines + 1);

        for (QTextDocument* document : {box.document(), lineByLine.document()}) {
            QTextCursor cursor(document);
            cursor.setPosition(qMin(from, document->characterCount() - 1));
            cursor.setPosition(qMin(to, document->characterCount() - 1), QTextCursor::KeepAnchor);
            cursor.insertText(typed);
        }
        if (undone) {
            box.undo();
            lineByLine.undo();
        }
        const QString expected =
            lineByLine.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.textLength(), expected.size());
    }

    // Save & Close of a long article writes it on a thread of its own while
    // the window's event loop turns (it repaints, and the browser goes on),
    // and the file is exact, edited or not.
    void aLongSaveLetsTheWindowGoOn()
    {
        TestApp t;
        const QByteArray body = longBody(300000);
        QVERIFY(writeArticle(t, body));
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(!f.bodyEdit->isLoading(), 60000);
        for (const QByteArray& added : {QByteArray(), QByteArray("more")}) {
            if (!added.isEmpty()) {
                f.show();
                f.bodyEdit->moveCursor(QTextCursor::End);
                f.bodyEdit->insertPlainText(QString::fromLatin1(added));
            }
            int turns = 0;
            QTimer ticker;
            ticker.setInterval(0);
            connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
            ticker.start();
            QVERIFY(f.saveAndClose());
            ticker.stop();
            QVERIFY2(turns > 0, "the event loop stood still while the article was saved");
            // The file's last line break ends the text's last line.
            QCOMPARE(bytesOf(t.path("body.dll")), body.chopped(2) + added + "\r\n");
        }
    }

    // The count follows the list at once, whatever changes it, without
    // waiting for the pointer to move over the window.
    void theSiteCountFollowsTheList()
    {
        TestApp t;
        t.start();
        ArticleEditor& f = t.articleEditor();
        f.show();
        f.siteList->addEntries({"http://a/", "http://b/"});
        QCOMPARE(f.totalLabel->text(), QStringLiteral("2"));
        f.siteList->removeEntry(0);
        QCOMPARE(f.totalLabel->text(), QStringLiteral("1"));
    }

    // A long document edited after it went in is read back on a thread
    // while the event loop turns, and what was read is kept only until the
    // next change: each edit, and its undoing, shows in the text at once.
    void anEditedLongTextIsReadAsideAndNeverStale()
    {
        const QString text = QString::fromLatin1(longBody(60000));
        MultiLineBox box;
        box.resize(361, 329);
        box.show();
        box.setText(text);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QTextCursor cursor(box.document());
        cursor.setPosition(5);
        cursor.insertText(QStringLiteral("new\n"));
        const QString edited = text.left(5) + "new\r\n" + text.mid(5);

        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
        ticker.start();
        QCOMPARE(box.textAside(), edited);
        ticker.stop();
        QVERIFY2(turns > 0, "the event loop stood still while the text was read");
        QCOMPARE(box.text(), edited);

        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("tail"));
        QCOMPARE(box.text(), edited + "tail");
        box.undo();
        QCOMPARE(box.textAside(), edited);
        QCOMPARE(box.textLength(), edited.size());
        box.setText(QStringLiteral("short"));
        QCOMPARE(box.textAside(), QStringLiteral("short"));
    }

    // A long text given while another loads replaces it: the first one's
    // document never shows up in the box.
    void aLongTextGivenMeanwhileWins()
    {
        const QString first = QString::fromLatin1(longBody(60000));
        const QString second = QString::fromLatin1(longBody(30000)).toUpper();
        MultiLineBox box;
        QSignalSpy finished(&box, &MultiLineBox::loadFinished);
        box.setText(first);
        box.setText(second);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QCOMPARE(box.text(), second);
        // No event: the replaced load's thread is the box's own and tells
        // no one when it ends, so it is given time to hand over a document.
        QTest::qWait(200);
        QCOMPARE(box.text(), second);
        QCOMPARE(finished.size(), 1);
    }

    // Whatever its length, a text comes out of a box as it would had it gone
    // in at once: line breaks of every kind as CR LF, other characters (a
    // paragraph separator too) as they are; a paragraph longer than a piece goes in whole. A short
    // text given meanwhile ends the load.
    void aLongTextComesOutAsAShortOneDoes_data()
    {
        QTest::addColumn<QString>("unit");     // repeated past what loads at once
        QTest::addColumn<QString>("expected"); // the box's text of one unit
        QTest::newRow("CR LF") << "ab\r\n"
                               << "ab\r\n";
        QTest::newRow("lone LF and CR") << "a\nb\r"
                                        << "a\r\nb\r\n";
        QTest::newRow("surrogate pairs") << QString::fromUtf8("x\xF0\x9F\x98\x80\n")
                                         << QString::fromUtf8("x\xF0\x9F\x98\x80\r\n");
        QTest::newRow("one long paragraph") << "word "
                                            << "word ";
        QTest::newRow("separators and NUL") << QString::fromUtf8("a\xE2\x80\xA8"
                                                                 "b\xE2\x80\xA9"
                                                                 "c") +
                                                   QChar(0)
                                            << QString::fromUtf8("a\xE2\x80\xA8"
                                                                 "b\xE2\x80\xA9"
                                                                 "c") +
                                                   QChar(0);
    }
    void aLongTextComesOutAsAShortOneDoes()
    {
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        // Past what loads at once even where a line break of two becomes one.
        const int times = int(MultiLineBox::kLoadAtOnce / 3) + 20000;
        MultiLineBox box;
        box.setText(unit.repeated(3));
        QCOMPARE(box.text(), expected.repeated(3));
        QCOMPARE(box.textLength(), expected.size() * 3);

        box.setText(unit.repeated(times));
        QVERIFY(box.isLoading());
        QCOMPARE(box.text(), expected.repeated(times));
        QCOMPARE(box.textLength(), expected.size() * times);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 30000);
        QCOMPARE(box.text(), expected.repeated(times));
        QCOMPARE(box.textLength(), expected.size() * times);

        QSignalSpy finished(&box, &MultiLineBox::loadFinished);
        box.setText(unit.repeated(times));
        QVERIFY(box.isLoading());
        box.setText(unit);
        QVERIFY(!box.isLoading());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(box.text(), expected);
        QVERIFY(!box.isReadOnly());
    }

    // At its design size the editor is as drawn; a larger window gives the
    // extra width to the boxes and the extra height mostly to the body and
    // the list, the buttons keeping to their edges; it is never made
    // smaller than the design.
    void theBoxesGrowWithTheWindow_data()
    {
        QTest::addColumn<QSize>("extra"); // over the design size
        QTest::newRow("design size") << QSize(0, 0);
        QTest::newRow("wider") << QSize(320, 0);
        QTest::newRow("taller") << QSize(0, 240);
        QTest::newRow("wider and taller") << QSize(450, 333);
        QTest::newRow("asked smaller") << QSize(-120, -80);
    }
    void theBoxesGrowWithTheWindow()
    {
        QFETCH(QSize, extra);
        TestApp t;
        t.start();
        ArticleEditor& e = t.articleEditor();
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QSize design = ArticleEditor::designSize();
        QCOMPARE(e.size(), design);
        QCOMPARE(e.minimumSize(), design);
        // The design's places, in twips, under the row of articles.
        const int under = twips(420);
        QCOMPARE(e.titleEdit->geometry(), twipsRect(4920, 240, 5415, 285).translated(0, under));
        QCOMPARE(e.bodyEdit->geometry(), twipsRect(4920, 1920, 5415, 4935).translated(0, under));
        QCOMPARE(e.keywordsEdit->geometry(), twipsRect(4920, 7920, 5415, 285).translated(0, under));
        QCOMPARE(e.saveButton->geometry(), twipsRect(8640, 8280, 1215, 375).translated(0, under));
        QCOMPARE(e.siteList->geometry(), twipsRect(0, 240, 3615, 6360).translated(0, under));
        QCOMPARE(e.siteFilterEdit->geometry(),
                 twipsRect(600, 6630, 3015, 285).translated(0, under));
        QVERIFY(e.articleChooser->geometry().bottom() < e.siteListCaption->y());
        QCOMPARE(e.articleChooser->geometry().right(), e.titleEdit->geometry().right());

        QHash<QWidget*, QRect> before;
        for (QWidget* w : e.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            before.insert(w, w->geometry());
        e.resize(design + extra);
        const QSize grown = (design + extra).expandedTo(design);
        QTRY_COMPARE(e.size(), grown);
        const int dw = grown.width() - design.width();
        const int dh = grown.height() - design.height();
        const auto growth = [&](QWidget* w) { return w->size() - before.value(w).size(); };

        for (QWidget* box : std::initializer_list<QWidget*>{
                 e.articleChooser, e.titleEdit, e.summaryEdit, e.bodyEdit, e.resourceEdit,
                 e.creditEdit, e.keywordsEdit})
            QCOMPARE(growth(box).width(), dw);
        QCOMPARE(growth(e.siteList), QSize(0, dh));
        QCOMPARE(growth(e.summaryEdit).height() + growth(e.bodyEdit).height(), dh);
        QVERIFY(growth(e.bodyEdit).height() >= dh * 7 / 10);
        for (QWidget* line : std::initializer_list<QWidget*>{
                 e.titleEdit, e.resourceEdit, e.creditEdit, e.keywordsEdit, e.siteFilterEdit})
            QCOMPARE(growth(line).height(), 0);
        // The buttons and the counters keep their distance to the edges.
        for (QWidget* w :
             std::initializer_list<QWidget*>{e.saveButton, e.cancelButton, e.keywordsLengthLabel})
            QCOMPARE(w->geometry().topLeft() - before.value(w).topLeft(), QPoint(dw, dh));
        QCOMPARE(e.lengthCaption->x() - before.value(e.lengthCaption).x(), dw);
        for (QWidget* w : std::initializer_list<QWidget*>{e.siteFilterEdit, e.refreshListButton,
                                                          e.deleteTipLabel, e.siteToolsButton})
            QCOMPARE(w->geometry().topLeft() - before.value(w).topLeft(), QPoint(0, dh));
        // The filter stays right under the list.
        QCOMPARE(e.siteFilterEdit->y() - e.siteList->geometry().bottom(),
                 before.value(e.siteFilterEdit).y() - before.value(e.siteList).bottom());
        // Down the boxes' column, nothing runs into what follows it, and
        // everything stays inside the window.
        const QList<QWidget*> column{e.titleEdit,  e.summaryEdit,  e.bodyEdit,       e.resourceEdit,
                                     e.creditEdit, e.keywordsEdit, e.siteToolsButton};
        for (qsizetype i = 1; i < column.size(); ++i)
            QVERIFY2(column.at(i - 1)->geometry().bottom() < column.at(i)->geometry().top(),
                     qPrintable(column.at(i)->objectName()));
        for (auto at = before.cbegin(); at != before.cend(); ++at)
            if (!at.key()->isHidden())
                QVERIFY2(e.rect().contains(at.key()->geometry()),
                         qPrintable(at.key()->objectName()));
    }

    // Where the editor was left, and how large, is where it comes back at the
    // next run, kept on the screen (one of 1600x1200) whatever was stored.
    void theEditorsPlaceIsKeptAcrossRuns_data()
    {
        QTest::addColumn<QRect>("left");     // as the author left it; empty: stored so
        QTest::addColumn<QRect>("stored");   // stored by hand instead
        QTest::addColumn<QRect>("restored"); // where it comes back
        const QSize design = ArticleEditor::designSize();
        QTest::newRow("left as drawn")
            << QRect(QPoint(200, 150), design) << QRect() << QRect(QPoint(200, 150), design);
        QTest::newRow("left larger")
            << QRect(90, 60, 1100, 900) << QRect() << QRect(90, 60, 1100, 900);
        QTest::newRow("stored off the right edge")
            << QRect() << QRect(1500, 100, 900, 700) << QRect(1600 - 4 - 900, 100, 900, 700);
        QTest::newRow("stored above the top")
            << QRect() << QRect(100, -400, 900, 700) << QRect(100, 30, 900, 700);
        QTest::newRow("stored larger than the screen")
            << QRect() << QRect(0, 0, 2400, 1800) << QRect(4, 30, 1600 - 8, 1200 - 34);
        QTest::newRow("stored smaller than the design")
            << QRect() << QRect(50, 50, 100, 100) << QRect(QPoint(50, 50), design);
    }
    void theEditorsPlaceIsKeptAcrossRuns()
    {
        QFETCH(QRect, left);
        QFETCH(QRect, stored);
        QFETCH(QRect, restored);
        TestApp t;
        t.start();
        if (left.isValid()) {
            ArticleEditor& e = t.articleEditor();
            e.show();
            QVERIFY(QTest::qWaitForWindowExposed(&e));
            e.setGeometry(left);
            QTRY_COMPARE(e.geometry(), left);
            e.cancelButton->click();
            QVERIFY(!e.isVisible());
        } else {
            SessionState kept(t.dir.path(), false);
            kept.setClientGeometry(QStringLiteral("articleEditor"), stored);
        }
        t.app.reset();
        t.start();
        ArticleEditor& e = t.articleEditor();
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QTRY_COMPARE(e.geometry(), restored);
        // The boxes took the size they were left at.
        QCOMPARE(e.bodyEdit->width(),
                 twips(5415) + restored.width() - ArticleEditor::designSize().width());
    }

    // Typing in the filter shows only the entries that hold the text, in
    // any letter case; the list, its count and the place stay as they are,
    // the arrow keys pass over what is hidden, and Escape clears it.
    void theFilterHidesTheEntriesWithoutTheText()
    {
        TestApp t;
        t.start();
        ArticleEditor& e = t.articleEditor();
        const QStringList entries{"http://alpha.test/",    "http://beta.test/",
                                  "http://gamma.example/", "http://delta.test/",
                                  "http://EXAMPLE.org/",   "http://zeta.test/"};
        e.siteList->addEntries(entries);
        const QStringList order = e.siteList->entries();
        e.siteList->setSelectedIndex(order.indexOf("http://beta.test/"));
        const QItemSelectionModel* selection = e.siteList->selectionModel();
        const QAbstractItemModel* model = e.siteList->model();
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));

        // Its access key goes there, and Tab goes there from the list.
        QTest::keyClick(&e, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), e.siteFilterEdit);
        QCOMPARE(e.siteFilterEdit->accessibleName(), QStringLiteral("Filter"));
        e.siteList->setFocus();
        QTest::keyClick(e.siteList, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e.siteFilterEdit);

        QTest::keyClicks(e.siteFilterEdit, "ExAmP");
        QStringList shown;
        for (int row = 0; row < e.siteList->count(); ++row)
            if (e.siteList->isEntryShown(row))
                shown << e.siteList->entry(row);
        QCOMPARE(shown, (QStringList{"http://EXAMPLE.org/", "http://gamma.example/"}));
        QCOMPARE(e.siteList->entries(), order);
        QCOMPARE(e.totalLabel->text(), QString::number(entries.size()));
        QCOMPARE(e.siteList->selectionModel(), selection);
        QCOMPARE(e.siteList->model(), model);
        QCOMPARE(e.siteList->entry(e.siteList->selectedIndex()),
                 QStringLiteral("http://beta.test/"));

        // The arrow keys step from shown entry to shown entry.
        e.siteList->setSelectedIndex(order.indexOf("http://EXAMPLE.org/"));
        e.siteList->setFocus();
        QTest::keyClick(e.siteList, Qt::Key_Down);
        QCOMPARE(e.siteList->entry(e.siteList->selectedIndex()),
                 QStringLiteral("http://gamma.example/"));
        QTest::keyClick(e.siteList, Qt::Key_Up);
        QCOMPARE(e.siteList->entry(e.siteList->selectedIndex()),
                 QStringLiteral("http://EXAMPLE.org/"));

        // An entry that comes in meanwhile is filtered too.
        e.siteList->addEntry("http://another.test/");
        e.siteList->addEntry("http://more.example/");
        const int another = e.siteList->entries().indexOf("http://another.test/");
        const int more = e.siteList->entries().indexOf("http://more.example/");
        QVERIFY(!e.siteList->isEntryShown(another));
        QVERIFY(e.siteList->isEntryShown(more));

        // Escape clears the filter and leaves the window open; once more, it
        // is Cancel.
        e.siteFilterEdit->setFocus();
        QTest::keyClick(e.siteFilterEdit, Qt::Key_Escape);
        QCOMPARE(e.siteFilterEdit->text(), QString());
        QVERIFY(e.isVisible());
        for (int row = 0; row < e.siteList->count(); ++row)
            QVERIFY(e.siteList->isEntryShown(row));
        QTest::keyClick(e.siteFilterEdit, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
    }
};

QTEST_MAIN(TestArticleEditor)
#include "test_articleeditor.moc"
