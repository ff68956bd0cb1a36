/*
 * Checks the versions window by opening it on folders that the tests fill themselves, then reading
 * its widgets directly or driving them with simulated keys. Where versions are needed, they are
 * written through ArticleVersions before the dialog is constructed, so the dialog reads them from
 * disk. Expected texts and times come from the same helpers that filled the folder. Each test
 * makes its own temporary folder, so the tests can run in any order.
 */
#include "article/ArticleVersionsDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

// Fixed in UTC so the stored instant does not depend on the machine's zone; shownTime() converts
// it for comparison.
const QDateTime kFirst(QDate(2027, 1, 3), QTime(14, 2), Qt::UTC);

// The order is title, summary, body, resource, keywords, and the tests index into it. The CR LF in
// the body lets a test see it come out of the view as a single LF.
ArticleTextSet olderTexts()
{
    return {QStringLiteral("Older title"), QStringLiteral("Older summary"),
            QStringLiteral("Older body\r\nline two"), QStringLiteral("Older resource"),
            QStringLiteral("older, keywords")};
}

// The tags and the entity reveal a widget that reads its text as HTML: "&amp;" would come out as
// "&" and the tags would vanish.
ArticleTextSet newerTexts()
{
    return {QStringLiteral("Newer <b>title</b>"), QStringLiteral("Newer summary"),
            QStringLiteral("Newer body &amp; <i>more</i>"), QStringLiteral("Newer resource"),
            QStringLiteral("newer, keywords")};
}

// A versions folder as fills leave it: the older text went to two sites,
// the newer one to a third.
bool seed(const QString& folder)
{
    ArticleVersions versions;
    // Three sends make two versions, because the first two carry the same text. The && stops at
    // the first send that fails, and callers must check the result.
    return versions.keepSent(folder, olderTexts(), QStringLiteral("a.test"), kFirst) &&
           versions.keepSent(folder, olderTexts(), QStringLiteral("b.test"), kFirst.addSecs(60)) &&
           versions.keepSent(folder, newerTexts(), QStringLiteral("c.test"), kFirst.addSecs(120));
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Has to match the dialog's own format: local time, default locale, short form. The sends in
// seed() lie a minute apart, so they stay distinct even where that form leaves out seconds.
QString shownTime(const QDateTime& at)
{
    return QLocale().toString(at.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

// The versions window: what it lists and shows, what it hands back, and
// that the keyboard reaches all of it.
class TestArticleVersionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void listsTheVersionsNewestFirst()
    {
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        ArticleVersionsDialog d(dir.path(), {}, nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Versions Sent"));
        // The dialog is never shown here, so isVisible() would be false for every child;
        // isHidden() tells the note's own state.
        QVERIFY(d.emptyNote->isHidden());

        const QStringList rows = itemTexts(d.versionList);
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].startsWith(shownTime(kFirst.addSecs(120))), qPrintable(rows[0]));
        QVERIFY2(rows[0].endsWith(QStringLiteral("\nNewer <b>title</b>")), qPrintable(rows[0]));
        // This text was sent at 14:02 and again at 14:03 UTC; the row carries the first of the two
        // times.
        QVERIFY2(rows[1].startsWith(shownTime(kFirst)), qPrintable(rows[1]));
        QVERIFY2(rows[1].endsWith(QStringLiteral("\nOlder title")), qPrintable(rows[1]));
        // Sites count once however often they received the text.
        QVERIFY(rows[0].contains(QStringLiteral("sent to 1 site")));
        // Matched without a plural ending, so both "site" and "sites" pass.
        QVERIFY(rows[1].contains(QStringLiteral("sent to 2 site")));

        // The newest is shown first, as plain text, and cannot be changed.
        QCOMPARE(d.bodyView->toPlainText(), QStringLiteral("Newer body &amp; <i>more</i>"));
        QCOMPARE(itemTexts(d.sentList),
                 QStringList{shownTime(kFirst.addSecs(120)) + QStringLiteral(" — c.test")});

        d.versionList->setCurrentRow(1);
        const ArticleTextSet older = olderTexts();
        QCOMPARE(d.titleView->text(), older[0]);
        QCOMPARE(d.summaryView->toPlainText(), older[1]);
        QCOMPARE(d.bodyView->toPlainText(), QStringLiteral("Older body\nline two"));
        QCOMPARE(d.resourceView->toPlainText(), older[3]);
        QCOMPARE(d.keywordsView->text(), older[4]);
        QCOMPARE(itemTexts(d.sentList),
                 (QStringList{shownTime(kFirst) + QStringLiteral(" — a.test"),
                              shownTime(kFirst.addSecs(60)) + QStringLiteral(" — b.test")}));
        QVERIFY(d.titleView->isReadOnly() && d.summaryView->isReadOnly() &&
                d.bodyView->isReadOnly() && d.resourceView->isReadOnly() &&
                d.keywordsView->isReadOnly());
    }

    void anEmptyFolderOffersNothing()
    {
        QTemporaryDir dir;
        int handed = 0;
        // The subfolder is never created, so the dialog has to cope with a missing path. Both
        // hooks are set, so a missing hook cannot be what disables the buttons.
        ArticleVersionsDialog d(
            dir.filePath(QStringLiteral("none")),
            {[&](const ArticleTextSet&) { ++handed; }, [&](const ArticleTextSet&) { ++handed; }},
            nullptr);
        QVERIFY(!d.emptyNote->isHidden());
        QCOMPARE(d.versionList->count(), 0);
        QVERIFY(!d.restoreButton->isEnabled());
        QVERIFY(!d.makeArticleButton->isEnabled());
    }

    // Each button by its access key: Restore and Make an Article of It hand
    // the chosen version's texts to their hook and close the window; Close
    // hands nothing.
    void theButtonsHandOverTheChosenTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("hook");

        QTest::newRow("Restore") << int(Qt::Key_R) << "restore";
        QTest::newRow("Make an Article of It") << int(Qt::Key_M) << "makeArticle";
        QTest::newRow("Close") << int(Qt::Key_C) << "";
    }
    void theButtonsHandOverTheChosenTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, hook);
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        QStringList called;
        std::optional<ArticleTextSet> handed;
        // Builds a hook that records its name and the texts it got. The name is captured by value
        // because the parameter is gone once recordAs returns.
        const auto recordAs = [&](const QString& name) {
            return [&, name](const ArticleTextSet& texts) {
                called << name;
                handed = texts;
            };
        };
        ArticleVersionsDialog d(dir.path(), {recordAs("restore"), recordAs("makeArticle")},
                                nullptr);
        d.show();
        // Keyboard focus and access keys need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.versionList->setFocus();
        // Moves off the row selected at the start, so the check on the texts proves that the
        // chosen version is handed over, not just the newest.
        QTest::keyClick(d.versionList, Qt::Key_Down);
        QCOMPARE(d.versionList->currentRow(), 1);

        QTest::keyClick(&d, Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible());
        // Comparing whole lists also catches a hook called twice or the wrong one called.
        QCOMPARE(called, hook.isEmpty() ? QStringList() : QStringList{hook});
        QCOMPARE(handed.has_value(), !hook.isEmpty());
        if (handed)
            QCOMPARE(*handed, ArticleVersions::asStored(olderTexts()));
        // The dialog's result must agree with the hooks: Accepted when one was called, Rejected
        // when none was.
        QCOMPARE(d.result(), int(hook.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    }

    // Tab goes through every view and every button in reading order, each
    // named for a screen reader.
    void theKeyboardReachesEverything()
    {
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        const auto ignore = [](const ArticleTextSet&) {};
        ArticleVersionsDialog d(dir.path(), {ignore, ignore}, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Tab skips disabled widgets, so the folder must hold versions for the two hand-over
        // buttons to be reached.
        const QList<QWidget*> expected{
            d.versionList,  d.titleView, d.summaryView,   d.bodyView,          d.resourceView,
            d.keywordsView, d.sentList,  d.restoreButton, d.makeArticleButton, d.closeButton};
        d.versionList->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), d.versionList);
        QList<QWidget*> reached{QApplication::focusWidget()};
        // Ten widgets take nine Tabs, as the first is already in the list. Each key goes to
        // whichever widget has focus, so one that kept Tab for itself would appear twice.
        for (int step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QCOMPARE(reached, expected);
        for (QWidget* widget : expected) {
            // A button passes without an accessible name because its caption serves as one.
            const bool named = !widget->accessibleName().isEmpty() ||
                               qobject_cast<QPushButton*>(widget) != nullptr;
            QVERIFY2(named, qPrintable(widget->objectName()));
        }
        // The access keys of the captions go to their views.
        QTest::keyClick(&d, Qt::Key_B, Qt::AltModifier);
        // Focus was left on the Close button by the last Tab, so arriving here shows that the
        // access key moved it.
        QTRY_COMPARE(QApplication::focusWidget(), d.bodyView);
        QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), d.sentList);
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestArticleVersionsDialog)
#include "test_articleversionsdialog.moc"
