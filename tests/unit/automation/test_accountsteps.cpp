#include "support/TestApp.h"

#include "app/SiteAccounts.h"
#include "models/StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// The order matters: the sign-up test compares this list, followed by the two clicks, with the
// steps of the script that ran.
const QStringList kSignupValues{
    "f_emailaddress", "f_reemailaddress", "f_password", "f_repassword", "f_fname",
    "f_lname",        "f_address1",       "f_address2", "f_city",       "f_state",
    "f_country_id",   "f_phone",          "f_fax"};

} // namespace

class TestAccountSteps : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    void fillDetails()
    {
        RegistrationWindow& f = t->registrationWindow();
        f.emailEdit->setText("me@example.test");
        f.passwordEdit->setText("s3cret \"pw\"");
        f.penNameEdit->setText("Pen Name");
        f.firstNameEdit->setText("Ann");
        f.lastNameEdit->setText("Author");
        f.address1Edit->setText("1 Road");
        f.address2Edit->setText("");
        f.cityEdit->setText("Town");
        f.stateEdit->setText("State");
        f.countryCombo->setCurrentIndex(2); // Canada
        f.phoneEdit->setText("555");
        f.faxEdit->setText("");
        // The common password at every site, as in a data folder from
        // before sites had passwords of their own.
        f.ownPasswordsCheck->setChecked(false);
    }

    // The site's sign-up page is sent and the site answers with `answer`.
    void answerSignup(const QString& site, const AnswerPage& answer, int status = 200)
    {
        const QString page = "http://" + site + "/signup.php";
        t->browser->answerPage = answer;
        t->browser->post(page, page);
        emit t->browser->navigationEnded(page, status, status == 200 ? QString() : "HTTP 500");
        t->browser->complete(page);
    }

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        t->start();
        t->articleEditor().siteList->addEntries(
            {"http://www.Site.test/", "http://other.test:8080/x"});
        // One document serves both pages, with f_password shared between them, so the completed
        // URL alone decides which step runs.
        t->browser->setDocument(
            "site.test", kSignupValues + QStringList{"f_username", "B7", "f_terms", "sumbit"});
        fillDetails();
    }

    void loginFillsTheAddressAndPasswordAndPresses()
    {
        t->browser->complete("http://site.test/login.php");
        const auto& e = t->browser->elements;
        // The login name is the e-mail address, not the pen name.
        QCOMPARE(e["f_username"].value, QStringLiteral("me@example.test"));
        QCOMPARE(e["f_password"].value, QStringLiteral("s3cret \"pw\""));
        QCOMPARE(e["B7"].clicks, 1);
    }

    // With no password (none saved, or one that cannot be decrypted) the
    // login button stays unpressed; once a password is there, it is pressed.
    void accountPagesArePressedOnlyWithAPassword_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("clicks");
        QTest::newRow("login, password") << "login.php"
                                         << "B7"
                                         << "pw" << 1;
        QTest::newRow("login, no password") << "login.php"
                                            << "B7"
                                            << "" << 0;
        QTest::newRow("login to submit, no password") << "login2submitart.php"
                                                      << "B7"
                                                      << "" << 0;
        QTest::newRow("sign-up, password") << "signup.php"
                                           << "sumbit"
                                           << "pw" << 1;
        QTest::newRow("sign-up, no password") << "signup.php"
                                              << "sumbit"
                                              << "" << 0;
    }
    void accountPagesArePressedOnlyWithAPassword()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, password);
        QFETCH(int, clicks);
        // Consent is given so that the password alone decides the sign-up rows; without it the
        // sign-up button would stay unpressed in any case.
        t->registrationWindow().setConsent(1);
        t->registrationWindow().passwordEdit->setText(password);
        t->browser->complete("http://site.test/" + page);
        // The field is compared even when the password is empty: a missing password holds back the
        // click, not the filling.
        QCOMPARE(t->browser->elements["f_password"].value, password);
        QCOMPARE(t->browser->elements[button].clicks, clicks);
        // The password entered, the same page is pressed when it comes again.
        t->registrationWindow().passwordEdit->setText("entered");
        // The index page in between makes the site's login page count as fresh, since a login page
        // that comes straight back is not pressed again. With a password the clicks go from 1 to
        // 2, without one from 0 to 1.
        t->browser->complete("http://site.test/index.php");
        t->browser->complete("http://site.test/" + page + "?again=1");
        QCOMPARE(t->browser->elements["f_password"].value, QStringLiteral("entered"));
        QCOMPARE(t->browser->elements[button].clicks, clicks + 1);
    }

    // With the option on, a listed site's sign-up page gets a password made
    // for it, and its login page gets that one once the site took the
    // sign-up; refused or failed, the common password stays the site's.
    void aSiteTakesItsOwnPasswordOnlyWhenItAnswersTheSignup_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("signupFormAgain");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("own");
        QTest::newRow("taken") << true << false << 200 << true;
        QTest::newRow("refused: the form again") << true << true << 200 << false;
        QTest::newRow("failed: HTTP 500") << true << false << 500 << false;
        QTest::newRow("not answered yet") << false << false << 200 << false;
    }
    void aSiteTakesItsOwnPasswordOnlyWhenItAnswersTheSignup()
    {
        QFETCH(bool, answered);
        QFETCH(bool, signupFormAgain);
        QFETCH(int, status);
        QFETCH(bool, own);
        t->registrationWindow().ownPasswordsCheck->setChecked(true);
        t->registrationWindow().setConsent(1);
        t->browser->complete("http://site.test/signup.php");
        const QString made = t->browser->elements["f_password"].value;
        QCOMPARE(made.size(), 20);
        QVERIFY(made != QStringLiteral("s3cret \"pw\""));
        QCOMPARE(t->browser->elements["f_repassword"].value, made);
        QCOMPARE(t->browser->elements["sumbit"].clicks, 1);
        if (answered) {
            AnswerPage answer;
            answer.signupForm = signupFormAgain;
            answerSignup("site.test", answer, status);
        }
        t->browser->complete("http://site.test/login.php");
        QCOMPARE(t->browser->elements["f_password"].value,
                 own ? made : QStringLiteral("s3cret \"pw\""));
        QCOMPARE(t->browser->elements["B7"].clicks, 1);
    }

    // A site's own password that cannot be read here (another computer's
    // key) is not replaced by the common one, which would only fail there:
    // the login is filled without a password and not sent, and the author
    // is told why.
    void anOwnPasswordThatCannotBeReadSendsNoLogin()
    {
        t->registrationWindow().ownPasswordsCheck->setChecked(true);
        t->registrationWindow().setConsent(1);
        t->browser->complete("http://site.test/signup.php");
        answerSignup("site.test", AnswerPage{});
        t->secrets.available = false;
        t->browser->complete("http://site.test/login.php");
        QCOMPARE(t->browser->elements["f_password"].value, QString());
        QCOMPARE(t->browser->elements["B7"].clicks, 0);
        QVERIFY2(t->app->statusLine().text().contains("cannot be read"),
                 qPrintable(t->app->statusLine().text()));
    }

    // Only a listed site gets a password made for it, as only a listed
    // site gets any detail.
    void noPasswordIsMadeForAnUnlistedSite()
    {
        t->registrationWindow().ownPasswordsCheck->setChecked(true);
        t->browser->setDocument("evil.test", kSignupValues);
        t->browser->complete("http://evil.test/signup.php");
        QCOMPARE(t->browser->elements["f_password"].value, QString());
        QVERIFY(t->app->siteAccounts().store().entries().isEmpty());
    }

    void credentialsGoOnlyToSitesOfTheList_data()
    {
        QTest::addColumn<QString>("documentHost");
        QTest::addColumn<bool>("filled");
        QTest::newRow("listed with www.") << "www.site.test" << true;
        QTest::newRow("listed without www.") << "site.test" << true;
        QTest::newRow("letter case ignored") << "SITE.test" << true;
        QTest::newRow("listed with its port") << "other.test:8080" << true;
        // The port is part of the match in both directions: other.test:8080 in the list does not
        // cover other.test, and site.test does not cover site.test:8080.
        QTest::newRow("listed host, default port not listed") << "other.test" << false;
        QTest::newRow("listed host, another port") << "site.test:8080" << false;
        QTest::newRow("not listed") << "evil.test" << false;
        // The whole host has to match; beginning with a listed name is not enough.
        QTest::newRow("listed host as a suffix") << "site.test.evil.test" << false;
    }
    void credentialsGoOnlyToSitesOfTheList()
    {
        QFETCH(QString, documentHost);
        QFETCH(bool, filled);
        t->browser->host = documentHost;
        t->browser->complete("http://" + documentHost + "/login.php");
        t->browser->complete("http://" + documentHost + "/signup.php");
        const auto& e = t->browser->elements;
        // Two pages were completed, and these checks cover both: B7 belongs to the login step,
        // f_fname to the sign-up step, and f_password to either.
        QCOMPARE(e["f_password"].value.isEmpty(), !filled);
        QCOMPARE(e["f_fname"].value.isEmpty(), !filled);
        QCOMPARE(e["B7"].clicks, filled ? 1 : 0);
    }

    void emptyListLetsCredentialsGoNowhere()
    {
        // An empty list allows no site, rather than lifting the limit.
        t->articleEditor().siteList->clear();
        t->browser->complete("http://site.test/login.php");
        QVERIFY(t->browser->elements["f_password"].value.isEmpty());
    }

    void refusedLoginIsFilledButNotPressedAgain()
    {
        t->browser->complete("http://site.test/login.php");
        QCOMPARE(t->browser->elements["B7"].clicks, 1);
        // The site answers with its login page again.
        t->browser->elements["f_password"].value.clear();
        t->browser->complete("http://site.test/login.php");
        // The field was emptied by hand, so its value shows that the second completion filled it
        // again. The click count stays at 1: pressing again would send a refused password round
        // and round.
        QCOMPARE(t->browser->elements["f_password"].value, QStringLiteral("s3cret \"pw\""));
        QCOMPARE(t->browser->elements["B7"].clicks, 1);
        // Another host's login is pressed as usual.
        t->browser->host = "other.test:8080";
        t->browser->complete("http://other.test:8080/login.php");
        // The count belongs to the fake document and is kept when the host changes: one press at
        // site.test and one here make 2, and the press after the index page makes 3.
        QCOMPARE(t->browser->elements["B7"].clicks, 2);
        // Once another page of the first host has completed, its login page
        // is pressed again.
        t->browser->host = "site.test";
        t->browser->complete("http://site.test/index.php");
        t->browser->complete("http://site.test/login2submitart.php");
        QCOMPARE(t->browser->elements["B7"].clicks, 3);
    }

    void signupWithConsentFillsThirteenAndSubmits()
    {
        t->registrationWindow().consentCheck->setCheckState(Qt::Checked);
        t->browser->complete("http://site.test/signup.php");
        const auto& e = t->browser->elements;
        QCOMPARE(e["f_emailaddress"].value, QStringLiteral("me@example.test"));
        QCOMPARE(e["f_reemailaddress"].value, QStringLiteral("me@example.test"));
        QCOMPARE(e["f_repassword"].value, QStringLiteral("s3cret \"pw\""));
        QCOMPARE(e["f_fname"].value, QStringLiteral("Ann"));
        QCOMPARE(e["f_lname"].value, QStringLiteral("Author"));
        QCOMPARE(e["f_country_id"].value, QStringLiteral("36"));
        QCOMPARE(e["f_phone"].value, QStringLiteral("555"));
        // An empty value looks the same as an untouched field; the order check below is what shows
        // that the fax step ran.
        QCOMPARE(e["f_fax"].value, QString());
        QCOMPARE(e["f_terms"].clicks, 1);
        QCOMPARE(e["sumbit"].clicks, 1);
        // The steps ran in the table's order, the two clicks last.
        QStringList order;
        for (const DocumentStep& s : t->browser->scripts.last().steps)
            order << s.name;
        QCOMPARE(order, kSignupValues + QStringList({"f_terms", "sumbit"}));
    }

    void signupWithoutConsentPressesNothing_data()
    {
        QTest::addColumn<Qt::CheckState>("state");
        QTest::newRow("unticked") << Qt::Unchecked;
        // A greyed box is not consent; it must be fully ticked.
        QTest::newRow("greyed") << Qt::PartiallyChecked;
    }
    void signupWithoutConsentPressesNothing()
    {
        QFETCH(Qt::CheckState, state);
        t->registrationWindow().consentCheck->setTristate(true);
        t->registrationWindow().consentCheck->setCheckState(state);
        t->browser->complete("http://site.test/signup.php");
        // Consent governs the two clicks, not the values: the form is filled and left for the user
        // to send.
        QCOMPARE(t->browser->elements["f_fname"].value, QStringLiteral("Ann"));
        QCOMPARE(t->browser->elements["f_terms"].clicks, 0);
        QCOMPARE(t->browser->elements["sumbit"].clicks, 0);
    }

    void noCountrySelectedLeavesTheFieldAlone()
    {
        // With no country chosen there is no id to write, so the page keeps its own value instead
        // of having it emptied.
        t->registrationWindow().countryCombo->setCurrentIndex(-1);
        t->browser->elements["f_country_id"].value = "page's own";
        t->browser->complete("http://site.test/signup.php");
        QCOMPARE(t->browser->elements["f_country_id"].value, QStringLiteral("page's own"));
    }

    void signupAtAnotherSiteReplacesTheLastUrl()
    {
        t->browser->complete("http://site.test/signup.php");
        t->browser->host = "other.test:8080";
        t->browser->complete("http://other.test:8080/signup.php");
        t->browser->host = "site.test";
        // The same sign-up URL twice in a row would be skipped. Here the other site's URL came
        // between and replaced the remembered one, so the first address runs again and makes the
        // third script.
        t->browser->complete("http://site.test/signup.php");
        QCOMPARE(t->browser->scripts.size(), 3);
    }

    void editsCountAtOnce()
    {
        t->browser->complete("http://site.test/login.php");
        // Values are taken from the boxes when a page completes, so an edit made after one fill is
        // in the next without a save.
        t->registrationWindow().emailEdit->setText("changed@example.test"); // unsaved
        t->browser->host = "other.test:8080";
        t->browser->complete("http://other.test:8080/login.php");
        QCOMPARE(t->browser->elements["f_username"].value, QStringLiteral("changed@example.test"));
    }
};

// The program under test has real windows, so this needs the full application object.
QTEST_MAIN(TestAccountSteps)
#include "test_accountsteps.moc"
