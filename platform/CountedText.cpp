/*
 * Looks a counted text up in the installed catalogues first. If that yields only the source text
 * with its number filled in, the English catalogue is asked, and the source text is the last
 * resort.
 */
#include "platform/CountedText.h"

#include "platform/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <limits>

namespace quillcast {

namespace {

QString withCount(QString text, int count)
{
    return text.replace(QLatin1String("%n"), QString::number(count));
}

// The English catalogue, loaded once on first need. It is never installed:
// installed, it would outrank the author's own language.
const QTranslator& englishCatalogue()
{
    static const QTranslator* const english = [] {
        auto* translator = new QTranslator;
        if (!translator->load(QStringLiteral("quillcast_en"),
                              QString::fromUtf16(kTranslationsFolder)))
            qWarning("The program's English catalogue is missing from its resources");
        return translator;
    }();
    return *english;
}

} // namespace

QString countedText(const char* context, const char* text, qsizetype count)
{
    // Qt's plural lookup takes an int, so larger counts are pinned: 3000000000 is shown as
    // 2147483647.
    const int n = int(std::clamp<qsizetype>(count, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()));
    const QString shown = QCoreApplication::translate(context, text, nullptr, n);
    const QString untranslated = withCount(QString::fromUtf8(text), n);
    if (shown != untranslated)
        return shown;
    const QString english = englishCatalogue().translate(context, text, nullptr, n);
    // QTranslator leaves %n in place, unlike QCoreApplication::translate(), so the count is filled
    // in here. A catalogue that failed to load gives an empty text.
    return english.isEmpty() ? untranslated : withCount(english, n);
}

} // namespace quillcast
