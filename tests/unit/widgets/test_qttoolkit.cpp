#include "widgets/QtToolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

using namespace quillcast;

namespace {

// Qt's own catalogue of a language, installed while this lives; none for
// an empty language.
struct QtCatalogue
{
    explicit QtCatalogue(const QString& language)
    {
        loaded =
            language.isEmpty() || (texts.load(QStringLiteral("qtbase_") + language,
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                                   QCoreApplication::installTranslator(&texts));
    }
    ~QtCatalogue() { QCoreApplication::removeTranslator(&texts); }
    QTranslator texts;
    bool loaded = false;
};

// Hands every message box that comes up to `look`, then closes it.
class BoxWatch
{
public:
    explicit BoxWatch(std::function<void(QMessageBox&)> look)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [look = std::move(look)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            look(*box);
            box->done(QMessageBox::Cancel);
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

QString captionOf(QMessageBox& box, QMessageBox::StandardButton button)
{
    return box.button(button) ? box.button(button)->text().remove(QLatin1Char('&')) : QString();
}

} // namespace

class TestQtToolkit : public QObject
{
    Q_OBJECT

private slots:
    void messagesShowTheirTextToTheLetter_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("markup")
            << "Submitted \u2014 <b>Bold</b> <img src=\"file:///nonexistent/x.png\">";
        QTest::newRow("entities") << "<p>&lt;b&gt; &amp; co</p>";
        QTest::newRow("a file name") << "The journal could not be written to /tmp/<i>x</i>.csv";
    }
    void messagesShowTheirTextToTheLetter()
    {
        QFETCH(QString, prompt);
        QtToolkit toolkit;
        QString shown;
        // Starts as something other than the expected PlainText, so a label that was never read
        // fails the check.
        Qt::TextFormat format = Qt::AutoText;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            // Looked up by the object name Qt gives the box's text label.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                shown = label->text();
                format = label->textFormat();
            }
            box->done(QMessageBox::Ok);
        });
        poll.start();
        toolkit.messageBox(
            {prompt, QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
        QVERIFY(seen);
        QCOMPARE(shown, prompt);
        QCOMPARE(format, Qt::PlainText);
    }

    // Save, Don't Save and Cancel read in one language: where the program's
    // catalogue has no text for Don't Save, Qt's own catalogue gives it.
    void saveQuestionButtonsReadInOneLanguage_data()
    {
        QTest::addColumn<QString>("language"); // empty: no catalogue
        QTest::newRow("English") << QString();
        QTest::newRow("German") << QStringLiteral("de");
        QTest::newRow("French") << QStringLiteral("fr");
        QTest::newRow("Japanese") << QStringLiteral("ja");
    }
    void saveQuestionButtonsReadInOneLanguage()
    {
        QFETCH(QString, language);
        const QtCatalogue catalogue(language);
        QVERIFY(catalogue.loaded);
        QtToolkit toolkit;
        QHash<QMessageBox::StandardButton, QString> captions;
        const BoxWatch watch([&captions](QMessageBox& box) {
            for (QMessageBox::StandardButton b :
                 {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                captions.insert(b, captionOf(box, b));
        });
        toolkit.messageBox({QStringLiteral("Save?"), QString(), Toolkit::Buttons::SaveDiscardCancel,
                            Toolkit::Icon::None, Toolkit::Answer::Save});
        QCOMPARE(captions.size(), 3);
        const QHash<QMessageBox::StandardButton, QString> english = {
            {QMessageBox::Save, QStringLiteral("Save")},
            {QMessageBox::Discard, QStringLiteral("Don't Save")},
            {QMessageBox::Cancel, QStringLiteral("Cancel")}};
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (language.isEmpty())
                QCOMPARE(captions.value(it.key()), it.value());
            else
                QVERIFY2(captions.value(it.key()) != it.value(), qPrintable(it.value()));
        }
    }

    // A question that names its buttons names them as the box shows them.
    void buttonsAreNamedAsShown_data() { saveQuestionButtonsReadInOneLanguage_data(); }
    void buttonsAreNamedAsShown()
    {
        QFETCH(QString, language);
        const QtCatalogue catalogue(language);
        QVERIFY(catalogue.loaded);
        QtToolkit toolkit;
        QHash<Toolkit::Answer, QString> shown;
        const BoxWatch watch([&shown](QMessageBox& box) {
            if (box.button(QMessageBox::Yes)) {
                shown.insert(Toolkit::Answer::Yes, captionOf(box, QMessageBox::Yes));
                shown.insert(Toolkit::Answer::No, captionOf(box, QMessageBox::No));
            } else {
                shown.insert(Toolkit::Answer::Save, captionOf(box, QMessageBox::Save));
                shown.insert(Toolkit::Answer::Discard, captionOf(box, QMessageBox::Discard));
                shown.insert(Toolkit::Answer::Cancel, captionOf(box, QMessageBox::Cancel));
            }
        });
        for (Toolkit::Buttons buttons :
             {Toolkit::Buttons::YesNo, Toolkit::Buttons::SaveDiscardCancel})
            toolkit.messageBox({QStringLiteral("Which?"), QString(), buttons, Toolkit::Icon::None,
                                Toolkit::Answer::Cancel});
        QCOMPARE(shown.size(), 5);
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(shownButtonCaption(it.key()), it.value());
    }
};

QTEST_MAIN(TestQtToolkit)
#include "test_qttoolkit.moc"
