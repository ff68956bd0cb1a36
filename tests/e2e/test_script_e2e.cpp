// The directory script as real sites run it: a refused article, a pen name
// another author holds, and the pen-name and category lists of the
// article form, against the simulator speaking that way.

#include "E2eApp.h"

#include "app/SiteJournal.h"
#include "automation/PageDispatcher.h"
#include "journal/Journal.h"
#include "web/SiteAddress.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace quillcast;
using namespace quillcast::test;

namespace {

QString listData(const SiteListBox& list, int index, int role)
{
    return list.model()->index(index, 0).data(role).toString();
}

const char kSorry[] = "Sorry, this article has already been submitted to our directory. Please "
                      "submit another article or choose another title";

// The value and text of the list's selected option, and the note under it.
QString selectedValue(E2eApp& t, const char* name)
{
    return t
        .evaluate(
            QStringLiteral("document.getElementsByName('%1')[0].value").arg(QLatin1String(name)))
        .toString();
}

QString noteUnderCategory(E2eApp& t)
{
    return t
        .evaluate("(function () { var n = document.getElementsByName('f_categoryid')[0]"
                  ".nextElementSibling; return n && n.getAttribute('role') === 'note' ?"
                  " n.textContent : ''; })()")
        .toString();
}

} // namespace

class TestScriptE2e : public QObject
{
    Q_OBJECT

private slots:
    void aRefusedArticleIsNoSubmission_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<QString>("body");   // of the article as saved
        QTest::addColumn<QString>("reason"); // as the site words it
        QTest::newRow("already submitted, in a page of its own")
            << QStringList{"--site-mode", "2=refuse-text"} << "A body" << QString(kSorry) + ".";
        QTest::newRow("the form again, with its reason above it")
            << QStringList{} << ""
            << "Please enter the article body";
    }
    void aRefusedArticleIsNoSubmission()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, body);
        QFETCH(QString, reason);
        E2eApp t;
        QVERIFY(t.startSimulator(simulator));
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        QVERIFY(writeBytes(t.path("body.dll"), (body + "\r\n").toUtf8()));
        MainWindow& mainWindow = t.start();
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        const QString site = entrySite(page);
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(t.app->siteJournal().records().value(site).filledAt.isValid(),
                                 10000);
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        SiteJournal& journal = t.app->siteJournal();
        QTRY_VERIFY_WITH_TIMEOUT(journal.records().value(site).refusedAt.isValid(), 20000);
        const SiteRecord record = journal.records().value(site);
        QVERIFY(!record.submittedAt.isValid());
        QVERIFY2(record.refusal.contains(reason), qPrintable(record.refusal));

        // Its own mark, the site's words and the time; not counted.
        const SiteListBox& list = *t.articleEditor().siteList;
        const QString tip = listData(list, 1, Qt::ToolTipRole);
        QVERIFY2(tip.startsWith("Refused " +
                                record.refusedAt.toLocalTime().toString("yyyy-MM-dd HH:mm") +
                                QString::fromUtf8(" — ")) &&
                     tip.contains(reason),
                 qPrintable(tip));
        QCOMPARE(listData(list, 1, Qt::AccessibleDescriptionRole), tip.split('\n').join("; "));
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 0 of 2"));
        // Next Unsubmitted takes it as it takes a site never tried.
        t.articleEditor().siteList->setSelectedIndex(0);
        mainWindow.nextUnsubmittedSite();
        QCOMPARE(t.articleEditor().siteList->selectedIndex(), 1);
    }

    void anAcceptedPostReplacesARefusal()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}, "An article\r\n"));
        QVERIFY(writeBytes(t.path("body.dll"), "\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        const QString site = entrySite(page);
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(t.app->siteJournal().records().value(site).filledAt.isValid(),
                                 10000);
        QVERIFY(t.pressElement("submitbtn"));
        QTRY_VERIFY_WITH_TIMEOUT(t.app->siteJournal().records().value(site).refusedAt.isValid(),
                                 20000);
        // The author writes the body on the page and sends it again.
        QVERIFY(t.evaluate("document.getElementsByName('f_artbody')[0].value = 'Now a body'; true")
                    .toBool());
        QVERIFY(t.pressElement("submitbtn"));
        QTRY_VERIFY_WITH_TIMEOUT(t.app->siteJournal().records().value(site).submittedAt.isValid(),
                                 20000);
        QVERIFY(!t.app->siteJournal().records().value(site).refusedAt.isValid());
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 1 of 1"));
        t.stop();
        // The log keeps both.
        QStringList kinds;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kinds");
            db.setDatabaseName(t.path("journal.sqlite"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("SELECT kind FROM events WHERE kind IN ('refused', 'submitted')"
                               " ORDER BY id"));
            while (query.next())
                kinds.append(query.value(0).toString());
        }
        QSqlDatabase::removeDatabase("kinds");
        QCOMPARE(kinds, QStringList({"refused", "submitted"}));
    }

    void aPenNameAnotherAuthorHoldsIsToldOnceAndNotSentAgain()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.sim.set("taken", "Jane Roe"));
        QVERIFY(t.writeFreshData({1}, "An article\r\n"));
        t.start();
        t.registrationWindow().penNameEdit->setText("Jane Roe");
        const QString page = t.sim.siteUrl(1) + "penname.php";
        for (int visit = 0; visit < 2; ++visit) {
            t.browser->navigate(page);
            QVERIFY(t.waitForCompletion(page));
            if (visit == 0) {
                // Sent once; the site's answer brings the message.
                QTRY_COMPARE_WITH_TIMEOUT(t.sim.requestsTo("/penname.php", "POST").size(), 1,
                                          20000);
                QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 20000);
                QVERIFY2(t.boxes.texts.first().contains("Jane Roe") &&
                             t.boxes.texts.first().contains(entrySite(page)),
                         qPrintable(t.boxes.texts.first()));
            } else {
                // Filled again, and left for the author.
                QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_penname"), QStringLiteral("Jane Roe"),
                                          10000);
            }
            // Another page of the site clears the once-per-page guard.
            t.browser->navigate(t.sim.siteUrl(1) + "index.php");
            QVERIFY(t.waitForCompletion(t.sim.siteUrl(1) + "index.php"));
        }
        QCOMPARE(t.sim.requestsTo("/penname.php", "POST").size(), 1);
        QCOMPARE(t.boxes.texts.size(), 1);
    }

    void theArticleFormsListsAreChosenAsTheAuthorWould()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "5"}));
        // Site 1 lists the author's pen name with blanks and capitals of its own.
        QVERIFY(t.sim.set("penname", "1:  jane   ROE "));
        QVERIFY(t.writeFreshData({1, 3, 5}, "A body\r\n"));
        QVERIFY(writeBytes(t.path("title.dll"), "Growing tomatoes in a small space\r\n"));
        QVERIFY(writeBytes(t.path("keywords.dll"), "gardening, tomatoes, vegetables\r\n"));
        t.start();
        t.registrationWindow().penNameEdit->setText("Jane Roe");
        const auto open = [&t](int site) {
            const QString page = t.sim.siteUrl(site) + "submitarticles.php";
            t.browser->navigate(page);
            return t.waitForCompletion(page);
        };

        // Site 1: the keywords name "Home and Garden"; the page says so.
        QVERIFY(open(1));
        QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_categoryid"), QStringLiteral("15"), 10000);
        QVERIFY2(noteUnderCategory(t).contains("keywords"), qPrintable(noteUnderCategory(t)));
        QVERIFY(t.evaluate("getComputedStyle(document.getElementsByName('f_categoryid')[0])"
                           ".outlineStyle")
                    .toString() != "none");
        // The option the site added for it (the page shows its text
        // with the blanks run together).
        QCOMPARE(selectedValue(t, "f_pennameid"), QStringLiteral("2"));
        QCOMPARE(t.evaluate("var l = document.getElementsByName('f_pennameid')[0];"
                            " l.options[l.selectedIndex].text")
                     .toString(),
                 QStringLiteral("jane ROE"));
        // The author sends it: the choice is kept from the posted form.
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        QTRY_VERIFY_WITH_TIMEOUT(
            t.app->siteJournal().records().value(entrySite(t.sim.siteUrl(1))).submittedAt.isValid(),
            20000);
        const QJsonObject form =
            t.sim.requestsTo("/submitarticles.php", "POST").first().value("form").toObject();
        QCOMPARE(form.value("f_categoryid").toString(), QStringLiteral("15"));
        QCOMPARE(form.value("act").toString(), QStringLiteral("add"));
        QCOMPARE(t.app->siteJournal().journal()->lastCategoryAt(entrySite(t.sim.siteUrl(1))),
                 QStringLiteral("Home and Garden"));

        // Site 3 says "Home & Garden": the choice made elsewhere, by its text.
        QVERIFY(open(3));
        QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_categoryid"), QStringLiteral("16"), 10000);
        QVERIFY2(noteUnderCategory(t).contains("another site"), qPrintable(noteUnderCategory(t)));
        // Site 3 does not list the pen name: its list is left as it was.
        QCOMPARE(selectedValue(t, "f_pennameid"), QStringLiteral("1"));

        // Site 5 has no such category and none the words name well enough:
        // nothing is chosen for the author. The pen-name list shows the
        // choices were looked at.
        QVERIFY(t.sim.set("penname", "5:Jane Roe"));
        QVERIFY(open(5));
        QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_pennameid"), QStringLiteral("2"), 10000);
        QCOMPARE(selectedValue(t, "f_categoryid"), QString());
        QCOMPARE(noteUnderCategory(t), QString());

        // Back at site 1: the category chosen here last time.
        QVERIFY(open(1));
        QTRY_VERIFY_WITH_TIMEOUT(noteUnderCategory(t).contains("this site"), 10000);
        QCOMPARE(selectedValue(t, "f_categoryid"), QStringLiteral("15"));

        // The author chooses another category by the keyboard: no fill
        // changes it again, and the note goes.
        QWidget* view = t.browser->view()->focusProxy();
        QVERIFY(view);
        t.mainWindow().activateWindow();
        view->setFocus();
        t.evaluate("document.getElementsByName('f_categoryid')[0].focus()");
        QTRY_VERIFY_WITH_TIMEOUT(
            t.evaluate("document.activeElement && document.activeElement.name").toString() ==
                "f_categoryid",
            10000);
        QTest::keyClick(view, Qt::Key_B);
        QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_categoryid"), QStringLiteral("3"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(noteUnderCategory(t), QString(), 10000);
        // The page puts its pen-name list back; a fill (a frame completing)
        // chooses the pen name again in the same pass as the category.
        t.evaluate("document.getElementsByName('f_pennameid')[0].selectedIndex = 0");
        t.mainWindow().dispatcher().handle(t.sim.siteUrl(1) + "submitarticles.php?frame=1", false);
        QTRY_COMPARE_WITH_TIMEOUT(selectedValue(t, "f_pennameid"), QStringLiteral("2"), 10000);
        QCOMPARE(selectedValue(t, "f_categoryid"), QStringLiteral("3"));
        QCOMPARE(noteUnderCategory(t), QString());
    }
};

QTEST_MAIN(TestScriptE2e)
#include "test_script_e2e.moc"
