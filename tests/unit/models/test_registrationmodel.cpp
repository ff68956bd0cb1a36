#include "models/Countries.h"
#include "models/RegistrationModel.h"
#include "platform/ReadOnlyFolder.h"
#include "support/FakeSecretStore.h"
#include "support/Files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace quillcast;

namespace {

using Text = RegistrationModel::Text;
using Edit = std::function<void(RegistrationModel&)>;

// The thirteen lines of a file, joined as the program writes them.
QByteArray fileOf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A saved password line that no key of this test can unprotect.
const QByteArray kLockedLine = "qcp1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

// Line `number` (from 1) of the file's bytes, without its line break.
QByteArray line(const QByteArray& bytes, int number)
{
    QByteArray text = bytes.split('\n').value(number - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(quillcast::RegistrationDetails)

class TestRegistrationModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = Settings();
        m_settings.dataDir = m_dir->path();
        m_path = m_settings.dataPath(QStringLiteral("AuthorConfig.dll"));
    }

    // Each line read replaces its value; reading stops at an unusable
    // number and the values after it stay as they were, except the country
    // row, which starts at the first row.
    void load_data()
    {
        QTest::addColumn<QByteArray>("file"); // "<none>": no file
        QTest::addColumn<RegistrationDetails>("expected");

        RegistrationDetails before; // what the model holds before loading
        before.email = QStringLiteral("typed email");
        before.phone = QStringLiteral("typed phone");
        before.countryRow = 5;
        before.consent = 1;

        RegistrationDetails none = before;
        none.countryRow = 0;
        none.ownPasswordForNewSites = true; // a new data folder
        QTest::newRow("no file") << QByteArray("<none>") << none;

        const QByteArray protectedPassword =
            test::FakeSecretStore().protect(QStringLiteral("pw")).value().toLatin1();
        RegistrationDetails whole;
        whole.email = QStringLiteral("a@b.c");
        whole.password = QStringLiteral("pw");
        whole.penName = QStringLiteral("Pen");
        whole.firstName = QStringLiteral("First");
        whole.lastName = QStringLiteral("Last");
        whole.address1 = QStringLiteral("A1");
        whole.address2 = QStringLiteral("A2");
        whole.city = QStringLiteral("City");
        whole.state = QStringLiteral("State");
        whole.countryRow = 2;
        whole.phone = QStringLiteral("Phone");
        whole.fax = QStringLiteral("Fax");
        whole.consent = 2;
        QTest::newRow("whole file")
            << fileOf({"a@b.c", protectedPassword, "Pen", "First", "Last", "A1", "A2", "City",
                       "State", " 2 ", "Phone", "Fax", " 2 "})
            << whole;

        RegistrationDetails stopped = whole;
        stopped.countryRow = 0;
        stopped.phone = before.phone;
        stopped.fax = before.fax;
        stopped.consent = before.consent;
        QTest::newRow("unusable country line")
            << fileOf({"a@b.c", protectedPassword, "Pen", "First", "Last", "A1", "A2", "City",
                       "State", "Canada", "Phone", "Fax", " 2 "})
            << stopped;

        RegistrationDetails locked = before;
        locked.countryRow = 0;
        locked.email = QStringLiteral("a@b.c");
        locked.password.clear();
        locked.lockedPassword = QString::fromLatin1(kLockedLine);
        QTest::newRow("password that cannot be unprotected")
            << fileOf({"a@b.c", kLockedLine}) << locked;
    }
    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(RegistrationDetails, expected);
        if (file != "<none>")
            QVERIFY(test::writeBytes(m_path, file));
        test::FakeSecretStore secrets;
        RegistrationModel model(m_settings, secrets);
        model.setText(Text::Email, QStringLiteral("typed email"));
        model.setText(Text::Phone, QStringLiteral("typed phone"));
        model.setCountryRow(5);
        model.setConsent(1);
        QVERIFY(!model.isLoaded());
        QSignalSpy changed(&model, &RegistrationModel::changed);

        model.load();
        QVERIFY(model.isLoaded());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.details(), expected);
        QVERIFY(!model.hasUnsavedChanges());
        QCOMPARE(model.takeLockedPasswordNotice(), !expected.lockedPassword.isEmpty());
    }

    // Any edit makes the details unsaved, and undoing it makes them saved
    // again; an edit of the password gives up a locked line for good.
    void unsavedFollowsEdits_data()
    {
        QTest::addColumn<bool>("lockedFile");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Edit>("undo");
        QTest::addColumn<bool>("unsavedAfterEdit");
        QTest::addColumn<bool>("unsavedAfterUndo");

        const auto text = [](Text which, const QString& value) {
            return Edit([which, value](RegistrationModel& m) { m.setText(which, value); });
        };
        const struct
        {
            const char* name;
            Text which;
            const char* saved;
        } texts[] = {
            {"email", Text::Email, "a@b.c"},
            {"password", Text::Password, "pw"},
            {"pen name", Text::PenName, "Pen"},
            {"first name", Text::FirstName, "First"},
            {"last name", Text::LastName, "Last"},
            {"address 1", Text::Address1, "A1"},
            {"address 2", Text::Address2, "A2"},
            {"city", Text::City, "City"},
            {"state", Text::State, "State"},
            {"phone", Text::Phone, "Phone"},
            {"fax", Text::Fax, "Fax"},
        };
        for (const auto& t : texts) {
            QTest::newRow(t.name) << false << text(t.which, QStringLiteral("edited"))
                                  << text(t.which, QString::fromLatin1(t.saved)) << true << false;
        }
        QTest::newRow("email emptied")
            << false << text(Text::Email, QString()) << text(Text::Email, QStringLiteral("a@b.c"))
            << true << false;

        const auto country = [](int row) {
            return Edit([row](RegistrationModel& m) { m.setCountryRow(row); });
        };
        QTest::newRow("country") << false << country(5) << country(2) << true << false;
        QTest::newRow("no country") << false << country(-1) << country(2) << true << false;
        QTest::newRow("country row beyond the list")
            << false << country(kCountryCount) << country(2) << false << false;
        QTest::newRow("country row below none")
            << false << country(-2) << country(2) << false << false;

        const auto consent = [](int value) {
            return Edit([value](RegistrationModel& m) { m.setConsent(value); });
        };
        QTest::newRow("consent greyed") << false << consent(2) << consent(1) << true << false;
        QTest::newRow("consent unticked") << false << consent(0) << consent(1) << true << false;
        QTest::newRow("consent out of range")
            << false << consent(3) << consent(1) << false << false;

        const auto details = [](const QString& city) {
            return Edit([city](RegistrationModel& m) {
                RegistrationDetails d = m.details();
                d.city = city;
                m.setDetails(d);
            });
        };
        QTest::newRow("all details") << false << details(QStringLiteral("Elsewhere"))
                                     << details(QStringLiteral("City")) << true << false;

        QTest::newRow("password typed over a locked line")
            << true << text(Text::Password, QStringLiteral("x")) << text(Text::Password, QString())
            << true << true;
        QTest::newRow("locked line, city")
            << true << text(Text::City, QStringLiteral("edited"))
            << text(Text::City, QStringLiteral("City")) << true << false;
    }
    void unsavedFollowsEdits()
    {
        QFETCH(bool, lockedFile);
        QFETCH(Edit, edit);
        QFETCH(Edit, undo);
        QFETCH(bool, unsavedAfterEdit);
        QFETCH(bool, unsavedAfterUndo);
        test::FakeSecretStore secrets;
        const QByteArray password =
            lockedFile ? kLockedLine : secrets.protect(QStringLiteral("pw")).value().toLatin1();
        QVERIFY(
            test::writeBytes(m_path, fileOf({"a@b.c", password, "Pen", "First", "Last", "A1", "A2",
                                             "City", "State", " 2 ", "Phone", "Fax", " 1 "})));
        RegistrationModel model(m_settings, secrets);
        model.load();
        QSignalSpy changed(&model, &RegistrationModel::changed);

        edit(model);
        QCOMPARE(model.hasUnsavedChanges(), unsavedAfterEdit);
        QCOMPARE(changed.count(), unsavedAfterEdit ? 1 : 0);
        undo(model);
        QCOMPARE(model.hasUnsavedChanges(), unsavedAfterUndo);
    }

    void countryIdentifier_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("identifier"); // -1: none
        QTest::newRow("Canada") << 2 << 36;
        QTest::newRow("last row") << kCountryCount - 1 << 168;
        QTest::newRow("no row") << -1 << -1;
    }
    void countryIdentifier()
    {
        QFETCH(int, row);
        QFETCH(int, identifier);
        test::FakeSecretStore secrets;
        RegistrationModel model(m_settings, secrets);
        model.setCountryRow(row);
        QCOMPARE(model.countryIdentifier(),
                 identifier < 0 ? std::nullopt : std::optional<int>(identifier));
    }

    // Save writes what the details hold, a model that reads the file gets
    // them all back, and nothing is unsaved afterwards.
    void saveWritesTheFile_data()
    {
        QTest::addColumn<int>("countryRow");
        QTest::addColumn<int>("consent");
        QTest::addColumn<QString>("value");
        QTest::newRow("Canada, ticked") << 2 << 1 << "short";
        QTest::newRow("no country, greyed") << -1 << 2 << "with spaces  ";
        QTest::newRow("last row, unticked, long")
            << kCountryCount - 1 << 0 << QString(40000, QLatin1Char('d'));
    }
    void saveWritesTheFile()
    {
        QFETCH(int, countryRow);
        QFETCH(int, consent);
        QFETCH(QString, value);
        test::FakeSecretStore secrets;
        RegistrationModel model(m_settings, secrets);
        model.load();
        for (Text which :
             {Text::Email, Text::Password, Text::PenName, Text::FirstName, Text::LastName,
              Text::Address1, Text::Address2, Text::City, Text::State, Text::Phone, Text::Fax})
            model.setText(which, value + QString::number(int(which)));
        model.setCountryRow(countryRow);
        model.setConsent(consent);
        QVERIFY(model.hasUnsavedChanges());
        QSignalSpy saved(&model, &RegistrationModel::saved);

        QString error;
        QVERIFY(model.save(&error));
        QCOMPARE(error, QString());
        QCOMPARE(saved.count(), 1);
        QVERIFY(!model.hasUnsavedChanges());
        QCOMPARE(line(test::bytesOf(m_path), 10),
                 countryRow < 0 ? QByteArray("-1 ") : " " + QByteArray::number(countryRow) + " ");

        RegistrationModel later(m_settings, secrets);
        later.load();
        QCOMPARE(later.details(), model.details());
    }

    // A save that fails says why and changes nothing: the file stays as it
    // was and the details stay unsaved.
    void failedSaveKeepsFileAndEdits_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only data folder") << "read-only";
        QTest::newRow("disk refuses the bytes") << "disk";
        QTest::newRow("password cannot be protected") << "no key";
    }
    void failedSaveKeepsFileAndEdits()
    {
        QFETCH(QString, fault);
        test::FakeSecretStore secrets;
        {
            RegistrationModel first(m_settings, secrets);
            first.setText(Text::Email, QStringLiteral("old@example.test"));
            QVERIFY(first.save());
        }
        const QByteArray old = test::bytesOf(m_path);
        Settings settings = m_settings;
        settings.readOnly = fault == "read-only";
        RegistrationModel model(settings, secrets);
        model.load();
        model.setText(Text::Email, QStringLiteral("new@example.test"));
        model.setText(Text::Password, QStringLiteral("new pw"));
        model.setText(Text::Address1, QString(300, QLatin1Char('x')));
        const RegistrationDetails edited = model.details();
        QSignalSpy saved(&model, &RegistrationModel::saved);

        QString error;
        if (fault == "disk") {
            const test::FileSizeLimit limit(rlim_t(old.size()));
            QVERIFY(!model.save(&error));
        } else {
            secrets.available = fault != "no key";
            QVERIFY(!model.save(&error));
        }
        if (fault == "read-only")
            QCOMPARE(error, readOnlyFolderMessage(m_dir->path()));
        else
            QVERIFY(!error.isEmpty());
        QCOMPARE(saved.count(), 0);
        QVERIFY(model.hasUnsavedChanges());
        QCOMPARE(model.details(), edited);
        QCOMPARE(test::bytesOf(m_path), old);
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("AuthorConfig.dll"), RegistrationFile::optionsFileName()}));
    }

    // A saved password that cannot be unprotected is written back as it
    // was while the password is left alone and empty; typed anew it is
    // protected anew, and emptied by the author it is gone.
    void lockedPasswordThroughSave_data()
    {
        QTest::addColumn<Edit>("passwordEdit");
        QTest::addColumn<QString>("savedPassword"); // "<locked>": the old line kept
        QTest::newRow("left alone") << Edit([](RegistrationModel&) {}) << "<locked>";
        QTest::newRow("all details set again")
            << Edit([](RegistrationModel& m) { m.setDetails(m.details()); }) << "<locked>";
        QTest::newRow("entered again") << Edit([](RegistrationModel& m) {
            m.setText(Text::Password, QStringLiteral("entered again"));
        }) << "entered again";
        QTest::newRow("typed, then emptied") << Edit([](RegistrationModel& m) {
            m.setText(Text::Password, QStringLiteral("x"));
            m.setText(Text::Password, QString());
        }) << "";
    }
    void lockedPasswordThroughSave()
    {
        QFETCH(Edit, passwordEdit);
        QFETCH(QString, savedPassword);
        QVERIFY(test::writeBytes(m_path, fileOf({"a@b.c", kLockedLine, "Pen"})));
        test::FakeSecretStore secrets;
        RegistrationModel model(m_settings, secrets);
        model.load();
        QCOMPARE(model.text(Text::Password), QString());

        passwordEdit(model);
        model.setText(Text::City, QStringLiteral("New City"));
        QVERIFY(model.save());
        QVERIFY(!model.hasUnsavedChanges());
        const QByteArray written = test::bytesOf(m_path);
        QCOMPARE(line(written, 8), QByteArray("New City"));
        if (savedPassword == "<locked>") {
            QCOMPARE(line(written, 2), kLockedLine);
            QCOMPARE(model.details().lockedPassword, QString::fromLatin1(kLockedLine));
        } else {
            RegistrationModel later(m_settings, secrets);
            later.load();
            QCOMPARE(later.text(Text::Password), savedPassword);
            QCOMPARE(later.details().lockedPassword, QString());
        }
    }

    // The author is told once for each line that cannot be unprotected,
    // however often the file is read again.
    void lockedPasswordNoticeOncePerLine()
    {
        QVERIFY(test::writeBytes(m_path, fileOf({"a@b.c", kLockedLine})));
        test::FakeSecretStore secrets;
        RegistrationModel model(m_settings, secrets);
        QVERIFY(!model.takeLockedPasswordNotice());
        model.load();
        QVERIFY(model.takeLockedPasswordNotice());
        QVERIFY(!model.takeLockedPasswordNotice());
        model.load();
        QVERIFY(!model.takeLockedPasswordNotice());

        const QByteArray otherLine = QByteArray(kLockedLine).replace('A', 'B');
        QVERIFY(test::writeBytes(m_path, fileOf({"a@b.c", otherLine})));
        model.load();
        QVERIFY(model.takeLockedPasswordNotice());

        QVERIFY(test::writeBytes(m_path, fileOf({"a@b.c", "plain"})));
        model.load();
        QVERIFY(!model.takeLockedPasswordNotice());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Settings m_settings;
    QString m_path;
};

QTEST_MAIN(TestRegistrationModel)
#include "test_registrationmodel.moc"
