#include "support/TestApp.h"

#include "about/AboutWindow.h"
#include "automation/UpdateCheck.h"
#include "platform/Translations.h"
#include "support/Files.h"
#include "translations/PseudoText.h"
#include "widgets/CaptionButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/LoadingBar.h"
#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Records the order in which windows close.
class CloseOrder : public QObject
{
public:
    QStringList order;
    // A filter sees the event before the window's own handler does, so the order noted is the
    // order in which closes are asked for. Returning false lets the event go on; true would
    // swallow it and the window would stay open.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            order.append(watched->objectName());
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void secondaryWindowComesBackFromMinimised_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("article editor") << "ArticleEditor";
        QTest::newRow("registration details") << "RegistrationWindow";
        QTest::newRow("About") << "AboutWindow";
    }
    void secondaryWindowComesBackFromMinimised()
    {
        QFETCH(QString, window);
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        QWidget* w = &t.aboutWindow();
        if (window == "ArticleEditor")
            w = &t.articleEditor();
        else if (window == "RegistrationWindow")
            w = &t.registrationWindow();
        w->showMinimized();
        QVERIFY(w->isMinimized());
        if (window == "ArticleEditor")
            f.showArticleEditor();
        else if (window == "RegistrationWindow")
            f.showRegistrationWindow();
        else
            f.showAboutWindow();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void windowTooLargeForTheScreenIsFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected"); // client geometry
        const QSize design(985, 626);
        QTest::newRow("fits: unchanged")
            << design << QRect(0, 0, 1600, 1200) << QRect(QPoint(10, 20), design);
        // The margins used below are 4 left, 30 top, 4 right and 4 bottom. The design needs 985 +
        // 8 = 993 by 626 + 34 = 660, more than 800 by 600, so the client area shrinks to 792 by
        // 566 and starts at (4, 30).
        QTest::newRow("scale 2 on 1600x1200: both ways")
            << design << QRect(0, 0, 800, 600) << QRect(4, 30, 792, 566);
        // Only the width shrinks, to 900 - 8 = 892. The height stays 626, and the framed window of
        // 660 is centred: (1200 - 660) / 2 = 270, plus the top margin of 30, gives 300.
        QTest::newRow("too wide only")
            << design << QRect(0, 0, 900, 1200) << QRect(4, 300, 892, 626);
        // The room left is 560 - 34 = 526, below the minimum of 529, so the minimum wins. The
        // framed window is then 563 high, 3 more than the space; it keeps its top at 40 + 30 = 70
        // and runs over at the bottom.
        QTest::newRow("panel at the top") << design << QRect(0, 40, 800, 560)
                                          << QRect(4, 70, 792, 529); // held by the minimum height
        // Width 400 - 8 = 392 is above the minimum of 55 and is used. Height 300 - 34 = 266 is
        // not, so 529 applies. Centring that would put the title bar above the screen, hence the
        // top stays at 30.
        QTest::newRow("smaller than the minimum: the minimum")
            << design << QRect(0, 0, 400, 300) << QRect(4, 30, 392, 529);
    }
    void windowTooLargeForTheScreenIsFittedAndCentred()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect got = fittedClientGeometry(wanted, QSize(55, 529), QMargins(4, 30, 4, 4),
                                               available, QPoint(10, 20));
        QCOMPARE(got, expected);
    }

    void mainWindowFitsItsScreenAndLaysOutThatSize()
    {
        TestApp t;
        MainWindow& f = t.start();
        const QRect available = f.screen()->availableGeometry();
        const QSize design(twips(MainWindow::kClientWidth), twips(MainWindow::kClientHeight));
        QVERIFY(f.width() <= available.width() && f.height() <= available.height());
        // 8 and 34 are the frame margins of the test above, added up: 4 + 4 across and 30 + 4
        // down. On a test screen too small for the design size the exact comparison is skipped,
        // and the limits checked before it still apply.
        if (design.width() + 8 <= available.width() && design.height() + 34 <= available.height())
            QCOMPARE(f.size(), design);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The layout rule ran on the fitted size.
        QCOMPARE(f.browserView->geometry().right(), f.width() - 1);
        QCOMPARE(f.addressEdit->geometry().right(), f.width() - 1);
    }

    void minimumSizeKeepsTheButtonColumnReachable_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::newRow("tiny") << QSize(50, 40);
        QTest::newRow("narrow") << QSize(40, 2000);
        QTest::newRow("low") << QSize(2000, 200);
    }
    void minimumSizeKeepsTheButtonColumnReachable()
    {
        QFETCH(QSize, requested);
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        f.resize(requested);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 static_cast<QWidget*>(f.previousSiteButton), f.nextSiteButton, f.homeButton,
                 f.backButton, f.forwardButton, f.stopButton, f.searchButton, f.reloadButton,
                 f.configureArticleButton, f.configureAccountButton, f.helpButton,
                 static_cast<QWidget*>(f.reportSiteLink), f.exitButton, f.totalLabel})
            QVERIFY2(f.rect().contains(w->geometry()), qPrintable(w->objectName()));
        // The layout rule still sizes the browser from the window.
        if (requested.height() >= 2000)
            QCOMPARE(f.browserView->height(), twips(toTwips(f.height()) + MainWindow::kFrameHeight -
                                                    745 - MainWindow::kStripHeight));
    }

    void loadingShowsTheAddressAndTheBar_data()
    {
        QTest::addColumn<int>("progress");
        // -1 marks the row that sends no progress signal, so the bar has to appear on the start
        // signal alone.
        QTest::newRow("no progress yet") << -1;
        QTest::newRow("half way") << 50;
    }
    void loadingShowsTheAddressAndTheBar()
    {
        QFETCH(int, progress);
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.loadingBar->isVisible());
        emit t.browser->loadStarted(QStringLiteral("http://slow.test/"));
        QCOMPARE(f.addressEdit->text(), QStringLiteral("http://slow.test/"));
        QVERIFY(f.loadingBar->isVisible());
        if (progress >= 0) {
            emit t.browser->loadProgress(progress);
            QCOMPARE(f.loadingBar->progress(), progress);
        }
        // It covers the top of the browser, above it in the stacking order.
        QCOMPARE(f.loadingBar->geometry(),
                 QRect(f.browserView->pos(), QSize(f.browserView->width(), LoadingBar::kHeight)));
        // Qt keeps children in stacking order with the topmost last, so a higher index means the
        // bar is drawn over the browser.
        QVERIFY(f.children().indexOf(f.loadingBar) > f.children().indexOf(f.browserView));
        // The window is resized in the middle of a load, because the bar must follow the browser's
        // width while it is showing.
        f.resize(f.width() + 40, f.height());
        QCOMPARE(f.loadingBar->width(), f.browserView->width());
        emit t.browser->loadEnded();
        QVERIFY(!f.loadingBar->isVisible());
    }

    void layoutAtTheDesignSizeKeepsTheDesignPlacement()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.resize(twips(MainWindow::kClientWidth), twips(MainWindow::kClientHeight));
        f.applyLayout();
        QCOMPARE(f.browserView->geometry(), twipsRect(840, 320, 13935, 8750));
        // The strip under the browser took its height, down to where the
        // browser's design place reached.
        QCOMPARE(
            f.statusStrip->geometry(),
            QRect(twips(840), f.browserView->geometry().bottom() + 1, twips(13935), twips(300)));
        QVERIFY(qAbs(f.statusStrip->geometry().bottom() + 1 - twips(9370)) <= 1);
        QCOMPARE(f.addressEdit->geometry(), twipsRect(1560, 0, 13215, 285));
        QCOMPARE(f.nextSiteButton->geometry(), twipsRect(0, 1080, 820, 495));
    }

    void enlargingWidensBrowserAndAddressBoxAlike()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.resize(twips(MainWindow::kClientWidth) + 300, twips(MainWindow::kClientHeight) + 120);
        f.applyLayout();
        QCOMPARE(f.browserView->width(), twips(13935) + 300);
        QCOMPARE(f.browserView->height(), twips(8750) + 120);
        QCOMPARE(f.addressEdit->width(), twips(13215) + 300);
        QCOMPARE(f.browserView->pos(), twipsRect(840, 320, 0, 0).topLeft());
        QCOMPARE(f.statusStrip->geometry(),
                 QRect(f.browserView->geometry().bottomLeft() + QPoint(0, 1),
                       QSize(f.browserView->width(), twips(300))));
        QCOMPARE(f.homeButton->geometry(), twipsRect(0, 1800, 820, 495));
    }

    void tooSmallSkipsOnlyTheStepsThatWouldGoNegative()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.resize(twips(MainWindow::kClientWidth), twips(MainWindow::kClientHeight));
        f.applyLayout();
        t.articleEditor().show();
        // Too narrow for the browser and the address box, tall enough for
        // the browser's height.
        f.resize(twips(600), twips(5000));
        f.applyLayout();
        QCOMPARE(f.browserView->width(), twips(13935));
        QCOMPARE(f.addressEdit->width(), twips(13215));
        QCOMPARE(f.browserView->height(), twips(toTwips(f.height()) + MainWindow::kFrameHeight -
                                                745 - MainWindow::kStripHeight));
        QVERIFY(!t.articleEditor().isVisible());
    }

    void hostSizeRequestRestoresTheDesignPlacement()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.resize(twips(MainWindow::kClientWidth) + 500, twips(MainWindow::kClientHeight) + 500);
        f.applyLayout();
        int cx = 100;
        int cy = 50;
        emit t.browser->clientToHostWindow(cx, cy);
        QCOMPARE(cx, 13935);
        QCOMPARE(cy, 8750);
        QCOMPARE(f.browserView->geometry(), twipsRect(840, 320, 13935, 8750));
    }

    void shutdownClosesAboutRegistrationEditorThenMainAndWritesNothing()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        CloseOrder watcher;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 &f, &t.articleEditor(), &t.registrationWindow(), &t.aboutWindow()})
            w->installEventFilter(&watcher);
        t.articleEditor().titleEdit->setText("unsaved");
        t.registrationWindow().emailEdit->setText("unsaved@example.test");
        t.toolkit.shown.clear();
        t.toolkit.answers = {Toolkit::Answer::Discard};
        f.exitProgram();
        QCOMPARE(t.toolkit.shown.size(), 1);
        QCOMPARE(watcher.order,
                 (QStringList{"AboutWindow", "RegistrationWindow", "ArticleEditor", "MainWindow"}));
        QVERIFY(!f.isVisible());
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList());
    }

    // The exit's question names what is unsaved in one whole sentence for
    // each case, which the catalogue translates whole.
    // The browsers' keys for the address box put the focus there with the
    // address selected, so that typing replaces it.
    void addressKeysFocusTheAddressBox_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L);
        QTest::newRow("F6") << QKeySequence(Qt::Key_F6);
        QTest::newRow("Alt+D") << QKeySequence(Qt::ALT | Qt::Key_D);
    }
    void addressKeysFocusTheAddressBox()
    {
        QFETCH(QKeySequence, keys);
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.addressEdit->setText(QStringLiteral("http://a.test/page"));
        f.nextSiteButton->setFocus();
        QTRY_VERIFY(f.nextSiteButton->hasFocus());
        QTest::keySequence(f.nextSiteButton, keys);
        QTRY_VERIFY(f.addressEdit->hasFocus());
        QCOMPARE(f.addressEdit->selectedText(), f.addressEdit->text());
    }

    // Each button of the main window has an access key of its own.
    void everyButtonHasItsOwnAccessKey()
    {
        TestApp t;
        MainWindow& f = t.start();
        QHash<QKeySequence, QString> taken;
        const QList<CaptionButton*> buttons = f.findChildren<CaptionButton*>();
        QVERIFY(buttons.size() >= 12);
        for (CaptionButton* b : buttons) {
            const QKeySequence key = QKeySequence::mnemonic(b->caption());
            QVERIFY2(!key.isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(!taken.contains(key), qPrintable(b->objectName() + " and " + taken.value(key) +
                                                      ": " + key.toString()));
            taken.insert(key, b->objectName());
        }
    }

    // Alt with Go's letter opens the typed address as Go's click does.
    void goAnswersItsAccessKey()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QKeySequence key = QKeySequence::mnemonic(f.goButton->caption());
        QVERIFY(!key.isEmpty());
        QSignalSpy clicked(f.goButton, &QPushButton::clicked);
        QTest::keySequence(&f, key);
        QTRY_COMPARE(clicked.size(), 1);
    }

    void exitQuestionIsOneTextForEachCase_data()
    {
        QTest::addColumn<bool>("article");
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("language"); // empty: none installed
        QTest::addColumn<QString>("named");
        const struct
        {
            bool article, details, list;
            const char* named;
        } cases[] = {
            {true, false, false, "The article has"},
            {false, true, false, "The registration details have"},
            {false, false, true, "The site list has"},
            {true, true, false, "The article and the registration details have"},
            {true, false, true, "The article and the site list have"},
            {false, true, true, "The registration details and the site list have"},
            {true, true, true, "The article, the registration details and the site list have"},
        };
        for (const QString& language : {QString(), QStringLiteral("en_XA")}) {
            for (const auto& c : cases) {
                QTest::addRow("%s%s", c.named, language.isEmpty() ? "" : ", pseudo-locale")
                    << c.article << c.details << c.list << language << QString::fromLatin1(c.named);
            }
        }
    }
    void exitQuestionIsOneTextForEachCase()
    {
        QFETCH(bool, article);
        QFETCH(bool, details);
        QFETCH(bool, list);
        QFETCH(QString, language);
        QFETCH(QString, named);
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>())
                delete translator; // uninstalls it
        });
        if (!language.isEmpty())
            QVERIFY(!installTranslations({language}).isEmpty());
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\nhttp://b.test/\r\n"));
        MainWindow& f = t.start();
        f.show();
        ArticleEditor& editor = t.articleEditor();
        if (article)
            editor.bodyEdit->setText(QStringLiteral("Enjoy!"));
        if (details)
            t.registrationWindow().emailEdit->setText("new@example.test");
        if (list) {
            editor.siteList->setSelectedIndex(0);
            editor.siteList->removeEntry(0);
        }
        t.toolkit.shown.clear();
        t.toolkit.answers = {Toolkit::Answer::Cancel};
        QVERIFY(!t.app->confirmExit());
        QCOMPARE(t.toolkit.shown.size(), 1);
        // A screen reader would read "\r" aloud: the lines end in "\n".
        const QString english =
            named + QStringLiteral(" changes that are not saved.\nSave them before Quillcast "
                                   "closes?");
        QCOMPARE(t.toolkit.shown.first().prompt,
                 language.isEmpty() ? english : pseudoText(english));
    }

    // Exit, the close box and the session's end ask once about changes not
    // saved, naming them; Save writes them as their own Save & Close would,
    // Don't Save ends without writing, Cancel keeps the program running.
    void exitAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<QString>("change"); // article, details, list, all or none
        QTest::addColumn<QString>("way");    // exit, close or session
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<QString>("named"); // the start of the question, empty: none asked
        // The answer is set in this row too, but no question uses it up. It shows that an
        // unchanged program closes without asking or rewriting its files.
        QTest::newRow("nothing changed") << "none"
                                         << "exit" << Toolkit::Answer::Save << "";
        QTest::newRow("article, Save")
            << "article"
            << "exit" << Toolkit::Answer::Save << "The article has changes";
        QTest::newRow("details, Save")
            << "details"
            << "close" << Toolkit::Answer::Save << "The registration details have changes";
        QTest::newRow("list, Save")
            << "list"
            << "exit" << Toolkit::Answer::Save << "The site list has changes";
        QTest::newRow("all, Don't Save")
            << "all"
            << "close" << Toolkit::Answer::Discard
            << "The article, the registration details and the site list have changes";
        QTest::newRow("article, Cancel")
            << "article"
            << "exit" << Toolkit::Answer::Cancel << "The article has changes";
        QTest::newRow("close box, Cancel")
            << "list"
            << "close" << Toolkit::Answer::Cancel << "The site list has changes";
        QTest::newRow("session, Save") << "all"
                                       << "session" << Toolkit::Answer::Save
                                       << "The article, the registration details and the "
                                          "site list have changes";
        QTest::newRow("session, Cancel")
            << "details"
            << "session" << Toolkit::Answer::Cancel << "The registration details have changes";
    }
    void exitAsksAboutUnsavedWork()
    {
        QFETCH(QString, change);
        QFETCH(QString, way);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(QString, named);
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\nhttp://b.test/\r\n"));
        // Each file holds its own name as its text, so a value that ended up in the wrong file
        // would be noticed. The body after an edit is therefore its name followed by the added
        // word.
        for (const char* part :
             {"title.dll", "summary.dll", "body.dll", "resource.dll", "keywords.dll"})
            QVERIFY(writeBytes(t.path(part), QByteArray(part) + "\r\n"));
        QVERIFY(writeBytes(t.path("AuthorConfig.dll"), "me@example.test\r\n"));
        MainWindow& f = t.start();
        f.show();
        ArticleEditor& editor = t.articleEditor();
        RegistrationWindow& details = t.registrationWindow();
        // Looking at the windows is no change.
        editor.show();
        // Showing and cancelling both windows first gives them the chance to load their fields;
        // that alone must not count as unsaved work.
        editor.cancel();
        details.show();
        details.cancel();
        if (change == "article" || change == "all")
            editor.bodyEdit->setText(editor.bodyEdit->text() + " Enjoy!");
        if (change == "details" || change == "all")
            details.emailEdit->setText("new@example.test");
        if (change == "list" || change == "all") {
            editor.siteList->setSelectedIndex(0);
            editor.siteList->removeEntry(0);
        }
        t.toolkit.shown.clear();
        t.toolkit.answers = {answer};
        if (way == "exit") {
            f.exitProgram();
        } else if (way == "close") {
            f.close();
        } else {
            // The end of a session is played by its two steps: the question first, and shutdown()
            // only if confirmExit() returned true.
            t.app->confirmExit() ? t.app->shutdown() : void();
        }
        if (named.isEmpty()) {
            QVERIFY(t.toolkit.shown.isEmpty());
        } else {
            QCOMPARE(t.toolkit.shown.size(), 1);
            const Toolkit::Message& m = t.toolkit.shown.first();
            QVERIFY2(m.prompt.startsWith(named), qPrintable(m.prompt));
            QCOMPARE(m.buttons, Toolkit::Buttons::SaveDiscardCancel);
            QCOMPARE(m.defaultButton, Toolkit::Answer::Save);
            QCOMPARE(m.owner, &f);
        }
        // Cancel keeps the program running only where there was something to ask about. In each
        // other row the main window must be gone.
        const bool goesOn = answer == Toolkit::Answer::Cancel && !named.isEmpty();
        QCOMPARE(f.isVisible(), goesOn);
        const bool saved = answer == Toolkit::Answer::Save;
        // A file may change only if the answer was Save and its own part was edited. With only the
        // list changed, for example, the body file must keep its old bytes.
        QCOMPARE(bytesOf(t.path("body.dll")),
                 QByteArray(saved && (change == "article" || change == "all")
                                ? "body.dll Enjoy!\r\n"
                                : "body.dll\r\n"));
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray(saved && (change == "list" || change == "all")
                                ? "http://b.test/\r\n"
                                : "http://a.test/\r\nhttp://b.test/\r\n"));
        // Only the first line, the e-mail address, is compared, because saving the details may
        // write more lines after it. Both sides are truth values, so this also proves that the
        // address was not written in the other rows.
        QCOMPARE(bytesOf(t.path("AuthorConfig.dll")).startsWith("new@example.test\r\n"),
                 saved && (change == "details" || change == "all"));
        if (goesOn) {
            // Nothing was lost: the next exit asks again, and saves.
            t.toolkit.shown.clear();
            t.toolkit.answers = {Toolkit::Answer::Save};
            f.exitProgram();
            QCOMPARE(t.toolkit.shown.size(), 1);
            QVERIFY(!f.isVisible());
        }
    }

    void closingTheMainWindowRunsTheSameShutdown()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.show();
        // QPointer turns null when its object is deleted, so the test can ask about the editor
        // after its end without touching freed memory.
        QPointer<ArticleEditor> editor = &t.articleEditor();
        editor->show();
        f.close();
        QVERIFY(!editor->isVisible());
        // deleteLater() waits for an event loop, and the test function does not return to one
        // here. The pending deletions are therefore delivered by hand before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
    }

    void buttonsShowTheWindowsModeless()
    {
        TestApp t;
        MainWindow& f = t.start();
        f.showArticleEditor();
        f.showRegistrationWindow();
        f.showAboutWindow();
        QVERIFY(t.articleEditor().isVisible() && t.registrationWindow().isVisible() &&
                t.aboutWindow().isVisible());
        QVERIFY(!t.articleEditor().isModal() && !t.registrationWindow().isModal() &&
                !t.aboutWindow().isModal());
        QVERIFY(t.articleEditor().parentWidget() == nullptr);
        // The About window's OK discards it; the next use makes a new one.
        AboutWindow* first = &t.aboutWindow();
        first->ok();
        QVERIFY(&t.aboutWindow() != first || !t.app->hasAboutWindow());
    }

    void versionNumbersJoinTheirDecimalTexts_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("joined");
        QTest::newRow("1.2.2") << 1 << 2 << 2 << 122;
        // The parts are joined as text: "1", "10" and "0" give 1100. Adding them up by decimal
        // place would give 100 + 100 + 0 = 200, the same as for 2.0.0.
        QTest::newRow("1.10.0") << 1 << 10 << 0 << 1100;
        QTest::newRow("1.9.9") << 1 << 9 << 9 << 199;
        QTest::newRow("2.0.0") << 2 << 0 << 0 << 200;
    }
    void versionNumbersJoinTheirDecimalTexts()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(int, joined);
        QCOMPARE(UpdateCheck::joinedVersion(major, minor, revision), joined);
    }

    void updateStepAsksOnlyForANewerMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("downloads");
        QTest::newRow("123, Yes") << "123" << Toolkit::Answer::Yes << true << true;
        QTest::newRow("123, No") << "123" << Toolkit::Answer::No << true << false;
        QTest::newRow("1100") << "1100\n" << Toolkit::Answer::Yes << true << true;
        QTest::newRow("122") << "122" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("older") << "121" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("text") << "version two" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("empty") << "" << Toolkit::Answer::Yes << false << false;
    }
    void updateStepAsksOnlyForANewerMarker()
    {
        QFETCH(QString, marker);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, downloads);
        TestApp t;
        t.start();
        t.browser->navigations.clear();
        t.browser->plainText = marker;
        t.toolkit.answers = {answer};
        QVERIFY(t.mainWindow().dispatcher().openOwnPage("http://maker.test/nextver.txt"));
        t.browser->navigations.clear();
        t.browser->complete("http://maker.test/nextver.txt");
        QCOMPARE(t.toolkit.shown.size(), asked ? 1 : 0);
        if (asked) {
            const Toolkit::Message& m = t.toolkit.shown.first();
            QCOMPARE(m.prompt,
                     QStringLiteral("An update is available. Would you like to download it now?"));
            QCOMPARE(m.title, QStringLiteral("New update available"));
            QCOMPARE(m.buttons, Toolkit::Buttons::YesNo);
            QCOMPARE(m.defaultButton, Toolkit::Answer::Yes);
        }
        QCOMPARE(t.browser->navigations,
                 downloads ? QStringList{"http://maker.test/software/quillcast.zip"}
                           : QStringList{});
        QCOMPARE(t.browser->requests, downloads ? QStringList{} : QStringList{"home"});
        // Home is reached with the marker forgotten: Back does not show it.
        QCOMPARE(t.browser->forgetEarlierPages, downloads ? 0 : 1);
        // The marker completing again right after: nothing at all.
        t.browser->complete("http://maker.test/nextver.txt");
        QCOMPARE(t.toolkit.shown.size(), asked ? 1 : 0);
        QCOMPARE(int(t.browser->requests.size()), downloads ? 0 : 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
