/*
 * Drives the registration window against an AuthorConfig.dll in a temporary folder. init() makes a
 * new folder before each test and points m_settings at it, so the windows inside one test share a
 * file while separate tests do not. The tests set the widgets directly, call Form_Load,
 * Command1_Click (save) or Command2_Click (cancel), and then compare the widgets, details() and
 * the bytes on disk. RecordingForm3 turns a failed save into list entries, which lets a test check
 * the failure without a dialog waiting for an answer.
 */
#include "platform/SodiumSecretStore.h"
#include "platform/Twips.h"
#include "registration/Countries.h"
#include "registration/Form3.h"
#include "support/FakeSecretStore.h"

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

// Records save failures instead of showing a message box.
class RecordingForm3 : public Form3
{
public:
    using Form3::Form3;
    // Both lists grow together, one entry for each reported failure, so an empty failurePaths
    // after a save means that none was reported.
    QStringList failurePaths;
    QStringList failureReasons;

protected:
    void reportSaveFailure(const QString& path, const QString& reason) override
    {
        failurePaths.append(path);
        failureReasons.append(reason);
    }
};

// A missing file and an empty one both give an empty array. A test that depends on the file being
// there has to check for that separately.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties an existing file first. The file is closed on return, so a window
// can read the bytes straight afterwards.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives each box a text of its own, such as "saved Text5", so that two boxes swapped on saving or
// loading show up as a difference. Combo1 and Check1 are left for the caller to set.
void fill(Form3& form, const QString& tag)
{
    const QList<QLineEdit*> texts = {form.Text1, form.Text2,  form.Text3, form.Text4,
                                     form.Text5, form.Text6,  form.Text7, form.Text8,
                                     form.Text9, form.Text10, form.Text11};
    for (QLineEdit* text : texts)
        text->setText(tag + QLatin1Char(' ') + text->objectName());
}

// Lowers the largest file this process may write, for one scope. Writes
// beyond it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit stays as it was, because an unprivileged
    // process could not raise that one again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The signal is ignored before the limit drops, since its default action would end the
        // test process at the first write that is too large.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit goes back first, so the old signal handling does not
    // return while the low limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Kept whole for the destructor, and also the starting point for the lowered limit, which
    // takes its hard value from here.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestForm3 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test method and, where there is a data table, before each of
    // its rows. Replacing m_dir deletes the previous folder with its contents, so a file saved by
    // one row is not found by the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings.dataDir = m_dir->path();
        m_path = m_settings.dataPath(QStringLiteral("AuthorConfig.dll"));
    }

    void windowSetup()
    {
        test::FakeSecretStore secrets;
        Form3 form(m_settings, secrets);
        QCOMPARE(form.objectName(), QStringLiteral("Form3"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Article Directory Registration Details"));
        QCOMPARE(form.filePath(), m_path);
        QVERIFY(!form.isVisible());

        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.minimumSize(), QSize(twips(6855), twips(7425)));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(form.maximumSize(), form.minimumSize());

        QCOMPARE(form.Text2->echoMode(), QLineEdit::Password);
        QVERIFY(!form.Combo1->isEditable());
        // The third state is needed to show a consent value of 2, the greyed box.
        QVERIFY(form.Check1->isTristate());
        // With neither flag set, Enter in a text box does not press Save or Cancel by way of a
        // dialog's default button.
        for (QPushButton* button : {form.Command1, form.Command2}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }

        // Box rows and table rows must match one to one, because the row number is what the file
        // stores. The identifier travels along as item data.
        const auto table = countryTable();
        QCOMPARE(form.Combo1->count(), int(table.size()));
        for (int row = 0; row < form.Combo1->count(); ++row) {
            QCOMPARE(form.Combo1->itemText(row), table[std::size_t(row)].text.toString());
            QCOMPARE(form.Combo1->itemData(row).toInt(), table[std::size_t(row)].identifier);
        }

        const QList<std::pair<QWidget*, const char*>> members = {
            {form.Text1, "Text1"},     {form.Text2, "Text2"},       {form.Text3, "Text3"},
            {form.Text4, "Text4"},     {form.Text5, "Text5"},       {form.Text6, "Text6"},
            {form.Text7, "Text7"},     {form.Text8, "Text8"},       {form.Text9, "Text9"},
            {form.Text10, "Text10"},   {form.Text11, "Text11"},     {form.Combo1, "Combo1"},
            {form.Check1, "Check1"},   {form.Command1, "Command1"}, {form.Command2, "Command2"},
            {form.Label1, "Label1"},   {form.Label2, "Label2"},     {form.Label3, "Label3"},
            {form.Label4, "Label4"},   {form.Label5, "Label5"},     {form.Label6, "Label6"},
            {form.Label7, "Label7"},   {form.Label8, "Label8"},     {form.Label9, "Label9"},
            {form.Label10, "Label10"}, {form.Label11, "Label11"},   {form.Label12, "Label12"},
            {form.Label13, "Label13"}, {form.Label14, "Label14"},   {form.Line1, "Line1"},
            {form.Line2, "Line2"}};
        // Other tests rely on both checks: layout() finds widgets by object name, and its
        // rectangles are relative to the window, which holds only if the window is the direct
        // parent.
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

        QTest::newRow("Label1") << "Label1" << QRect(120, 0, 6615, 495)
                                << "Enter your registration details in the fields below. This is "
                                   "the information that will be used when you register for a new "
                                   "article directory site.";
        QTest::newRow("Label3") << "Label3" << QRect(120, 480, 1095, 255) << "Email Address";
        QTest::newRow("Text1") << "Text1" << QRect(1200, 480, 5535, 285) << "";
        QTest::newRow("Label4") << "Label4" << QRect(120, 840, 975, 255) << "Password";
        QTest::newRow("Text2") << "Text2" << QRect(1200, 840, 5535, 285) << "";
        QTest::newRow("Label5") << "Label5" << QRect(120, 1200, 975, 255) << "Pen Name";
        QTest::newRow("Text11") << "Text11" << QRect(1200, 1200, 5535, 285) << "";
        QTest::newRow("Label6") << "Label6" << QRect(120, 1680, 975, 255) << "First Name";
        QTest::newRow("Text3") << "Text3" << QRect(1200, 1680, 5535, 285) << "";
        QTest::newRow("Label9") << "Label9" << QRect(120, 2760, 975, 255) << "Address 2";
        QTest::newRow("Text6") << "Text6" << QRect(1200, 2760, 5535, 285) << "";
        QTest::newRow("Label12") << "Label12" << QRect(120, 3840, 975, 255) << "Country";
        QTest::newRow("Combo1") << "Combo1" << QRect(1200, 3840, 5535, 315) << "";
        QTest::newRow("Label13") << "Label13" << QRect(120, 4200, 975, 255) << "Phone";
        QTest::newRow("Label14") << "Label14" << QRect(120, 4560, 975, 255) << "Fax";
        QTest::newRow("Text10") << "Text10" << QRect(1200, 4560, 5535, 285) << "";
        QTest::newRow("Label2")
            << "Label2" << QRect(120, 4920, 6615, 1095)
            << "By checking the box below, you are agreeing that this software will automatically "
               "register you in the quickest possible way at every article directory in the "
               "article directory list contained on the Configure Article form. Part of that "
               "registration process involves checking a box marked \"I agree to the Terms & "
               "Conditions\". If you DO NOT want this software to check that box automatically, "
               "DO NOT check this box.";
        // In a button text a single & marks the shortcut letter, so && is needed to show one
        // ampersand. QLabel treats & that way only when it has a buddy, which is why the label
        // text above is written with a single one.
        QTest::newRow("Check1") << "Check1" << QRect(120, 6360, 6615, 375)
                                << "I agree to all the Terms && Conditions agreements at every "
                                   "site on the Article Directory list.";
        QTest::newRow("Command2") << "Command2" << QRect(1680, 6960, 1335, 375) << "&Cancel";
        // Shown as "Save & Close", with S as the shortcut letter.
        QTest::newRow("Command1") << "Command1" << QRect(3720, 6960, 1455, 375) << "&Save && Close";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);

        test::FakeSecretStore secrets;
        Form3 form(m_settings, secrets);
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(),
                 twipsRect(place.left(), place.top(), place.width(), place.height()));
        // Captions are compared for labels and buttons only. For the text boxes and the combo box
        // the empty caption in the table is just a filler.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    // Follows the focus chain from Text1 until it comes round again. The chain also holds widgets
    // that Tab does not stop at, such as labels, so these are filtered out by their focus policy.
    // The cap of 100 ends the walk if the chain keeps yielding tab stops without returning to
    // Text1.
    void focusOrder()
    {
        test::FakeSecretStore secrets;
        Form3 form(m_settings, secrets);
        QStringList order;
        QWidget* widget = form.Text1;
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != form.Text1 && order.size() < 100);
        // The order follows the places on the window, not the numbers in the names: Text11 lies at
        // 1200 twips, between Text2 at 840 and Text3 at 1680, and Cancel lies to the left of Save.
        QCOMPARE(order, QStringList({"Text1", "Text2", "Text11", "Text3", "Text4", "Text5", "Text6",
                                     "Text7", "Text8", "Combo1", "Text9", "Text10", "Check1",
                                     "Command2", "Command1"}));
    }

    void freshWindowWithoutFile()
    {
        test::FakeSecretStore secrets;
        RecordingForm3 form(m_settings, secrets);
        form.Form_Load();
        for (QLineEdit* text : form.findChildren<QLineEdit*>())
            QVERIFY2(text->text().isEmpty(), qPrintable(text->objectName()));
        // Row and identifier are different numbers: row 0 is the United States, whose identifier
        // is 170.
        QCOMPARE(form.Combo1->currentIndex(), 0);
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("United States of America"));
        QCOMPARE(form.countryIdentifier(), std::optional<int>(170));
        QCOMPARE(form.consent(), 0);

        // Shown first, so that the hidden window checked below is the result of the save and not
        // just its initial state.
        form.show();
        form.Command1_Click();
        QVERIFY(!form.isVisible());
        QVERIFY(form.failurePaths.isEmpty());
        // Thirteen lines: nine empty texts from e-mail address to state, country row 0, empty
        // phone and fax, and consent 0. The country line holds the row, not the identifier 170.
        QCOMPARE(readBytes(m_path),
                 QByteArray("\r\n").repeated(9) + " 0 \r\n" + "\r\n\r\n" + " 0 \r\n");
    }

    void countryIdentifier_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("identifier"); // -1: none
        QTest::newRow("first row") << 0 << 170;
        QTest::newRow("Canada") << 2 << 36;
        // Row 173 has the same text with identifier 176, so this case passes only if the lookup
        // goes by row and not by text.
        QTest::newRow("St Vincent, second") << 174 << 177;
        QTest::newRow("last row") << 177 << 168;
        QTest::newRow("no row") << -1 << -1;
    }

    void countryIdentifier()
    {
        QFETCH(int, row);
        QFETCH(int, identifier);
        test::FakeSecretStore secrets;
        Form3 form(m_settings, secrets);
        // Index -1 clears the selection, and the identifier must then be absent, not that of some
        // row.
        form.Combo1->setCurrentIndex(row);
        QCOMPARE(form.countryIdentifier(),
                 identifier < 0 ? std::nullopt : std::optional<int>(identifier));
    }

    void consent_data()
    {
        // The consent numbers do not follow Qt's own: Qt::PartiallyChecked is 1 and Qt::Checked is
        // 2, while here 1 is ticked and 2 is greyed. A plain cast would swap the two.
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
        Form3 form(m_settings, secrets);
        form.setConsent(value);
        QCOMPARE(form.Check1->checkState(), state);
        QCOMPARE(form.consent(), value);
        // The author's clicks only tick and untick.
        form.Check1->click();
        QCOMPARE(form.consent(), afterClick);
        // From 0 the clicks give 1, then 0; from 1 they give 0, then 1; from 2 they give 1, then
        // 0. Greyed is thus left at the first click and not reached again, unlike in a stock
        // three-state box, which cycles through it.
        form.Check1->click();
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

    // One window saves and a second one loads from the same path. Both use the same secret store,
    // since the password line has to be turned back by the store that protected it.
    void savedDetailsReadByNewWindow()
    {
        QFETCH(int, row);
        QFETCH(int, consentValue);
        test::FakeSecretStore secrets;
        RecordingForm3 first(m_settings, secrets);
        first.Form_Load();
        fill(first, QStringLiteral("saved"));
        first.Combo1->setCurrentIndex(row);
        first.setConsent(consentValue);
        first.Command1_Click();
        QVERIFY(first.failurePaths.isEmpty());

        Form3 second(m_settings, secrets);
        second.Form_Load();
        QCOMPARE(second.details(), first.details());
        QCOMPARE(second.Combo1->currentIndex(), row);
        QCOMPARE(second.consent(), consentValue);
    }

    // Cancel must reread the file, not merely hide the window. Texts, row and consent are all
    // changed after the save, from row 2 to 5 and from consent 1 to 0, so a value that is not
    // reread shows in the comparison.
    void cancelRestoresSavedValues()
    {
        test::FakeSecretStore secrets;
        RecordingForm3 form(m_settings, secrets);
        form.Form_Load();
        fill(form, QStringLiteral("saved"));
        form.Combo1->setCurrentIndex(2);
        form.setConsent(1);
        const RegistrationDetails saved = form.details();
        form.show();
        form.Command1_Click();
        QVERIFY(form.failurePaths.isEmpty());

        fill(form, QStringLiteral("edited"));
        form.Combo1->setCurrentIndex(5);
        form.setConsent(0);
        form.show();
        form.Command2_Click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.details(), saved);
        QCOMPARE(form.countryIdentifier(), std::optional<int>(36));
    }

    void cancelWithoutFileKeepsTyping()
    {
        test::FakeSecretStore secrets;
        Form3 form(m_settings, secrets);
        form.Form_Load();
        form.show();
        fill(form, QStringLiteral("typed"));
        // setText leaves the cursor at the end, so the box now reads "typed Text1 and more".
        QTest::keyClicks(form.Text1, QStringLiteral(" and more"));
        form.Combo1->setCurrentIndex(5);
        form.setConsent(1);
        RegistrationDetails expected = form.details();
        // With no file to read, cancel keeps the texts and the consent but still puts the country
        // back to the first row, here from 5 to 0.
        expected.countryRow = 0;

        form.Command2_Click();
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
        Form3 form(m_settings, secrets);
        form.Combo1->setCurrentIndex(5);
        form.Text9->setText(QStringLiteral("typed phone"));
        form.Text10->setText(QStringLiteral("typed fax"));
        // Form_Load has not run here, so whatever is applied comes from the reading done by cancel
        // itself.
        form.Command2_Click();

        QCOMPARE(form.Text1->text(), QStringLiteral("a@b.c"));
        QCOMPARE(form.Text2->text(), QStringLiteral("pw"));
        QCOMPARE(form.Text11->text(), QStringLiteral("Pen"));
        QCOMPARE(form.Text8->text(), QStringLiteral("State"));
        // The row was 5 before. As with a missing file, cancel falls back to row 0 when it gets no
        // country from the file.
        QCOMPARE(form.Combo1->currentIndex(), 0);
        QCOMPARE(form.Text9->text(), QStringLiteral("typed phone"));
        QCOMPARE(form.Text10->text(), QStringLiteral("typed fax"));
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
        RecordingForm3 form(m_settings, secrets);
        form.Form_Load();
        fill(form, QStringLiteral("old"));
        form.Command1_Click();
        // The reference for the checks at the end. If the first save had written nothing,
        // comparing two empty arrays would prove nothing, hence the check that follows.
        const QByteArray old = readBytes(m_path);
        QVERIFY(!old.isEmpty());

        fill(form, QStringLiteral("new"));
        // "old" and "new" have the same length, so the changed tag alone would not make the file
        // grow. The 300 letters push the new content past old.size(), the limit used in the second
        // case.
        form.Text5->setText(QString(300, QLatin1Char('x')));
        form.show();
        const QByteArray folder = QFile::encodeName(m_dir->path());
        if (readOnlyFolder) {
            // Mode 0500 bars new files in the folder but not writes to the existing one. The
            // failure expected here therefore depends on the save creating a file beside the old
            // one instead of overwriting it in place.
            QCOMPARE(::chmod(folder.constData(), 0500), 0);
            // Root, for one, may write despite the mode. The save would then succeed, so the click
            // is left out and the row skipped. The mode is set back before QSKIP returns from the
            // method, so that the temporary folder can be removed.
            const bool writable = ::access(folder.constData(), W_OK) == 0;
            if (!writable)
                form.Command1_Click();
            ::chmod(folder.constData(), 0700);
            if (writable)
                QSKIP("This user may write into read-only folders.");
        } else {
            // The limit covers every file the process writes, the test log included, so it is held
            // just for this click.
            const FileSizeLimit limit(rlim_t(old.size()));
            form.Command1_Click();
        }

        // This must pass before constFirst() below, which needs a non-empty list; a failed
        // QCOMPARE returns from the method.
        QCOMPARE(form.failurePaths, QStringList{m_path});
        QVERIFY(!form.failureReasons.constFirst().isEmpty());
        QVERIFY(form.isVisible());
        QCOMPARE(readBytes(m_path), old);
        // Hidden files are listed too, so a partly written file left behind by the failed save
        // would be found.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("AuthorConfig.dll")});
        QCOMPARE(form.Text5->text(), QString(300, QLatin1Char('x'))); // nothing typed is lost
    }

    void plainPasswordIsProtectedAtNextSave()
    {
        const QString password = QStringLiteral("hunter2 plain");
        QVERIFY(
            writeBytes(m_path, "a@b.c\r\n" + password.toUtf8() +
                                   "\r\nPen\r\n\r\n\r\n\r\n\r\n\r\n\r\n 0 \r\n\r\n\r\n 0 \r\n"));
        SodiumSecretStore secrets(m_dir->filePath(QStringLiteral("keys")),
                                  SodiumSecretStore::KeyStorage::FileOnly);
        RecordingForm3 form(m_settings, secrets);
        form.Form_Load();
        QCOMPARE(form.Text2->text(), password);
        form.Command1_Click();
        QVERIFY(form.failurePaths.isEmpty());

        // Thirteen line ends give fourteen parts, the last one empty. Splitting at LF leaves the
        // CR on each line, hence "Pen\r" below.
        const QList<QByteArray> lines = readBytes(m_path).split('\n');
        QCOMPARE(lines.size(), 14);
        QVERIFY(SecretStore::isProtected(QString::fromLatin1(lines.at(1))));
        for (const QByteArray& line : lines)
            QVERIFY(!line.contains("hunter2"));
        QCOMPARE(lines.at(2), QByteArray("Pen\r"));

        // A second store on the same key path stands for a later run of the program; it must find
        // the key that the first one used.
        SodiumSecretStore laterSecrets(m_dir->filePath(QStringLiteral("keys")),
                                       SodiumSecretStore::KeyStorage::FileOnly);
        Form3 later(m_settings, laterSecrets);
        later.Form_Load();
        QCOMPARE(later.Text2->text(), password);
        QCOMPARE(later.Text11->text(), QStringLiteral("Pen"));
    }

private:
    // Held by pointer so that init() can swap in a new folder; destroying the old object deletes
    // its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    Settings m_settings;
    QString m_path;
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestForm3)
#include "test_form3.moc"
