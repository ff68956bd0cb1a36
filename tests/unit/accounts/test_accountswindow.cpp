// The Site Accounts window over a real store: each entry's row and state,
// newest first; no text of the window that holds a password; Copy Password
// and the clipboard; the window following the store; and the export for a
// password manager, asked about first and read back.

#include "accounts/AccountsWindow.h"
#include "models/SitePasswords.h"
#include "platform/SodiumSecretStore.h"
#include "platform/Translations.h"
#include "support/Csv.h"
#include "support/FakeToolkit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillcast;
using quillcast::test::FakeToolkit;
using quillcast::test::readCsv;

namespace {

const QString kUser = QStringLiteral("author@mail.test");

std::unique_ptr<SodiumSecretStore> secretsIn(const QString& keyFolder)
{
    return std::make_unique<SodiumSecretStore>(keyFolder, SodiumSecretStore::KeyStorage::FileOnly);
}

QString signUpAt(SitePasswords& store, const QString& site)
{
    return store.passwordForSignup(QStringLiteral("http://%1/signup.php").arg(site), kUser)
        .value_or(QString());
}

// A data folder with one entry made on another computer, then, on this
// one, an entry in each state the sign-up can be in.
class Fixture
{
public:
    Fixture()
    {
        {
            const auto elsewhere = secretsIn(otherKeys.path());
            SitePasswords earlier(data.path(), *elsewhere, false);
            earlier.load();
            passwords.append(signUpAt(earlier, "old.test"));
        }
        secrets = secretsIn(keys.path());
        store = std::make_unique<SitePasswords>(data.path(), *secrets, false);
        store->load();
        passwords.append(signUpAt(*store, "one.test"));
        store->signupSent("one.test");
        store->signupAnswered("one.test", true);
        passwords.append(signUpAt(*store, "two.test"));
        passwords.append(signUpAt(*store, "three.test"));
        store->signupSent("three.test");
        passwords.append(signUpAt(*store, "four.test"));
        store->signupSent("four.test");
        store->signupAnswered("four.test", false, "Name <b>taken</b>");
        passwords.append(signUpAt(*store, "five.test"));
        store->signupSent("five.test");
        store->signupFailed("five.test", "HTTP 500");
    }

    QTemporaryDir data;
    QTemporaryDir keys;
    QTemporaryDir otherKeys;
    std::unique_ptr<SodiumSecretStore> secrets;
    std::unique_ptr<SitePasswords> store;
    QStringList passwords; // in the order made; the first one unreadable here
    FakeToolkit toolkit;
};

// The cells of the table's rows, "a|b|c", in the order shown.
QStringList shownRows(const QTableView* view, const QList<int>& columns)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (const int column : columns)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

int rowOf(const QTableView* view, const QString& site)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, AccountsWindow::SiteColumn).data().toString() == site)
            return row;
    }
    return -1;
}

QString clipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText() ? data->text() : QString();
}

// Every text the window gives: its widgets' texts, tips and accessible
// texts, each cell and header of its tables in every role that holds
// text, and what the accessibility interfaces say, down the tree.
void addAccessibleTexts(QAccessibleInterface* node, QStringList& texts, int depth)
{
    if (!node || depth > 6)
        return;
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts.append(node->text(kind));
    for (int i = 0; i < node->childCount(); ++i)
        addAccessibleTexts(node->child(i), texts, depth + 1);
}

QStringList everyText(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.append(window);
    for (QWidget* w : std::as_const(widgets)) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis() << w->accessibleName()
              << w->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
    }
    for (const QTableView* view : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                for (int role = 0; role <= Qt::UserRole + 8; ++role)
                    texts << model->index(row, column).data(role).toString();
            }
        }
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
    }
    addAccessibleTexts(QAccessible::queryAccessibleInterface(window), texts, 0);
    return texts;
}

} // namespace

class TestAccountsWindow : public QObject
{
    Q_OBJECT

private slots:
    // The English catalogue says "1 site" and "5 sites".
    void initTestCase() { QVERIFY(!installTranslations({QStringLiteral("en")}).isEmpty()); }

    void init() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

    void theWindowIsADialogNamedSiteAccounts()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        QCOMPARE(window.windowTitle(), QStringLiteral("Site Accounts"));
        QVERIFY(window.isWindow());
        QCOMPARE(window.accountsTable->objectName(), QStringLiteral("accountsTable"));
        QCOMPARE(window.copyButton->objectName(), QStringLiteral("copyButton"));
        QCOMPARE(window.exportButton->objectName(), QStringLiteral("exportButton"));
        QCOMPARE(window.closeButton->objectName(), QStringLiteral("closeButton"));
        QVERIFY(!window.accountsTable->accessibleName().isEmpty());
        QVERIFY(!window.accountsTable->accessibleDescription().isEmpty());
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            QVERIFY2(button->text().contains(u'&'), qPrintable(button->text()));
            QVERIFY2(!button->accessibleDescription().isEmpty(), qPrintable(button->text()));
        }
    }

    void theRowsAreTheEntriesNewestFirst()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        QCOMPARE(shownRows(window.accountsTable, {AccountsWindow::SiteColumn}),
                 (QStringList{"five.test", "four.test", "three.test", "two.test", "one.test",
                              "old.test"}));
        QVERIFY(window.emptyLabel->isHidden());
    }

    void eachRowSaysWhereTheSignUpStands_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("state");
        QTest::newRow("confirmed") << "one.test"
                                   << "Confirmed";
        QTest::newRow("filled only") << "two.test"
                                     << "Sign-up not sent";
        QTest::newRow("sent") << "three.test"
                              << "Sent, no answer seen";
        QTest::newRow("refused, the site's words as plain text") << "four.test"
                                                                 << "Refused: Name <b>taken</b>";
        QTest::newRow("failed") << "five.test"
                                << "Failed: HTTP 500";
        QTest::newRow("made on another computer") << "old.test"
                                                  << "Cannot be read on this computer";
    }

    void eachRowSaysWhereTheSignUpStands()
    {
        QFETCH(QString, site);
        QFETCH(QString, state);
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        const int row = rowOf(window.accountsTable, site);
        QVERIFY(row >= 0);
        const QAbstractItemModel* model = window.accountsTable->model();
        QCOMPARE(model->index(row, AccountsWindow::UserNameColumn).data().toString(), kUser);
        QCOMPARE(model->index(row, AccountsWindow::StateColumn).data().toString(), state);
        const SitePassword* entry = nullptr;
        for (const SitePassword& e : f.store->entries())
            entry = e.site == site ? &e : entry;
        QVERIFY(entry);
        QCOMPARE(model->index(row, AccountsWindow::MadeColumn).data().toString(),
                 QLocale().toString(entry->made.toLocalTime(), QLocale::ShortFormat));
    }

    void aSitesMarkupInATooltipIsShownAsText()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        const int row = rowOf(window.accountsTable, "four.test");
        const QString tip = window.accountsTable->model()
                                ->index(row, AccountsWindow::StateColumn)
                                .data(Qt::ToolTipRole)
                                .toString();
        QVERIFY2(tip.contains(QStringLiteral("Name &lt;b&gt;taken&lt;/b&gt;")), qPrintable(tip));
        QVERIFY(!tip.contains(QStringLiteral("<b>")));
    }

    void noTextOfTheWindowHoldsAPassword()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.accountsTable->selectRow(rowOf(window.accountsTable, "one.test"));
        window.copyButton->click();
        QCOMPARE(f.passwords.size(), 6);
        const QStringList texts = everyText(&window);
        QVERIFY(texts.size() > 100);
        // The walk does reach the cells: a site's name is among the texts.
        QVERIFY(texts.contains(QStringLiteral("three.test")));
        for (const QString& password : std::as_const(f.passwords)) {
            QVERIFY(password.size() >= 8);
            for (const QString& text : texts)
                QVERIFY2(!text.contains(password), qPrintable(text));
        }
    }

    void copyPasswordPutsTheEntrysPasswordOnTheClipboard()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        window.accountsTable->selectRow(rowOf(window.accountsTable, "three.test"));
        QVERIFY(window.copyButton->isEnabled());
        window.copyButton->click();
        QCOMPARE(clipboardText(), f.passwords.at(3));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QVERIFY(window.statusLabel->text().contains(QStringLiteral("three.test")));
        QVERIFY(window.statusLabel->text().contains(QStringLiteral("30 seconds")));
    }

    void copyPasswordIsOffForAnEntryThatCannotBeRead()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        window.accountsTable->selectRow(rowOf(window.accountsTable, "one.test"));
        QVERIFY(window.copyButton->isEnabled());
        window.accountsTable->selectRow(rowOf(window.accountsTable, "old.test"));
        QVERIFY(!window.copyButton->isEnabled());
        window.copyPassword();
        QCOMPARE(clipboardText(), QString());
    }

    void closingTheWindowTakesThePasswordOffTheClipboard()
    {
        Fixture f;
        auto window = std::make_unique<AccountsWindow>(*f.store, f.toolkit);
        window->accountsTable->selectRow(rowOf(window->accountsTable, "one.test"));
        window->copyButton->click();
        QCOMPARE(clipboardText(), f.passwords.at(1));
        window.reset();
        QCOMPARE(clipboardText(), QString());
    }

    void theWindowFollowsTheStoreKeepingTheSelection()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        window.accountsTable->selectRow(rowOf(window.accountsTable, "three.test"));
        const QString selected = window.selectedId();
        QVERIFY(!selected.isEmpty());
        signUpAt(*f.store, "six.test");
        QCOMPARE(window.accountsTable->model()->index(0, 0).data().toString(),
                 QStringLiteral("six.test"));
        QCOMPARE(window.accountsTable->model()->rowCount(), 7);
        QCOMPARE(window.selectedId(), selected);
        QCOMPARE(window.accountsTable->selectionModel()->selectedRows().size(), 1);
        f.store->signupAnswered("three.test", true);
        const int row = rowOf(window.accountsTable, "three.test");
        QCOMPARE(window.accountsTable->model()
                     ->index(row, AccountsWindow::StateColumn)
                     .data()
                     .toString(),
                 QStringLiteral("Confirmed"));
        QCOMPARE(window.selectedId(), selected);
    }

    void anEmptyStoreSaysSo()
    {
        QTemporaryDir data;
        QTemporaryDir keys;
        const auto secrets = secretsIn(keys.path());
        SitePasswords store(data.path(), *secrets, false);
        store.load();
        FakeToolkit toolkit;
        AccountsWindow window(store, toolkit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.accountsTable->model()->rowCount(), 0);
        QVERIFY(window.emptyLabel->isVisible());
        QVERIFY(!window.emptyLabel->text().isEmpty());
        QVERIFY(!window.copyButton->isEnabled());
        QVERIFY(window.setAsideLabel->isHidden());
        signUpAt(store, "one.test");
        QVERIFY(window.emptyLabel->isHidden());
    }

    void linesSetAsideAreToldOf()
    {
        QTemporaryDir data;
        QTemporaryDir keys;
        const auto secrets = secretsIn(keys.path());
        {
            SitePasswords store(data.path(), *secrets, false);
            store.load();
            signUpAt(store, "one.test");
        }
        QFile file(data.filePath(SitePasswords::fileName()));
        QVERIFY(file.open(QIODevice::Append));
        file.write("no entry on this line\r\nnor on this one\r\n");
        file.close();
        SitePasswords store(data.path(), *secrets, false);
        store.load();
        QCOMPARE(store.setAsideCount(), 2);
        FakeToolkit toolkit;
        AccountsWindow window(store, toolkit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.setAsideLabel->isVisible());
        QVERIFY2(window.setAsideLabel->text().contains(QStringLiteral("2 entries")),
                 qPrintable(window.setAsideLabel->text()));
        QVERIFY(
            window.setAsideLabel->text().contains(QDir::toNativeSeparators(store.setAsideFile())));
    }

    void exportingIsAskedAboutFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void exportingIsAskedAboutFirst()
    {
        QFETCH(bool, yes);
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        const QString where = f.data.filePath(QStringLiteral("out/accounts.csv"));
        QVERIFY(QDir(f.data.path()).mkdir(QStringLiteral("out")));
        f.toolkit.savePath = where;
        f.toolkit.answers = {yes ? Toolkit::Answer::Yes : Toolkit::Answer::No};
        QSignalSpy ended(&window, &AccountsWindow::exportEnded);
        window.exportButton->click();

        QVERIFY(!f.toolkit.shown.isEmpty());
        const Toolkit::Message& question = f.toolkit.shown.first();
        QCOMPARE(question.buttons, Toolkit::Buttons::YesNo);
        QCOMPARE(question.defaultButton, Toolkit::Answer::No);
        QVERIFY2(question.prompt.contains(QStringLiteral("5 sites")), qPrintable(question.prompt));
        QVERIFY(question.prompt.contains(QStringLiteral("in the clear")));
        QVERIFY(question.prompt.contains(QStringLiteral("delete")));
        if (!yes) {
            QCOMPARE(f.toolkit.shown.size(), 1);
            QVERIFY(f.toolkit.suggested.isEmpty());
            QVERIFY(!QFile::exists(where));
            QCOMPARE(ended.size(), 0);
            return;
        }
        QCOMPARE(f.toolkit.suggested,
                 QStringList{QDir::home().filePath(QStringLiteral("quillcast-site-accounts.csv"))});
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QFile file(where);
        QCOMPARE(file.permissions() &
                     (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(file.readAll()));
        QCOMPARE(rows.size(), 6);
        QStringList sites;
        QStringList passwords;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            sites.append(rows.at(i).at(0));
            passwords.append(rows.at(i).at(2));
        }
        QCOMPARE(sites,
                 (QStringList{"one.test", "two.test", "three.test", "four.test", "five.test"}));
        QCOMPARE(passwords, f.passwords.mid(1));

        QCOMPARE(f.toolkit.shown.size(), 2);
        const QString told = f.toolkit.shown.last().prompt;
        QVERIFY2(told.contains(QStringLiteral("5 sites")), qPrintable(told));
        QVERIFY(told.contains(QDir::toNativeSeparators(where)));
        QVERIFY2(told.contains(QStringLiteral("of 1 site cannot be read")), qPrintable(told));
        QCOMPARE(f.toolkit.shown.last().icon, Toolkit::Icon::None);
    }

    void aFailedExportSaysWhy()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        const QString where = f.data.filePath(QStringLiteral("missing/accounts.csv"));
        f.toolkit.savePath = where;
        f.toolkit.answers = {Toolkit::Answer::Yes};
        QSignalSpy ended(&window, &AccountsWindow::exportEnded);
        window.exportButton->click();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(f.toolkit.shown.size(), 2);
        QCOMPARE(f.toolkit.shown.last().icon, Toolkit::Icon::Critical);
        QVERIFY(f.toolkit.shown.last().prompt.contains(QDir::toNativeSeparators(where)));
        QVERIFY(!QFile::exists(where));
    }

    void escapeCloses()
    {
        Fixture f;
        AccountsWindow window(*f.store, f.toolkit);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.accountsTable);
        QTest::keyClick(window.accountsTable, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestAccountsWindow)
#include "test_accountswindow.moc"
