#include "E2eApp.h"

#include <QFile>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

} // namespace

class TestEditorE2e : public QObject
{
    Q_OBJECT

private slots:
    // A 100 MiB body goes into the article editor's box on a thread: the box
    // takes it without holding the main window, Alt+N there opens the next
    // site while the body is still going in, and the body file then saved
    // holds the text exactly.
    void nextSiteAnswersWhileALongBodyLoads()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        const QByteArray line = "A line of a long body, as an author might paste into the box.\r\n";
        const QByteArray body = line.repeated(100 * 1024 * 1024 / line.size());
        MainWindow& f = t.start();
        ArticleEditor& editor = t.articleEditor();
        QVERIFY(t.waitForCompletion(kHome, 60000));
        editor.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The file's last line break ends the text's last line.
        const QString text = QString::fromLatin1(body.chopped(2));
        // Whenever the load's thread ends, the box takes the document only
        // once the main thread gets back to its event loop: from here to the
        // key nothing runs that loop.
        editor.bodyEdit->setText(text);
        QVERIFY(editor.bodyEdit->isLoading());
        QCOMPARE(editor.bodyEdit->textLength(), text.size());
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        QVERIFY(editor.bodyEdit->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(t.completed.contains(t.sim.siteUrl(1)), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!editor.bodyEdit->isLoading(), 120000);
        QVERIFY(editor.saveAndClose());
        QVERIFY(bytesOf(t.path("body.dll")) == body);
    }

    // Cancel keeps the edits, and the article page is filled with them; the
    // main window says so until the strip's Save writes them to the files.
    void editsKeptByCancelShowANoticeUntilSaved()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        ArticleEditor& editor = t.articleEditor();
        f.configureArticleButton->click();
        QVERIFY(editor.isVisible());
        QVERIFY(!f.unsavedNotice->isVisible());
        editor.titleEdit->setText(QStringLiteral("A title not saved yet"));
        editor.cancelButton->click();
        QVERIFY(!editor.isVisible());
        QVERIFY(f.unsavedNotice->isVisible());
        QVERIFY(f.saveArticleButton->isVisible());
        QCOMPARE(f.unsavedNotice->text(),
                 QStringLiteral("Pages are filled with article changes that are not saved."));

        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
            QStringLiteral("A title not saved yet"), 10000);
        QVERIFY(f.unsavedNotice->isVisible());

        f.saveArticleButton->click();
        QVERIFY(!f.unsavedNotice->isVisible());
        QVERIFY(!f.saveArticleButton->isVisible());
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("A title not saved yet\r\n"));
        QVERIFY(!editor.isVisible());
        // The page the author is on stays.
        QCOMPARE(t.currentUrl(), page);
    }

    void feedFillsTheListAndTheCounts()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "4"}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        QCOMPARE(
            t.articleEditor().siteList->entries(),
            (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2), t.sim.siteUrl(3), t.sim.siteUrl(4)}));
        QCOMPARE(f.totalLabel->text(), QStringLiteral("4"));
        f.configureArticleButton->click();
        QTRY_COMPARE(t.articleEditor().totalLabel->text(), QStringLiteral("4"));
    }

    void unreachableFeedTellsTheAuthorAndLeavesTheListEmpty()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        t.sim.set("feed", "error");
        MainWindow& f = t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 40000);
        QVERIFY(
            t.boxes.texts.first().startsWith("Hmm. For some reason the XML file was not loaded."));
        // The forum's address ends its line; the reason follows on its own.
        QVERIFY(
            t.boxes.texts.first().endsWith(t.sim.makerHost() + "/phpBB2/index.php\r\n" +
                                           "Reason: the server answered with HTTP status 500."));
        QCOMPARE(t.boxes.titles.first(), QStringLiteral("Quillcast"));
        QVERIFY(t.waitForCompletion(kHome));
        QCOMPARE(t.articleEditor().siteList->count(), 0);
        QCOMPARE(f.totalLabel->text(), QStringLiteral("0"));
    }

    void doubleClickResumesThereAndSavesTheSixFiles()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "3"}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        ArticleEditor& editor = t.articleEditor();
        f.configureArticleButton->click();
        editor.titleEdit->setText("Resumed");
        SiteListBox& list = *editor.siteList;
        const QRect second = list.visualItemRect(list.item(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(2)));
        QVERIFY(!editor.isVisible());
        QCOMPARE(f.currentLabel->text(), QStringLiteral("2"));
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 (t.sim.siteUrl(1) + "\r\n" + t.sim.siteUrl(2) + "\r\n" + t.sim.siteUrl(3) + "\r\n")
                     .toUtf8());
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("Resumed\r\n"));
        for (const char* part : {"summary.dll", "body.dll", "resource.dll", "keywords.dll"})
            QCOMPARE(bytesOf(t.path(part)), QByteArray("\r\n"));
        f.nextSite();
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(3)));
    }

    void refreshListReplacesTheList()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "2"}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        SiteListBox& list = *t.articleEditor().siteList;
        list.addEntry("http://stale.test/");
        // The author stands at the entry that the feed no longer lists.
        list.setSelectedIndex(int(list.entries().indexOf("http://stale.test/")));
        f.configureArticleButton->click();
        t.articleEditor().refreshListButton->click();
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2)}));
        QCOMPARE(t.articleEditor().siteList->selectedIndex(), -1);
        QCOMPARE(f.totalLabel->text(), QStringLiteral("2"));
        QVERIFY(!QFile::exists(t.path("ADConfig.dll")));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEditorE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_editor_e2e.moc"
