#include "E2eApp.h"

#include "accounts/AccountsWindow.h"
#include "app/SiteAccounts.h"
#include "models/SitePasswords.h"
#include "web/SiteAddress.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kEmail = QStringLiteral("author@example.test");
const QString kCommonPassword = QStringLiteral("common pass 1");

void fillDetails(RegistrationWindow& f, bool ownPasswords)
{
    f.emailEdit->setText(kEmail);
    f.passwordEdit->setText(kCommonPassword);
    f.penNameEdit->setText("A. Pen");
    f.firstNameEdit->setText("Ann");
    f.lastNameEdit->setText("Author");
    f.consentCheck->setCheckState(Qt::Checked);
    f.ownPasswordsCheck->setChecked(ownPasswords);
}

bool isSitePassword(const QString& password)
{
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]{16,}$"));
    return lettersAndDigits.match(password).hasMatch();
}

} // namespace

// Each new site the author signs up at gets a password of its own, which
// its login then gets; every other site keeps the common password.
class TestSitePasswordsE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2eApp> t;

    SitePasswords& store() { return t->app->siteAccounts().store(); }

    // The state of the site's latest entry, or nothing when it has none.
    std::optional<SitePassword::State> stateAt(int site)
    {
        const QString key = siteKey(QUrl(t->sim.siteUrl(site)));
        std::optional<SitePassword::State> state;
        for (const SitePassword& e : store().entries()) {
            if (e.site == key)
                state = e.state;
        }
        return state;
    }

    // Signs up at the site (the consent makes Quillcast send the form) and
    // waits for the site's answer to be judged; gives the posted form.
    QJsonObject signUp(int site, SitePassword::State answered, const QString& query = {})
    {
        const int before = int(t->sim.requestsTo("/signup.php", "POST").size());
        // The store marks the sign-up sent, then answered.
        QSignalSpy changes(&store(), &SitePasswords::changed);
        t->browser->navigate(t->sim.siteUrl(site) + "signup.php" + query);
        if (!QTest::qWaitFor(
                [&] { return t->sim.requestsTo("/signup.php", "POST").size() > before; }, 20000))
            return {};
        if (!QTest::qWaitFor([&] { return changes.count() >= 2 && stateAt(site) == answered; },
                             20000))
            return {};
        return t->sim.requestsTo("/signup.php", "POST").last().value("form").toObject();
    }

    // Opens the site's login page, which Quillcast fills and sends; gives
    // the password posted and whether the site let the author in.
    std::pair<QString, bool> logIn(int site)
    {
        t->sim.reset();
        t->completed.clear();
        t->browser->navigate(t->sim.siteUrl(site) + "login.php");
        if (!QTest::qWaitFor([&] { return !t->sim.requestsTo("/login.php", "POST").isEmpty(); },
                             20000))
            return {};
        const QString posted = t->sim.requestsTo("/login.php", "POST")
                                   .first()
                                   .value("form")
                                   .toObject()
                                   .value("f_password")
                                   .toString();
        return {posted, t->waitForCompletion(t->sim.siteUrl(site) + "index.php")};
    }

private slots:
    void init()
    {
        t = std::make_unique<E2eApp>();
        QVERIFY(t->startSimulator({"--sites", "4"}));
        QVERIFY(t->writeFreshData({1, 2, 3, 4}));
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        t->sim.reset();
    }
    void cleanup() { t.reset(); }

    void eachNewSiteGetsAPasswordOfItsOwnAndItsLoginUsesIt()
    {
        // The author signed up at site 3 before, with the common password:
        // its login takes that one only.
        QVERIFY(t->sim.set("account", "3:" + kEmail + "," + kCommonPassword));
        RegistrationWindow& details = t->registrationWindow();
        // A new data folder: the option is on from the start.
        QVERIFY(details.ownPasswordsCheck->isChecked());
        fillDetails(details, true);
        QVERIFY(details.saveAndClose());

        const QJsonObject first = signUp(1, SitePassword::State::Confirmed);
        const QJsonObject second = signUp(2, SitePassword::State::Confirmed);
        const QString own1 = first.value("f_password").toString();
        const QString own2 = second.value("f_password").toString();
        QVERIFY2(isSitePassword(own1), qPrintable(own1));
        QVERIFY2(isSitePassword(own2), qPrintable(own2));
        QVERIFY(own1 != own2);
        QCOMPARE(first.value("f_repassword").toString(), own1);
        QCOMPARE(second.value("f_repassword").toString(), own2);
        QCOMPARE(first.value("f_emailaddress").toString(), kEmail);
        // Kept encrypted, never in the clear.
        const QByteArray stored = bytesOf(store().filePath());
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(own1.toUtf8()) && !stored.contains(own2.toUtf8()));

        // The sites' logins get their own passwords, in this run and the
        // next; the site signed up at before keeps the common one.
        QCOMPARE(logIn(1), std::make_pair(own1, true));
        QCOMPARE(logIn(2), std::make_pair(own2, true));
        QCOMPARE(logIn(3), std::make_pair(kCommonPassword, true));

        // The registration window's Accounts lists both; a password copied
        // there stays on the clipboard when the window closes, to be pasted.
        RegistrationWindow& again = t->registrationWindow();
        again.show();
        again.accountsButton->click();
        AccountsWindow* accounts = t->app->siteAccounts().window();
        QVERIFY(accounts);
        QTRY_VERIFY(accounts->isVisible());
        QCOMPARE(accounts->accountsTable->model()->rowCount(), 2);
        const QString site1 = siteKey(QUrl(t->sim.siteUrl(1)));
        for (int row = 0; row < 2; ++row) {
            const QModelIndex cell =
                accounts->accountsTable->model()->index(row, AccountsWindow::SiteColumn);
            if (cell.data().toString() == site1)
                accounts->accountsTable->selectRow(row);
        }
        accounts->copyButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), own1);
        accounts->close();
        QTRY_VERIFY(!t->app->siteAccounts().window());
        QCOMPARE(QGuiApplication::clipboard()->text(), own1);
        again.hide();
        t->stop();
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        t->registrationWindow();
        QCOMPARE(logIn(2), std::make_pair(own2, true));
        QCOMPARE(logIn(4), std::make_pair(kCommonPassword, true));
    }

    void aRefusedSignupLeavesTheCommonPassword()
    {
        // The author has an account at site 3 from before, under the
        // common password: the site refuses a second sign-up.
        QVERIFY(t->sim.set("account", "3:" + kEmail + "," + kCommonPassword));
        fillDetails(t->registrationWindow(), true);

        const QJsonObject refused = signUp(3, SitePassword::State::Refused);
        const QString tried = refused.value("f_password").toString();
        QVERIFY2(isSitePassword(tried), qPrintable(tried));
        QVERIFY(store().entries().last().reason.contains("already registered"));
        QCOMPARE(logIn(3), std::make_pair(kCommonPassword, true));

        // Signed up again, the site gets the same password it refused: no
        // second one is made while the site took none. (The same address
        // twice in a row is filled once, so the page comes with a query.)
        QCOMPARE(signUp(3, SitePassword::State::Refused, "?again=1").value("f_password").toString(),
                 tried);
        QCOMPARE(store().entries().size(), 1);
    }

    void withTheOptionOffSignupsGetTheCommonPassword()
    {
        fillDetails(t->registrationWindow(), false);
        t->browser->navigate(t->sim.siteUrl(1) + "signup.php");
        QTRY_VERIFY_WITH_TIMEOUT(!t->sim.requestsTo("/signup.php", "POST").isEmpty(), 20000);
        const QJsonObject form =
            t->sim.requestsTo("/signup.php", "POST").first().value("form").toObject();
        QCOMPARE(form.value("f_password").toString(), kCommonPassword);
        // Its answer comes and goes without a password of its own.
        QVERIFY(t->waitForCompletion(t->sim.siteUrl(1) + "signup.php"));
        QVERIFY(t->settleLoads());
        QVERIFY(store().entries().isEmpty());
        QCOMPARE(logIn(1), std::make_pair(kCommonPassword, true));
    }
};

QTEST_MAIN(TestSitePasswordsE2e)
#include "test_sitepasswords_e2e.moc"
