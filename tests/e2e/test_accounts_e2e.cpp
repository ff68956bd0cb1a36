#include "E2eApp.h"

#include "models/RegistrationFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Holds a letter outside ASCII, a quote, a space, a backslash and a closing script tag, so a step
// that put it into a script or a page without escaping would change it and fail the comparisons.
const QString kPassword = QString::fromUtf8("pä\"ss w\\ord</script>");

void fillDetails(RegistrationWindow& f, bool consent)
{
    f.emailEdit->setText("author@example.test");
    f.passwordEdit->setText(kPassword);
    f.penNameEdit->setText("A. Pen");
    f.firstNameEdit->setText("Ann");
    f.lastNameEdit->setText("Author");
    f.address1Edit->setText("1 Road");
    f.address2Edit->setText("Flat 2");
    f.cityEdit->setText("Town");
    f.stateEdit->setText("Shire");
    f.countryCombo->setCurrentIndex(177); // United Arab Emirates
    f.phoneEdit->setText("555-1");
    f.faxEdit->setText("555-2");
    f.consentCheck->setCheckState(consent ? Qt::Checked : Qt::Unchecked);
    // The common password at every site, as in a data folder from before
    // sites had passwords of their own.
    f.ownPasswordsCheck->setChecked(false);
}

} // namespace

class TestAccountsE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2eApp> t;

private slots:
    void init()
    {
        t = std::make_unique<E2eApp>();
        QVERIFY(t->startSimulator({"--sites", "3"}));
        QVERIFY(t->writeFreshData({1, 2}));
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        // Comes after start-up, so that the test begins with a reset simulator whatever start-up
        // asked of it.
        t->sim.reset();
    }
    void cleanup() { t.reset(); }

    void loginPostsTheAddressAndPassword()
    {
        fillDetails(t->registrationWindow(), false);
        const QString page = t->sim.siteUrl(1) + "login.php";
        t->browser->navigate(page);
        // Waits for the simulator to have the request, which shows that the form was sent and not
        // just filled in.
        QTRY_VERIFY_WITH_TIMEOUT(!t->sim.requestsTo("/login.php", "POST").isEmpty(), 20000);
        const QJsonObject form =
            t->sim.requestsTo("/login.php", "POST").first().value("form").toObject();
        QCOMPARE(form.value("f_username").toString(), QStringLiteral("author@example.test"));
        QCOMPARE(form.value("f_password").toString(), kPassword);
        // Accepted: the site moves on to its member page.
        QVERIFY(t->waitForCompletion(t->sim.siteUrl(1) + "index.php"));
    }

    void refusedLoginIsFilledAgainButNotPostedAgain()
    {
        fillDetails(t->registrationWindow(), false);
        t->sim.set("login", "refuse");
        const QString page = t->sim.siteUrl(2) + "login.php";
        t->browser->navigate(page);
        QTRY_COMPARE_WITH_TIMEOUT(int(t->completed.count(page)), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            t->evaluate("document.getElementsByName('f_password')[0].value").toString(), kPassword,
            10000);
        // The fill and any press come in one script: a press would show.
        QVERIFY(t->settle());
        QCOMPARE(t->formsSent(), 0);
        QCOMPARE(t->sim.requestsTo("/login.php", "POST").size(), 1);
    }

    void signupWithConsentPostsEverything()
    {
        fillDetails(t->registrationWindow(), true);
        t->browser->navigate(t->sim.siteUrl(1) + "signup.php");
        QTRY_VERIFY_WITH_TIMEOUT(!t->sim.requestsTo("/signup.php", "POST").isEmpty(), 20000);
        const QJsonObject form =
            t->sim.requestsTo("/signup.php", "POST").first().value("form").toObject();
        const QList<QPair<QString, QString>> expected{{"f_emailaddress", "author@example.test"},
                                                      {"f_reemailaddress", "author@example.test"},
                                                      {"f_password", kPassword},
                                                      {"f_repassword", kPassword},
                                                      {"f_fname", "Ann"},
                                                      {"f_lname", "Author"},
                                                      {"f_address1", "1 Road"},
                                                      {"f_address2", "Flat 2"},
                                                      {"f_city", "Town"},
                                                      {"f_state", "Shire"},
                                                      {"f_country_id", "168"},
                                                      {"f_phone", "555-1"},
                                                      {"f_fax", "555-2"},
                                                      {"f_terms", "1"}};
        for (const auto& [name, value] : expected)
            QCOMPARE(form.value(name).toString(), value);
        // The site answers under the same URL: that completion is left alone.
        const QString page = t->sim.siteUrl(1) + "signup.php";
        QTRY_COMPARE_WITH_TIMEOUT(int(t->completed.count(page)), 2, 20000);
        QVERIFY(t->settle());
        QCOMPARE(t->formsSent(), 0);
        QCOMPARE(t->sim.requestsTo("/signup.php", "POST").size(), 1);
    }

    void signupWithoutConsentPostsNothing()
    {
        fillDetails(t->registrationWindow(), false);
        const QString page = t->sim.siteUrl(1) + "signup.php";
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(
            t->evaluate("document.getElementsByName('f_fname')[0].value").toString(),
            QStringLiteral("Ann"), 10000);
        QCOMPARE(t->evaluate("document.getElementsByName('f_terms')[0].checked").toBool(), false);
        QVERIFY(t->settle());
        QCOMPARE(t->formsSent(), 0);
        QVERIFY(t->sim.requestsTo("/signup.php", "POST").isEmpty());
    }

    void penNamePostsOnce()
    {
        fillDetails(t->registrationWindow(), false);
        const QString page = t->sim.siteUrl(1) + "penname.php";
        t->browser->navigate(page);
        QTRY_COMPARE_WITH_TIMEOUT(int(t->completed.count(page)), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            t->evaluate("document.getElementsByName('f_penname')[0].value").toString(),
            QStringLiteral("A. Pen"), 10000);
        QVERIFY(t->settle());
        QCOMPARE(t->formsSent(), 0);
        const QList<QJsonObject> posts = t->sim.requestsTo("/penname.php", "POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().value("form").toObject().value("f_penname").toString(),
                 QStringLiteral("A. Pen"));
    }

    void loginPageOfAnUnlistedHostReceivesNothing()
    {
        fillDetails(t->registrationWindow(), true);
        const QString page = t->sim.siteUrl(3) + "login.php";
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        QVERIFY(t->settle());
        QCOMPARE(t->formsSent(), 0);
        QCOMPARE(t->evaluate("document.getElementsByName('f_password')[0].value").toString(),
                 QString());
        QCOMPARE(t->evaluate("document.getElementsByName('f_username')[0].value").toString(),
                 QString());
        QVERIFY(t->sim.requestsTo("/login.php", "POST").isEmpty());
    }

    void savedPasswordIsProtectedAndStillLogsInAfterARestart()
    {
        fillDetails(t->registrationWindow(), false);
        t->registrationWindow().show();
        t->registrationWindow().saveAndClose();
        QVERIFY(!t->registrationWindow().isVisible());
        QFile file(t->path("AuthorConfig.dll"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(!bytes.contains(kPassword.toUtf8()));
        // A plain ASCII piece of the password. It would be found even if the other characters were
        // stored in an encoding other than UTF-8.
        QVERIFY(!bytes.contains("ss w"));
        // One line end for each of the thirteen values fillDetails() sets, so a protected password
        // that brought a line break of its own would fail here.
        QCOMPARE(bytes.count("\r\n"), 13);

        // A new run of the program, same files and same key.
        t->app.reset();
        // fillDetails() is not called again, so the password can only come from the file. The same
        // E2eApp is used on purpose: it keeps the data directory and the key directory that the
        // first run had.
        t->start();
        QCOMPARE(t->registrationWindow().passwordEdit->text(), kPassword);
        t->sim.reset();
        t->browser->navigate(t->sim.siteUrl(2) + "login2submitart.php");
        QTRY_VERIFY_WITH_TIMEOUT(!t->sim.requestsTo("/login2submitart.php", "POST").isEmpty(),
                                 20000);
        QCOMPARE(t->sim.requestsTo("/login2submitart.php", "POST")
                     .first()
                     .value("form")
                     .toObject()
                     .value("f_password")
                     .toString(),
                 kPassword);
    }
};

// test is declared after app and so destroyed before it, which keeps windows from outliving the
// QApplication.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestAccountsE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_accounts_e2e.moc"
