// The store of the sites' own passwords at N sites (2,000 by default), with
// the real encryption (a key file in a temporary folder):
//  - reading it, as each start does (every entry opened once to tell the
//    ones this computer cannot read);
//  - a sign-up page of a new site: a password made, encrypted and the
//    store written whole to disk before the page may be filled;
//  - the sign-up's answer (the entry marked, the store written again);
//  - a login page's password (the site's latest confirmed entry opened).
// Prints figures, asserts nothing.
//
//   bench_site_passwords [--sites 2000] [--runs 7]

#include "BenchStats.h"

#include "models/SitePasswords.h"
#include "platform/SodiumSecretStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace quillcast;
using namespace quillcast::bench;

namespace {

QString signupUrl(int site)
{
    return QStringLiteral("http://site-%1.example/signup.php").arg(site, 5, 10, QLatin1Char('0'));
}

QString siteOf(int site)
{
    return QStringLiteral("site-%1.example").arg(site, 5, 10, QLatin1Char('0'));
}

template <typename Work> double timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sitesOption(QStringLiteral("sites"),
                                         QStringLiteral("Sites with a password of their own."),
                                         QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."),
                                        QStringLiteral("n"), QStringLiteral("7"));
    parser.addOptions({sitesOption, runsOption});
    parser.process(app);
    const int sites = std::max(1, parser.value(sitesOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir data;
    QTemporaryDir keys;
    SodiumSecretStore secrets(keys.path(), SodiumSecretStore::KeyStorage::FileOnly);
    {
        // Built once: every site signed up and confirmed.
        SitePasswords store(data.path(), secrets, false);
        store.load();
        for (int site = 1; site <= sites; ++site) {
            store.passwordForSignup(signupUrl(site), QStringLiteral("author@example.org"));
            store.signupSent(siteOf(site));
            store.signupAnswered(siteOf(site), true);
        }
    }

    std::vector<double> load, signup, answer, login;
    for (int run = 0; run < runs; ++run) {
        SitePasswords store(data.path(), secrets, false);
        load.push_back(timed([&] { store.load(); }));
        const int site = sites + 1 + run;
        signup.push_back(timed([&] {
            store.passwordForSignup(signupUrl(site), QStringLiteral("author@example.org"));
        }));
        answer.push_back(timed([&] {
            store.signupSent(siteOf(site));
            store.signupAnswered(siteOf(site), true);
        }));
        login.push_back(timed([&] { store.loginPassword(siteOf(1 + run)); }));
    }
    std::printf("%d sites, %d runs\n", sites, runs);
    printHeader();
    printRow("read the store (start-up)", summarize(load));
    printRow("sign-up page: made, encrypted, on disk", summarize(signup));
    printRow("sign-up answered: sent and confirmed", summarize(answer));
    printRow("login page: the site's password", summarize(login));
    return 0;
}
