#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace quillcast {

namespace {

// Loads the first language's catalogue named `prefix`_<language> from
// `folder`; QTranslator falls back from "pt_BR" to "pt" by itself.
QString installFirst(const QString& prefix, const QString& folder, const QStringList& languages)
{
    for (QString language : languages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (language.isEmpty() || language == u"C" || language == u"POSIX")
            continue;
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (translator->load(prefix + QLatin1Char('_') + language, folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            const QString file = translator->filePath();
            translator.release(); // owned by the application object
            return file;
        }
    }
    return {};
}

} // namespace

QStringList installTranslations(const QStringList& languages)
{
    QStringList loaded;
    // Installed last, looked at first: the program's own texts win over Qt's.
    for (const QString& file :
         {installFirst(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                       languages),
          installFirst(QStringLiteral("quillcast"), QString::fromUtf16(kTranslationsFolder),
                       languages)}) {
        if (!file.isEmpty())
            loaded << file;
    }
    return loaded;
}

QString shownLanguage()
{
    // The latest installed is the one looked at first.
    const QList<QTranslator*> translators =
        QCoreApplication::instance() ? QCoreApplication::instance()->findChildren<QTranslator*>()
                                     : QList<QTranslator*>();
    for (auto it = translators.crbegin(); it != translators.crend(); ++it) {
        if ((*it)->filePath().startsWith(QString::fromUtf16(kTranslationsFolder)) &&
            !(*it)->language().isEmpty())
            return QString((*it)->language()).replace(QLatin1Char('_'), QLatin1Char('-'));
    }
    return QStringLiteral("en");
}

QStringList installTranslations()
{
    return installTranslations(QLocale::system().uiLanguages());
}

} // namespace quillcast
