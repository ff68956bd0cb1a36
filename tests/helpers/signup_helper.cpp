// Makes a site's password for its sign-up page and marks the sign-up sent,
// as the program does, then waits to be killed before any answer comes:
// for the test of a kill between a sign-up and its answer.
//
// usage: quillcast-signup-helper FOLDER KEY-FOLDER SIGNUP-URL
// Prints "sent " and the password once the store holds it.

#include "models/SitePasswords.h"
#include "platform/SodiumSecretStore.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillcast-signup-helper FOLDER KEY-FOLDER SIGNUP-URL\n");
        return 2;
    }
    using namespace quillcast;
    SodiumSecretStore secrets(QString::fromLocal8Bit(argv[2]),
                              SodiumSecretStore::KeyStorage::FileOnly);
    SitePasswords store(QString::fromLocal8Bit(argv[1]), secrets, false);
    store.load();
    const QString url = QString::fromLocal8Bit(argv[3]);
    QString problem;
    const std::optional<QString> password =
        store.passwordForSignup(url, QStringLiteral("author@example.org"), &problem);
    if (!password) {
        std::fprintf(stderr, "no password: %s\n", qPrintable(problem));
        return 1;
    }
    store.signupSent(siteKey(QUrl(url)));
    std::printf("sent %s\n", qPrintable(*password));
    std::fflush(stdout);
    // Killed here, before the site's answer.
    int c;
    while ((c = std::getchar()) != EOF) {
    }
    return 0;
}
