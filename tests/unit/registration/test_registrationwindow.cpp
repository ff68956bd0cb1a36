#include "models/Countries.h"
#include "platform/SodiumSecretStore.h"
#include "registration/RegistrationWindow.h"
#include "support/FakeSecretStore.h"
#include "support/Files.h"
#include "support/PostedEvents.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillcast;

namespace {

// The model a test's window shows, made before the window.
struct OwnModel
{
    OwnModel(const Settings& settings, SecretStore& secrets) : model(settings, secrets) {}
    RegistrationModel model;
};

// A window over details of its own, as each window held them.
class ModelWindow : private OwnModel, public RegistrationWindow
{
public:
    ModelWindow(const Settings& settings, SecretStore& secrets)
        : OwnModel(settings, secrets), RegistrationWindow(OwnModel::model)
    {
    }
};

// Records save failures instead of showing a message box.
class RecordingRegistrationWindow : public ModelWindow
{
public:
    using ModelWindow::ModelWindow;
    // Runs parallel to failureReasons: entry n of both lists belongs to the same failed save. An
    // empty list after a save means that no failure was reported.
    QStringList failurePaths;
    QStringList failureReasons;
    // Counts reports rather than noting that one came, because the tests require exactly one even
    // when the file is read twice.
    int lockedPasswordReports = 0;

protected:
    void reportLockedPassword() override { ++lockedPasswordReports; }
    void reportSaveFailure(const QString& path, const QString& reason) override
    {
        failurePaths.append(path);
        failureReasons.append(reason);
    }
};

// Gives empty bytes for a file that can't be opened as well as for an empty one, so a caller that
// needs a real file must also check that the result isn't empty. No text mode is used, which keeps
// the \r of each line ending visible to the comparisons.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file with exactly these bytes, again without line-ending translation. The
// file closes when the function returns, so a window can read it straight afterwards.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts a different text in each box, such as "saved emailEdit", so two fields swapped on the way
// to or from the file show up in a comparison. The country and consent aren't touched; tests set
// them separately. Because setText clears a line edit's modified flag, these texts don't count as
// typed by that flag.
void fill(RegistrationWindow& form, const QString& tag)
{
    const QList<QLineEdit*> texts = {form.emailEdit,    form.passwordEdit, form.firstNameEdit,
                                     form.lastNameEdit, form.address1Edit, form.address2Edit,
                                     form.cityEdit,     form.stateEdit,    form.phoneEdit,
                                     form.faxEdit,      form.penNameEdit};
    for (QLineEdit* text : texts)
        text->setText(tag + QLatin1Char(' ') + text->objectName());
}

} // namespace

class TestRegistrationWindow : public QObject
{
    Q_OBJECT

private slots:
    // Order matters here: the folder must exist before its path goes into the settings, and the
    // settings must hold it before dataPath can build the file path. Assigning the new folder
    // destroys the previous one, which removes the files of the test before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings.dataDir = m_dir->path();
        // The details file is plain text with CRLF line endings despite its extension, as the byte
        // comparisons below show.
        m_path = m_settings.dataPath(QStringLiteral("AuthorConfig.dll"));
    }

    void windowSetup()
    {
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        QCOMPARE(form.objectName(), QStringLiteral("RegistrationWindow"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Article Directory Registration Details"));
        QCOMPARE(form.filePath(), m_path);
        QVERIFY(!form.isVisible());

        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.minimumSize(), QSize(twips(6855), twips(7425)));
        QCOMPARE(form.maximumSize(), form.minimumSize());

        QCOMPARE(form.passwordEdit->echoMode(), QLineEdit::Password);
        QVERIFY(!form.countryCombo->isEditable());
        QVERIFY(form.consentCheck->isTristate());
        for (QPushButton* button : {form.saveButton, form.cancelButton}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }

        const auto table = countryTable();
        QCOMPARE(form.countryCombo->count(), int(table.size()));
        for (int row = 0; row < form.countryCombo->count(); ++row) {
            QCOMPARE(form.countryCombo->itemText(row), table[std::size_t(row)].text.toString());
            QCOMPARE(form.countryCombo->itemData(row).toInt(), table[std::size_t(row)].identifier);
        }

        const QList<std::pair<QWidget*, const char*>> members = {
            {form.emailEdit, "emailEdit"},
            {form.passwordEdit, "passwordEdit"},
            {form.firstNameEdit, "firstNameEdit"},
            {form.lastNameEdit, "lastNameEdit"},
            {form.address1Edit, "address1Edit"},
            {form.address2Edit, "address2Edit"},
            {form.cityEdit, "cityEdit"},
            {form.stateEdit, "stateEdit"},
            {form.phoneEdit, "phoneEdit"},
            {form.faxEdit, "faxEdit"},
            {form.penNameEdit, "penNameEdit"},
            {form.countryCombo, "countryCombo"},
            {form.consentCheck, "consentCheck"},
            {form.saveButton, "saveButton"},
            {form.cancelButton, "cancelButton"},
            {form.introLabel, "introLabel"},
            {form.consentNoteLabel, "consentNoteLabel"},
            {form.emailCaption, "emailCaption"},
            {form.passwordCaption, "passwordCaption"},
            {form.penNameCaption, "penNameCaption"},
            {form.firstNameCaption, "firstNameCaption"},
            {form.lastNameCaption, "lastNameCaption"},
            {form.address1Caption, "address1Caption"},
            {form.address2Caption, "address2Caption"},
            {form.cityCaption, "cityCaption"},
            {form.stateCaption, "stateCaption"},
            {form.countryCaption, "countryCaption"},
            {form.phoneCaption, "phoneCaption"},
            {form.faxCaption, "faxCaption"},
            {form.separatorDark, "separatorDark"},
            {form.separatorLight, "separatorLight"}};
        for (const auto& [widget, name] : members) {
            QVERIFY2(widget, name);
            QCOMPARE(widget->objectName(), QString::fromLatin1(name));
            QCOMPARE(widget->parentWidget(), &form);
        }
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place"); // in twips
        QTest::addColumn<QString>("caption");

        QTest::newRow("introLabel")
            << "introLabel" << QRect(120, 0, 6615, 495)
            << "Enter your registration details in the fields below. This is "
               "the information that will be used when you register for a new "
               "article directory site.";
        QTest::newRow("emailCaption")
            << "emailCaption" << QRect(120, 480, 1095, 255) << "Email Address";
        QTest::newRow("emailEdit") << "emailEdit" << QRect(1200, 480, 5535, 285) << "";
        QTest::newRow("passwordCaption")
            << "passwordCaption" << QRect(120, 840, 975, 255) << "Password";
        QTest::newRow("passwordEdit") << "passwordEdit" << QRect(1200, 840, 5535, 285) << "";
        QTest::newRow("penNameCaption")
            << "penNameCaption" << QRect(120, 1200, 975, 255) << "Pen Name";
        QTest::newRow("penNameEdit") << "penNameEdit" << QRect(1200, 1200, 5535, 285) << "";
        QTest::newRow("firstNameCaption")
            << "firstNameCaption" << QRect(120, 1680, 975, 255) << "First Name";
        QTest::newRow("firstNameEdit") << "firstNameEdit" << QRect(1200, 1680, 5535, 285) << "";
        QTest::newRow("address2Caption")
            << "address2Caption" << QRect(120, 2760, 975, 255) << "Address 2";
        QTest::newRow("address2Edit") << "address2Edit" << QRect(1200, 2760, 5535, 285) << "";
        QTest::newRow("countryCaption")
            << "countryCaption" << QRect(120, 3840, 975, 255) << "Country";
        QTest::newRow("countryCombo") << "countryCombo" << QRect(1200, 3840, 5535, 315) << "";
        QTest::newRow("phoneCaption") << "phoneCaption" << QRect(120, 4200, 975, 255) << "Phone";
        QTest::newRow("faxCaption") << "faxCaption" << QRect(120, 4560, 975, 255) << "Fax";
        QTest::newRow("faxEdit") << "faxEdit" << QRect(1200, 4560, 5535, 285) << "";
        QTest::newRow("consentNoteLabel")
            << "consentNoteLabel" << QRect(120, 4920, 6615, 1095)
            << "By checking the box below, you are agreeing that this software will automatically "
               "register you in the quickest possible way at every article directory in the "
               "article directory list contained on the Configure Article form. Part of that "
               "registration process involves checking a box marked \"I agree to the Terms & "
               "Conditions\". If you DO NOT want this software to check that box automatically, "
               "DO NOT check this box.";
        QTest::newRow("consentCheck")
            << "consentCheck" << QRect(120, 6090, 6615, 375)
            << "I agree to all the Terms && Conditions agreements at every "
               "site on the Article Directory list.";
        // The row of the sites' own passwords, with the buttons under it.
        QTest::newRow("ownPasswordsCheck") << "ownPasswordsCheck" << QRect(120, 6525, 4935, 375)
                                           << "Give each new site a password of its &own";
        QTest::newRow("accountsButton")
            << "accountsButton" << QRect(5160, 6525, 1575, 375) << "&Accounts...";
        QTest::newRow("cancelButton")
            << "cancelButton" << QRect(1680, 6960, 1335, 375) << "&Cancel";
        QTest::newRow("saveButton")
            << "saveButton" << QRect(3720, 6960, 1455, 375) << "&Save && Close";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);

        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(),
                 twipsRect(place.left(), place.top(), place.width(), place.height()));
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    void focusOrder()
    {
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        QStringList order;
        QWidget* widget = form.emailEdit;
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != form.emailEdit && order.size() < 100);
        QCOMPARE(order, QStringList({"emailEdit", "passwordEdit", "penNameEdit", "firstNameEdit",
                                     "lastNameEdit", "address1Edit", "address2Edit", "cityEdit",
                                     "stateEdit", "countryCombo", "phoneEdit", "faxEdit",
                                     "consentCheck", "ownPasswordsCheck", "accountsButton",
                                     "cancelButton", "saveButton"}));
    }

    // With no file, loading leaves empty boxes, the first country and consent 0, and saving at
    // once writes a complete file rather than none.
    void freshWindowWithoutFile()
    {
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        for (QLineEdit* text : form.findChildren<QLineEdit*>())
            QVERIFY2(text->text().isEmpty(), qPrintable(text->objectName()));
        QCOMPARE(form.countryCombo->currentIndex(), 0);
        QCOMPARE(form.countryCombo->currentText(), QStringLiteral("United States of America"));
        QCOMPARE(form.countryIdentifier(), std::optional<int>(170));
        QCOMPARE(form.consent(), 0);

        form.show();
        form.saveAndClose();
        QVERIFY(!form.isVisible());
        QVERIFY(form.failurePaths.isEmpty());
        // Thirteen lines: nine empty ones for email to state, the country, empty phone and fax,
        // then the consent. Numbers have a space on each side. The country line holds row 0,
        // although the identifier of that row is 170.
        QCOMPARE(readBytes(m_path),
                 QByteArray("\r\n").repeated(9) + " 0 \r\n" + "\r\n\r\n" + " 0 \r\n");
    }

    void countryIdentifier_data()
    {
        QTest::addColumn<int>("row");
        // An int column can't hold an empty optional, so -1 stands for it and the test turns it
        // back into nullopt.
        QTest::addColumn<int>("identifier"); // -1: none
        QTest::newRow("first row") << 0 << 170;
        QTest::newRow("Canada") << 2 << 36;
        QTest::newRow("St Vincent, second") << 174 << 177;
        QTest::newRow("last row") << 177 << 168;
        QTest::newRow("no row") << -1 << -1;
    }

    void countryIdentifier()
    {
        QFETCH(int, row);
        QFETCH(int, identifier);
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        form.countryCombo->setCurrentIndex(row);
        QCOMPARE(form.countryIdentifier(),
                 identifier < 0 ? std::nullopt : std::optional<int>(identifier));
    }

    // The consent numbers don't match Qt's enum, where PartiallyChecked is 1 and Checked is 2.
    // Here 1 is ticked and 2 is greyed, so a plain cast between them would swap the two states.
    void consent_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::addColumn<int>("afterClick");
        QTest::newRow("unticked") << 0 << Qt::Unchecked << 1;
        QTest::newRow("ticked") << 1 << Qt::Checked << 0;
        QTest::newRow("greyed") << 2 << Qt::PartiallyChecked << 1;
    }

    void consent()
    {
        QFETCH(int, value);
        QFETCH(Qt::CheckState, state);
        QFETCH(int, afterClick);
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        form.setConsent(value);
        QCOMPARE(form.consentCheck->checkState(), state);
        QCOMPARE(form.consent(), value);
        // The author's clicks only tick and untick.
        form.consentCheck->click();
        QCOMPARE(form.consent(), afterClick);
        form.consentCheck->click();
        QCOMPARE(form.consent(), 1 - afterClick);
    }

    void savedDetailsReadByNewWindow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("consentValue");
        QTest::newRow("Canada, ticked") << 2 << 1;
        QTest::newRow("no row, greyed") << -1 << 2;
        QTest::newRow("last row, unticked") << 177 << 0;
    }

    void savedDetailsReadByNewWindow()
    {
        QFETCH(int, row);
        QFETCH(int, consentValue);
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow first(m_settings, secrets);
        first.loadDetails();
        fill(first, QStringLiteral("saved"));
        first.countryCombo->setCurrentIndex(row);
        first.setConsent(consentValue);
        first.saveAndClose();
        QVERIFY(first.failurePaths.isEmpty());

        ModelWindow second(m_settings, secrets);
        second.loadDetails();
        QCOMPARE(second.details(), first.details());
        QCOMPARE(second.countryCombo->currentIndex(), row);
        QCOMPARE(second.consent(), consentValue);
    }

    void cancelRestoresSavedValues()
    {
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        fill(form, QStringLiteral("saved"));
        form.countryCombo->setCurrentIndex(2);
        form.setConsent(1);
        // Taken before saving, so the later comparison is with what was entered and not with what
        // the save left in the boxes.
        const RegistrationDetails saved = form.details();
        form.show();
        form.saveAndClose();
        QVERIFY(form.failurePaths.isEmpty());

        fill(form, QStringLiteral("edited"));
        form.countryCombo->setCurrentIndex(5);
        form.setConsent(0);
        // The save has hidden the window, so it is shown again; otherwise the check that cancel
        // hides it would pass without proving anything.
        form.show();
        form.cancel();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.details(), saved);
        // Row 2 is back in place of row 5, and its identifier is 36.
        QCOMPARE(form.countryIdentifier(), std::optional<int>(36));
    }

    // Escape is Cancel; the unsaved state follows saving, editing and
    // cancelling.
    void escapeCancelsAndUnsavedChangesAreKnown()
    {
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        QVERIFY(!form.hasUnsavedChanges());
        fill(form, QStringLiteral("saved"));
        // fill leaves the line edits' modified flags clear, so the unsaved state has to notice
        // texts that were set by code as well as typed ones.
        QVERIFY(form.hasUnsavedChanges());
        form.show();
        QVERIFY(form.saveAndClose());
        QVERIFY(!form.hasUnsavedChanges());
        const RegistrationDetails saved = form.details();

        form.show();
        // Key events are sent to the box as if typed by the author, so the window must really be
        // on screen and the box focused first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.cityEdit->setFocus();
        QTest::keyClicks(form.cityEdit, "typed");
        form.setConsent(0);
        QVERIFY(form.hasUnsavedChanges());
        // The key goes to the text box and not to the window, which shows that Escape still
        // cancels while a field has the focus.
        QTest::keyClick(form.cityEdit, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.details(), saved);
        QVERIFY(!form.hasUnsavedChanges());
    }

    // The option of the sites' own passwords is saved, cancelled and told
    // as unsaved like every other detail, by its access key too; Alt+A
    // asks for the accounts.
    void ownPasswordOptionIsADetailLikeTheOthers()
    {
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        QVERIFY(form.ownPasswordsCheck->isChecked()); // a new data folder
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.emailEdit->setFocus();
        QTest::keyClick(form.windowHandle(), Qt::Key_O, Qt::AltModifier);
        // An access key clicks the button the way a mouse does, a moment later.
        QTRY_VERIFY(!form.ownPasswordsCheck->isChecked());
        QVERIFY(!form.details().ownPasswordForNewSites);
        QVERIFY(form.hasUnsavedChanges());
        QVERIFY(form.saveAndClose());

        RecordingRegistrationWindow next(m_settings, secrets);
        next.loadDetails();
        QVERIFY(!next.ownPasswordsCheck->isChecked());
        next.ownPasswordsCheck->click();
        QVERIFY(next.hasUnsavedChanges());
        next.cancel();
        QVERIFY(!next.ownPasswordsCheck->isChecked());
        QVERIFY(!next.hasUnsavedChanges());

        QSignalSpy asked(&next, &RegistrationWindow::accountsRequested);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        next.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&next));
        next.emailEdit->setFocus();
        QTest::keyClick(next.windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(asked.count(), 1);
    }

    void cancelWithoutFileKeepsTyping()
    {
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        form.loadDetails();
        form.show();
        fill(form, QStringLiteral("typed"));
        QTest::keyClicks(form.emailEdit, QStringLiteral(" and more"));
        form.countryCombo->setCurrentIndex(5);
        form.setConsent(1);
        RegistrationDetails expected = form.details();
        expected.countryRow = 0;

        form.cancel();
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(form.details(), expected);
    }

    // Reading stops at an unusable country line: the lines before it are
    // applied, the ones after it leave the boxes as they were.
    void cancelStopsAtUnusableLine()
    {
        QVERIFY(writeBytes(m_path, "a@b.c\r\npw\r\nPen\r\nFirst\r\nLast\r\nA1\r\nA2\r\nCity\r\n"
                                   "State\r\nCanada\r\nPhone\r\nFax\r\n 1 \r\n"));
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        form.countryCombo->setCurrentIndex(5);
        form.phoneEdit->setText(QStringLiteral("typed phone"));
        form.faxEdit->setText(QStringLiteral("typed fax"));
        form.cancel();

        QCOMPARE(form.emailEdit->text(), QStringLiteral("a@b.c"));
        QCOMPARE(form.passwordEdit->text(), QStringLiteral("pw"));
        QCOMPARE(form.penNameEdit->text(), QStringLiteral("Pen"));
        QCOMPARE(form.stateEdit->text(), QStringLiteral("State"));
        QCOMPARE(form.countryCombo->currentIndex(), 0);
        QCOMPARE(form.phoneEdit->text(), QStringLiteral("typed phone"));
        QCOMPARE(form.faxEdit->text(), QStringLiteral("typed fax"));
        QCOMPARE(form.consent(), 0);
    }

    void saveFailureKeepsOldFileAndWindow_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("disk refuses the bytes") << false;
    }

    void saveFailureKeepsOldFileAndWindow()
    {
        QFETCH(bool, readOnlyFolder);
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        fill(form, QStringLiteral("old"));
        form.saveAndClose();
        const QByteArray old = readBytes(m_path);
        QVERIFY(!old.isEmpty());

        fill(form, QStringLiteral("new"));
        form.address1Edit->setText(QString(300, QLatin1Char('x')));
        form.show();
        const QByteArray folder = QFile::encodeName(m_dir->path());
        if (readOnlyFolder) {
            QCOMPARE(::chmod(folder.constData(), 0500), 0);
            const bool writable = ::access(folder.constData(), W_OK) == 0;
            if (!writable)
                form.saveAndClose();
            ::chmod(folder.constData(), 0700);
            if (writable)
                QSKIP("This user may write into read-only folders.");
        } else {
            const test::FileSizeLimit limit(rlim_t(old.size()));
            form.saveAndClose();
        }

        QCOMPARE(form.failurePaths, QStringList{m_path});
        QVERIFY(!form.failureReasons.constFirst().isEmpty());
        QVERIFY(form.isVisible());
        QCOMPARE(readBytes(m_path), old);
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("AuthorConfig.dll"), RegistrationFile::optionsFileName()}));
        QCOMPARE(form.address1Edit->text(),
                 QString(300, QLatin1Char('x'))); // nothing typed is lost
    }

    // The password's key is lost, damaged or another one: the author is told
    // once, an untouched empty box keeps the saved line, and a password typed
    // anew is protected under a key that the next run can read.
    void unreadablePasswordIsKeptUntilEnteredAgain_data()
    {
        QTest::addColumn<QString>("keyFault");
        QTest::newRow("key file missing") << "missing";
        QTest::newRow("key file damaged") << "damaged";
        QTest::newRow("another key") << "foreign";
    }
    void unreadablePasswordIsKeptUntilEnteredAgain()
    {
        QFETCH(QString, keyFault);
        const QString keyDir = m_dir->filePath(QStringLiteral("keys"));
        using KeyStorage = SodiumSecretStore::KeyStorage;
        {
            SodiumSecretStore secrets(keyDir, KeyStorage::FileOnly);
            RecordingRegistrationWindow first(m_settings, secrets);
            first.loadDetails();
            fill(first, QStringLiteral("saved"));
            first.saveAndClose();
            QVERIFY(first.failurePaths.isEmpty());
        }
        const QByteArray saved = readBytes(m_path);
        const QByteArray savedLine2 = saved.split('\n').value(1);
        QVERIFY(savedLine2.startsWith("qcp1:"));

        const QString keyPath = QDir(keyDir).filePath(SodiumSecretStore::keyFileName());
        if (keyFault == "missing") {
            QVERIFY(QFile::remove(keyPath));
        } else if (keyFault == "damaged") {
            QVERIFY(writeBytes(keyPath, "not a key\n"));
        } else {
            QVERIFY(QFile::remove(keyPath));
            SodiumSecretStore other(keyDir, KeyStorage::FileOnly);
            QVERIFY(other.protect(QStringLiteral("x")).has_value());
        }

        SodiumSecretStore secrets(keyDir, KeyStorage::FileOnly);
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        form.cancel(); // reads the file again
        QTRY_COMPARE(form.lockedPasswordReports, 1);
        QCOMPARE(form.passwordEdit->text(), QString());
        QCOMPARE(form.emailEdit->text(), QStringLiteral("saved emailEdit"));

        // Saved with the box untouched: line 2 stays as it was.
        form.cityEdit->setText(QStringLiteral("New City"));
        form.saveAndClose();
        QVERIFY(form.failurePaths.isEmpty());
        QCOMPARE(readBytes(m_path).split('\n').value(1), savedLine2);
        QVERIFY(readBytes(m_path).contains("New City"));
        // A report is made on a zero timer.
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(form.lockedPasswordReports, 1);

        // Entered again: protected anew, readable by the next run.
        form.passwordEdit->setText(QStringLiteral("entered again"));
        form.passwordEdit->setModified(true);
        form.saveAndClose();
        SodiumSecretStore nextRunSecrets(keyDir, KeyStorage::FileOnly);
        RecordingRegistrationWindow nextRun(m_settings, nextRunSecrets);
        nextRun.loadDetails();
        QCOMPARE(nextRun.passwordEdit->text(), QStringLiteral("entered again"));
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(nextRun.lockedPasswordReports, 0);
    }

    void longDetailsAreSavedWhole()
    {
        test::FakeSecretStore secrets;
        ModelWindow form(m_settings, secrets);
        form.loadDetails();
        fill(form, QString(40000, QLatin1Char('d')));
        const RegistrationDetails typed = form.details();
        QCOMPARE(typed.email.size(), 40000 + 1 + int(strlen("emailEdit")));
        form.saveAndClose();
        ModelWindow later(m_settings, secrets);
        later.loadDetails();
        QCOMPARE(later.details(), typed);
    }

    void clearedPasswordBoxClearsTheSavedLine()
    {
        // The password line carries the protection mark, but the store can't read it, as the
        // single report confirms. The file ends after the pen name, so loading also has to cope
        // with missing lines.
        QVERIFY(writeBytes(m_path,
                           "a@b.c\r\nqcp1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                           "\r\nPen\r\n"));
        test::FakeSecretStore secrets;
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        QTRY_COMPARE(form.lockedPasswordReports, 1);
        // The author typed and then emptied the box: that is their choice.
        form.passwordEdit->setText(QStringLiteral("x"));
        form.passwordEdit->setModified(true);
        form.passwordEdit->clear();
        // The box is as empty as after loading, and the modified flag alone shows that the author
        // emptied it. Compare the untouched box in unreadablePasswordIsKeptUntilEnteredAgain,
        // where the saved line is kept.
        form.passwordEdit->setModified(true);
        form.saveAndClose();
        // Only the \r of the line ending is left, so the line is still there but empty. Dropping
        // it would move every later field up by one.
        QCOMPARE(readBytes(m_path).split('\n').value(1), QByteArray("\r"));
    }

    void plainPasswordIsProtectedAtNextSave()
    {
        const QString password = QStringLiteral("hunter2 plain");
        QVERIFY(
            writeBytes(m_path, "a@b.c\r\n" + password.toUtf8() +
                                   "\r\nPen\r\n\r\n\r\n\r\n\r\n\r\n\r\n 0 \r\n\r\n\r\n 0 \r\n"));
        SodiumSecretStore secrets(m_dir->filePath(QStringLiteral("keys")),
                                  SodiumSecretStore::KeyStorage::FileOnly);
        RecordingRegistrationWindow form(m_settings, secrets);
        form.loadDetails();
        QCOMPARE(form.passwordEdit->text(), password);
        form.saveAndClose();
        QVERIFY(form.failurePaths.isEmpty());

        const QList<QByteArray> lines = readBytes(m_path).split('\n');
        QCOMPARE(lines.size(), 14);
        QVERIFY(SecretStore::isProtected(QString::fromLatin1(lines.at(1))));
        for (const QByteArray& line : lines)
            QVERIFY(!line.contains("hunter2"));
        QCOMPARE(lines.at(2), QByteArray("Pen\r"));

        SodiumSecretStore laterSecrets(m_dir->filePath(QStringLiteral("keys")),
                                       SodiumSecretStore::KeyStorage::FileOnly);
        ModelWindow later(m_settings, laterSecrets);
        later.loadDetails();
        QCOMPARE(later.passwordEdit->text(), password);
        QCOMPARE(later.penNameEdit->text(), QStringLiteral("Pen"));
    }

private:
    // Owns the folder on disk, which is deleted with this object. It has to outlive every use of
    // m_path and of the settings within a test.
    std::unique_ptr<QTemporaryDir> m_dir;
    Settings m_settings;
    QString m_path;
};

// Creates the QApplication that widgets need before the tests run. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRegistrationWindow)
#include "test_registrationwindow.moc"
