#include "widgets/QtToolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace quillcast;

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
        Qt::TextFormat format = Qt::AutoText;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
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
        QTranslator qtTexts;
        if (!language.isEmpty()) {
            QVERIFY(qtTexts.load(QStringLiteral("qtbase_") + language,
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QVERIFY(QCoreApplication::installTranslator(&qtTexts));
        }
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&qtTexts); });
        QtToolkit toolkit;
        QHash<QMessageBox::StandardButton, QString> captions;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QMessageBox::StandardButton b :
                 {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                captions.insert(b, box->button(b)->text().remove(QLatin1Char('&')));
            box->done(QMessageBox::Cancel);
        });
        poll.start();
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
        QTranslator qtTexts;
        if (!language.isEmpty()) {
            QVERIFY(qtTexts.load(QStringLiteral("qtbase_") + language,
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QVERIFY(QCoreApplication::installTranslator(&qtTexts));
        }
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&qtTexts); });
        QtToolkit toolkit;
        QHash<Toolkit::Answer, QString> shown;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const auto caption = [box](QMessageBox::StandardButton b) {
                return box->button(b) ? box->button(b)->text().remove(QLatin1Char('&')) : QString();
            };
            if (box->button(QMessageBox::Yes)) {
                shown.insert(Toolkit::Answer::Yes, caption(QMessageBox::Yes));
                shown.insert(Toolkit::Answer::No, caption(QMessageBox::No));
            } else {
                shown.insert(Toolkit::Answer::Save, caption(QMessageBox::Save));
                shown.insert(Toolkit::Answer::Discard, caption(QMessageBox::Discard));
                shown.insert(Toolkit::Answer::Cancel, caption(QMessageBox::Cancel));
            }
            box->done(QMessageBox::Cancel);
        });
        poll.start();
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
