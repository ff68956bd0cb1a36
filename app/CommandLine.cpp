#include "app/CommandLine.h"

#include "web/SiteAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace quillcast {

std::optional<QString> normalizedMakerHost(const QString& text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare "?" or "#" already counts as a query or fragment, so such text is refused too. The
    // one path let through is a single slash.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    // The form the browser reports addresses in, so completed URLs compare equal.
    if ((scheme == QLatin1String("http") && url.port() == 80) ||
        (scheme == QLatin1String("https") && url.port() == 443))
        url.setPort(-1);
    // Drops the lone slash the check above let through, so that callers can append a path that
    // begins with a slash.
    return url.adjusted(QUrl::RemovePath).toString();
}

std::optional<QString> pageAddress(const QString& text)
{
    // The program's own pages, built into it (the start page).
    if (QUrl(text).scheme() == QLatin1String("qrc"))
        return text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url = typedAddress(trimmed);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url.toString();
}

QString defaultDataDir()
{
    // A program in a folder of its own that the user may write to is a
    // portable install that keeps its data beside it; an installed program
    // (in the system's folders) keeps it in the per-user data folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QFileInfo info(programDir);
    // applicationDirPath() ends without a slash, so a program placed directly in /bin or /sbin
    // matches only because those two prefixes have none either.
    const bool systemFolder = programDir.startsWith(QLatin1String("/usr/")) ||
                              programDir.startsWith(QLatin1String("/bin")) ||
                              programDir.startsWith(QLatin1String("/sbin")) ||
                              programDir.startsWith(QLatin1String("/opt/")) ||
                              programDir.startsWith(QLatin1String("/snap/"));
    if (!programDir.isEmpty() && !systemFolder && info.isDir() && info.isWritable())
        return programDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

CommandLine parseCommandLine(const QStringList& arguments, QCommandLineParser& parser)
{
    CommandLine result;
    parser.setApplicationDescription(QCoreApplication::translate(
        "quillcast::CommandLine",
        "Quillcast helps you submit one article to many article directories: it steps through "
        "the directory sites in its browser and fills their forms for you."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption makerHost(
        QStringLiteral("maker-host"),
        QCoreApplication::translate(
            "quillcast::CommandLine",
            "The maker's web site (http or https, host and optional port) that serves "
            "the site list, the update marker and the download. Default: %1.")
            .arg(QStringLiteral(QUILLCAST_DEFAULT_MAKER_HOST)),
        QCoreApplication::translate("quillcast::CommandLine", "URL"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QCoreApplication::translate(
            "quillcast::CommandLine",
            "The folder that holds the site list, the article and the registration "
            "details. Default: the program's folder when writable, else %1.")
            .arg(QDir::toNativeSeparators(
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))),
        QCoreApplication::translate("quillcast::CommandLine", "DIR"));
    const QCommandLineOption homePage(
        QStringLiteral("home-page"),
        QCoreApplication::translate(
            "quillcast::CommandLine",
            "The page Home shows. Default: Quillcast's built-in start page."),
        QCoreApplication::translate("quillcast::CommandLine", "URL"));
    const QCommandLineOption searchPage(
        QStringLiteral("search-page"),
        QCoreApplication::translate("quillcast::CommandLine",
                                    "The page Search shows. Default: https://duckduckgo.com/."),
        QCoreApplication::translate("quillcast::CommandLine", "URL"));
    parser.addOptions({makerHost, dataDir, homePage, searchPage});

    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        result.exitNow = true;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error =
            QCoreApplication::translate("quillcast::CommandLine", "Unexpected argument: %1")
                .arg(parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(makerHost)) {
        const std::optional<QString> host = normalizedMakerHost(parser.value(makerHost));
        if (!host) {
            result.error =
                QCoreApplication::translate("quillcast::CommandLine",
                                            "The maker host must be an http or https address with "
                                            "a host and nothing after it, such as "
                                            "http://127.0.0.1:8080; got \"%1\".")
                    .arg(parser.value(makerHost));
            return result;
        }
        result.settings.makerHost = *host;
    }
    if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty()) {
        // An empty folder would put the data files at the root of the file
        // system.
        result.error = QCoreApplication::translate("quillcast::CommandLine",
                                                   "The data folder must not be empty.");
        return result;
    }
    result.settings.dataDir = parser.isSet(dataDir) ? parser.value(dataDir) : defaultDataDir();
    // Home and Search load their page into whatever site is shown: a
    // javascript: address would run there. They take what the address box
    // takes: a web address, or the built-in start page.
    for (const auto& [option, setting] : {std::pair{&homePage, &result.settings.homePage},
                                          std::pair{&searchPage, &result.settings.searchPage}}) {
        const QString value = parser.value(*option);
        if (value.isEmpty())
            continue;
        const std::optional<QString> page = pageAddress(value);
        if (!page) {
            result.error = QCoreApplication::translate(
                               "quillcast::CommandLine",
                               "--%1 must be an http or https address, or the built-in start "
                               "page; got \"%2\".")
                               .arg(option->names().first(), value);
            return result;
        }
        *setting = *page;
    }
    return result;
}

} // namespace quillcast
