// The command line: the parser either gives an error, answers --help or
// --version, or gives settings that keep its own rules: a maker host that
// is http or https with a host and nothing after it, in the form the
// parser itself gives, from which the feed, marker and download addresses
// keep that host; and a data folder.

#include "FuzzSupport.h"
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// A maker host as the program uses it, checked without the parser's code.
bool isUsableMakerHost(const QString& host)
{
    if (!host.startsWith(QLatin1String("http://")) && !host.startsWith(QLatin1String("https://")))
        return false;
    if (host.endsWith(QLatin1Char('/')))
        return false;
    const QUrl url(host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return false;
    // Addresses formed from it stay on the same host and port.
    for (const QString& formed : {host + QStringLiteral("/directory/rss.php?c=473"),
                                  host + QStringLiteral("/nextver.txt")}) {
        const QUrl derived(formed, QUrl::StrictMode);
        if (!derived.isValid() || derived.host() != url.host() || derived.port() != url.port() ||
            derived.scheme() != url.scheme())
            return false;
    }
    return normalizedMakerHost(host) == host;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

// The input is the arguments after the program's name, separated by NUL.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList arguments{QStringLiteral("quillcast")};
    for (const QByteArray& argument : bytesOf(data, size).split('\0'))
        arguments.append(QString::fromUtf8(argument));

    for (const QString& argument : arguments) {
        if (const std::optional<QString> host = normalizedMakerHost(argument))
            FUZZ_CHECK(isUsableMakerHost(*host));
    }

    QCommandLineParser parser;
    const CommandLine result = parseCommandLine(arguments, parser);
    if (!result.error.isEmpty()) {
        FUZZ_CHECK(!result.exitNow);
        return 0;
    }
    if (result.exitNow)
        return 0;
    FUZZ_CHECK(isUsableMakerHost(result.settings.makerHost));
    FUZZ_CHECK(!result.settings.dataDir.isEmpty());
    FUZZ_CHECK(parser.positionalArguments().isEmpty());
    return 0;
}
