// The main window's status line says what Quillcast just did on the page or
// in the list, and screen readers are told of each line as it comes.
#include "support/TestApp.h"

#include "app/SiteJournal.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kSite = QStringLiteral("http://site.test/");

} // namespace

class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void eachOutcomeIsSaid_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("beeps");
        QTest::newRow("article filled")
            << "article"
            << "Filled the article page of site.test. Check it, then press Submit." << 0;
        QTest::newRow("logged in")
            << "login"
            << "Sent the login to site.test with your registration details." << 0;
        QTest::newRow("sign-up sent")
            << "signup"
            << "Sent the sign-up of site.test with your registration details." << 0;
        QTest::newRow("sign-up without consent")
            << "signup unsent"
            << "Filled the sign-up page of site.test; it is not sent without your consent and a "
               "password."
            << 0;
        QTest::newRow("sign-up sent with a password of its own")
            << "signup own"
            << "Sent the sign-up of site.test with your registration details and a password of "
               "its own."
            << 0;
        // The site answers the sign-up with a page other than its form.
        QTest::newRow("sign-up taken")
            << "signup taken"
            << "site.test took the sign-up: its login pages get the password made for it." << 0;
        QTest::newRow("sign-up refused")
            << "signup refused"
            << "site.test refused the sign-up: Address taken. Your common password stays the "
               "one Quillcast gives there."
            << 0;
        QTest::newRow("pen name sent") << "penname"
                                       << "Sent the pen name to site.test." << 0;
        // The site answers with its article form, which is filled again.
        QTest::newRow("article refused")
            << "refused"
            << "site.test refused the article: Sorry, this article has already been submitted "
               "to our directory. Filled the article page of site.test. Check it, then press "
               "Submit."
            << 0;
        QTest::newRow("article taken") << "taken"
                                       << "site.test took the article." << 0;
        QTest::newRow("end of the list")
            << "next at end"
            << "The end of the list: there is no site after this one." << 1;
        QTest::newRow("start of the list")
            << "previous at start"
            << "The start of the list: there is no site before this one." << 1;
        QTest::newRow("no unsubmitted site after")
            << "next unsubmitted at end"
            << "The end of the list: every site after this one has the article." << 1;
        QTest::newRow("entry that is no address")
            << "open entry"
            << "This entry is no web address and cannot be opened: see http: <b>here</b>" << 1;
    }
    void eachOutcomeIsSaid()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, said);
        QFETCH(int, beeps);
        TestApp t;
        MainWindow& f = t.start();
        t.articleEditor().siteList->addEntries({kSite});
        RegistrationWindow& details = t.registrationWindow();
        details.emailEdit->setText("jane@example.test");
        details.passwordEdit->setText("secret");
        details.penNameEdit->setText("Jane");
        details.consentCheck->setChecked(outcome != "signup unsent");
        details.ownPasswordsCheck->setChecked(
            outcome == "signup own" || outcome == "signup taken" || outcome == "signup refused");
        t.browser->setDocument("site.test",
                               {"f_arttitle",     "f_artsummary",     "f_artbody",    "f_artres",
                                "f_artkey",       "f_username",       "f_password",   "B7",
                                "f_emailaddress", "f_reemailaddress", "f_repassword", "f_fname",
                                "f_lname",        "f_address1",       "f_address2",   "f_city",
                                "f_state",        "f_phone",          "f_fax",        "f_terms",
                                "sumbit",         "f_penname",        "submit"});

        const QString article = kSite + "submitarticles.php";
        if (outcome == "article") {
            t.browser->complete(article);
        } else if (outcome == "login") {
            t.browser->complete(kSite + "login.php");
        } else if (outcome.startsWith("signup")) {
            const QString signup = kSite + "signup.php";
            t.browser->complete(signup);
            if (outcome == "signup taken" || outcome == "signup refused") {
                AnswerPage answer{"Sign up", false, {"Address taken"}};
                answer.signupForm = outcome == "signup refused";
                t.browser->answerPage = answer;
                emit t.browser->formPosted(signup, signup);
                emit t.browser->navigationEnded(signup, 200, {});
                t.browser->complete(signup);
            }
        } else if (outcome == "penname") {
            t.browser->complete(kSite + "penname.php");
        } else if (outcome == "refused" || outcome == "taken") {
            t.app->siteJournal().openAhead();
            t.browser->answerPage =
                outcome == "refused"
                    ? AnswerPage{"Oops. Sorry, this article has already been submitted to our "
                                 "directory.",
                                 false,
                                 {}}
                    : AnswerPage{"Thank you for your article", false, {}};
            const QString answer = outcome == "refused" ? article : kSite + "thanks.php";
            emit t.browser->formPosted(article, article);
            emit t.browser->navigationEnded(answer, 200, {});
            t.browser->complete(answer);
        } else if (outcome == "next at end") {
            f.nextSite();
            f.nextSite();
        } else if (outcome == "previous at start") {
            f.previousSite();
        } else if (outcome == "next unsubmitted at end") {
            f.nextSite();
            f.nextUnsubmittedSite();
        } else if (outcome == "open entry") {
            f.openSite("see http: <b>here</b>");
        }
        QTRY_COMPARE(t.app->statusLine().text(), said);
        QCOMPARE(f.statusLabel->text(), said);
        QCOMPARE(f.statusLabel->textFormat(), Qt::PlainText);
        QCOMPARE(t.toolkit.beeps, beeps);
        // Not a dialog.
        QVERIFY(t.toolkit.shown.isEmpty());
        // Screen readers read the line as the label's name.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.statusLabel)->text(QAccessible::Name),
                 said);
    }
};

QTEST_MAIN(TestStatusLine)
#include "test_statusline.moc"
