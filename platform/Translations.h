#pragma once

#include <QStringList>

namespace quillcast {

// Where the program's own compiled catalogues are kept (built into the
// program as resources).
inline constexpr char16_t kTranslationsFolder[] = u":/i18n";

// Installs the translations for the first of `languages` (as
// QLocale::uiLanguages() names them, "de-DE" or "de_DE") that has one: the
// program's own, and separately Qt's own for its standard buttons and
// dialogs. Returns the files loaded. Call after the application object
// exists and before any window is made.
QStringList installTranslations(const QStringList& languages);

// The same for the author's languages: the LANGUAGE variable, else the
// locale of LC_ALL, LC_MESSAGES or LANG.
QStringList installTranslations();

// The language the program's texts are shown in, as a BCP 47 tag ("de",
// "pt-BR"): that of its installed catalogue, else English.
QString shownLanguage();

} // namespace quillcast
