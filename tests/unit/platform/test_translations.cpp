// The texts in other languages: the pseudo-locale's texts keep what the
// program relies on, and the catalogues for the author's language are found
// and installed, Qt's own for its standard buttons included.
#include "platform/CountedText.h"
#include "platform/Translations.h"
#include "translations/PseudoText.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

using namespace quillcast;

namespace {

// The text with every kept token (placeholders, mnemonics, entities, tags)
// in order: what must come through the pseudo-locale unchanged.
const QRegularExpression& keptToken()
{
    // The entity is tried before the mnemonic: otherwise "&nbsp;" would match as "&n" and leave
    // "bsp;" behind as ordinary text. A tag counts as one token, so the attributes inside it are
    // kept as well.
    static const QRegularExpression token(QStringLiteral(R"(%L?\d+|%n|&&|&#?\w+;|&\S|<[^>]*>)"));
    return token;
}

// "&Save && Close" gives "&S" and "&&". The order is part of the result, so a comparison notices
// swapped tokens as well as lost ones.
QStringList keptTokens(const QString& text)
{
    QStringList tokens;
    for (auto it = keptToken().globalMatch(text); it.hasNext();)
        tokens << it.next().captured();
    return tokens;
}

// Accented letters count like plain ones, so a text and its pseudo-locale form can be compared.
qsizetype letterCount(const QString& text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Finds translators that are children of the application object; one with another parent would
// stay installed. The loop runs over a list of its own, so deleting children meanwhile does not
// disturb it.
void removeTranslators()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        delete translator; // uninstalls it
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test row, a failed one included. Translators act on the whole program, so
    // one left over would change the texts that the next row expects in English.
    void cleanup() { removeTranslators(); }

    void pseudoTextKeepsWhatTheProgramNeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("caption") << QStringLiteral("Site");
        QTest::newRow("mnemonic") << QStringLiteral("&Next Site");
        QTest::newRow("mnemonic inside") << QStringLiteral("S&earch");
        QTest::newRow("ampersand and mnemonic") << QStringLiteral("&Save && Close");
        QTest::newRow("placeholders") << QStringLiteral("Checked %1 of %2 sites: %3 dead so far.");
        QTest::newRow("plural") << QStringLiteral("%n site(s) were left out");
        QTest::newRow("localized number") << QStringLiteral("Version %L1");
        QTest::newRow("markup") << QStringLiteral(
            "Submitted with <a href=\"x\">Quillcast</a>&nbsp;!");
        QTest::newRow("line breaks")
            << QStringLiteral("The journal cannot be written (%1).\r\nQuillcast goes on.");
        QTest::newRow("long") << QStringLiteral(
            "If you like the software and feel it is a valuable tool, please leave the link.");
    }
    void pseudoTextKeepsWhatTheProgramNeeds()
    {
        QFETCH(QString, text);
        const QString pseudo = pseudoText(text);

        QCOMPARE(keptTokens(pseudo), keptTokens(text));
        // Compares the shortcut itself, such as Alt+N for "&Next Site"; a text without a mnemonic
        // gives an empty sequence on both sides.
        QCOMPARE(QKeySequence::mnemonic(pseudo), QKeySequence::mnemonic(text));
        QCOMPARE(pseudo.count(QLatin1Char('\n')), text.count(QLatin1Char('\n')));
        // A bracket at either end makes a caption that is cut off on screen easy to spot.
        QVERIFY2(pseudo.startsWith(QLatin1Char('[')) && pseudo.endsWith(QLatin1Char(']')),
                 qPrintable(pseudo));

        // No plain ASCII letter left outside the kept tokens: a text the
        // pseudo-locale did not reach shows up as English.
        QString outsideTokens = pseudo;
        // Kept tokens carry plain letters of their own, such as the N of "&N" or the name of a
        // tag, and would fail the next check.
        outsideTokens.remove(keptToken());
        QVERIFY2(!outsideTokens.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(pseudo));

        // About 40 % more letters, as in a long language.
        const double growth = double(letterCount(QString(pseudo).remove(keptToken()))) /
                              double(letterCount(QString(text).remove(keptToken())));
        // The range is wide because short texts grow in coarse steps: the 4 letters of "Site" may
        // become 6 (1.5) or 7 (1.75), while 5 (1.25) is too few and 8 (2.0) too many.
        QVERIFY2(growth >= 1.35 && growth <= 1.8,
                 qPrintable(QStringLiteral("%1: %2 times the letters").arg(pseudo).arg(growth)));

        // Filling the placeholders still works.
        if (text.contains(QLatin1String("%1")))
            QVERIFY(!pseudo.arg(QStringLiteral("X")).contains(QLatin1String("%1")));
    }

    // With no letter to change, these texts come back without even the brackets. They need a table
    // of their own, since the growth above would divide by zero letters.
    void pseudoTextLeavesTextsWithoutLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("number") << QStringLiteral("0");
        QTest::newRow("placeholder") << QStringLiteral("%1");
        QTest::newRow("punctuation") << QStringLiteral(", ");
    }
    void pseudoTextLeavesTextsWithoutLetters()
    {
        QFETCH(QString, text);
        QCOMPARE(pseudoText(text), text);
    }

    void installsTheFirstLanguageThatHasCatalogues_data()
    {
        QTest::addColumn<QStringList>("languages");
        // File names, Qt's first. Qt's English catalogue holds no text and
        // is not installed.
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<bool>("pseudo");
        QTest::newRow("pseudo-locale") << QStringList{QStringLiteral("en_XA")}
                                       << QStringList{QStringLiteral("quillcast_en_XA.qm")} << true;
        // The hyphen has to be turned into the underscore that the file name uses.
        QTest::newRow("as QLocale names it")
            << QStringList{QStringLiteral("en-XA")}
            << QStringList{QStringLiteral("quillcast_en_XA.qm")} << true;
        // A language without catalogues is passed over and the search goes on with the next one.
        QTest::newRow("unknown language first")
            << QStringList{QStringLiteral("xx_YY"), QStringLiteral("en_XA")}
            << QStringList{QStringLiteral("quillcast_en_XA.qm")} << true;
        // The file is found although its name lacks the territory. It holds Qt's texts and none of
        // the program's, so the caption below stays English.
        QTest::newRow("Qt's own only") << QStringList{QStringLiteral("de_DE")}
                                       << QStringList{QStringLiteral("qtbase_de.qm")} << false;
        QTest::newRow("C locale") << QStringList{QStringLiteral("C")} << QStringList{} << false;
        QTest::newRow("none") << QStringList{} << QStringList{} << false;
    }
    void installsTheFirstLanguageThatHasCatalogues()
    {
        QFETCH(QStringList, languages);
        QFETCH(QStringList, loaded);
        QFETCH(bool, pseudo);

        QStringList names;
        for (const QString& file : installTranslations(languages))
            names << QFileInfo(file).fileName();
        // Joined into one string, the names are compared in order, and a failure shows both lists
        // whole.
        QCOMPARE(names.join(u' '), loaded.join(u' '));

        const char* source = "&Next Site";
        // translate() gives the source text back when no installed catalogue has it, which is what
        // the rows without the pseudo-locale expect.
        const QString shown = QCoreApplication::translate("quillcast::MainWindow", source);
        QCOMPARE(shown,
                 pseudo ? pseudoText(QString::fromLatin1(source)) : QString::fromLatin1(source));
    }

    // A text with a count reads in its English forms with no catalogue
    // installed, with the English one, and with one of a language that has
    // no catalogue of the program's; the pseudo-locale has forms of its own.
    void textsWithACountTakeTheLanguagesForms_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // Just the count is filled in; %1 is still there for the caller to replace.
        const QString one = QStringLiteral("The journal of 1 site was written to %1.");
        const QString two = QStringLiteral("The journal of 2 sites was written to %1.");
        const QString none = QStringLiteral("The journal of 0 sites was written to %1.");
        const QStringList english{QStringLiteral("en_US")};
        const QStringList c{QStringLiteral("C")};
        const QStringList german{QStringLiteral("de_DE")};
        const QStringList pseudo{QStringLiteral("en_XA")};
        QTest::newRow("nothing installed, one") << QStringList{} << 1 << one;
        QTest::newRow("nothing installed, two") << QStringList{} << 2 << two;
        QTest::newRow("C, one") << c << 1 << one;
        // English uses the plural for zero.
        QTest::newRow("C, none") << c << 0 << none;
        QTest::newRow("English, one") << english << 1 << one;
        QTest::newRow("English, two") << english << 2 << two;
        // German brings in Qt's catalogue alone. Qt by itself would then put the number into the
        // source text and show "1 site(s)", so the English forms have to come from elsewhere.
        QTest::newRow("no catalogue of ours, one") << german << 1 << one;
        QTest::newRow("no catalogue of ours, two") << german << 2 << two;
        // pseudoText() keeps %n as it is, so the number can be put in afterwards.
        QTest::newRow("pseudo-locale, one")
            << pseudo << 1
            << pseudoText(QStringLiteral("The journal of %n site was written to %1."))
                   .replace(QLatin1String("%n"), QLatin1String("1"));
        QTest::newRow("pseudo-locale, two")
            << pseudo << 2
            << pseudoText(QStringLiteral("The journal of %n sites was written to %1."))
                   .replace(QLatin1String("%n"), QLatin1String("2"));
    }
    void textsWithACountTakeTheLanguagesForms()
    {
        QFETCH(QStringList, languages);
        QFETCH(int, count);
        QFETCH(QString, shown);
        // Called for its effect; with an empty list nothing is installed.
        installTranslations(languages);
        QCOMPARE(countedText("quillcast::SiteJournal",
                             "The journal of %n site(s) was written to %1.", count),
                 shown);
    }

    void qtsOwnButtonsAreTranslated()
    {
        // The standard buttons of message boxes come from Qt's catalogue.
        installTranslations({QStringLiteral("de_DE")});
        // QPlatformTheme is the context under which Qt looks up the captions of its standard
        // buttons.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
