// The registration file, line 2 included in its protected form: whatever
// the file holds, reading applies at most thirteen lines, and what was read
// writes back (the password protected again) and reads back the same.
//
// The password key is a fixed key made for this target alone, kept in a
// scratch folder; no key of the program is ever read.

#include "FuzzKeyStore.h"
#include "FuzzSupport.h"
#include "models/Countries.h"
#include "models/RegistrationFile.h"
#include "platform/SecretStore.h"

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// A file of thirteen usable lines whose line 2 is `passwordLine`.
QByteArray fileWithPasswordLine(const QByteArray& passwordLine)
{
    return "author@example.org\r\n" + passwordLine +
           "\r\nPen\r\nJo\r\nQuill\r\nA1\r\nA2\r\nCity\r\nState\r\n 3 \r\nPhone\r\nFax\r\n 1 \r\n";
}

} // namespace

// The first byte chooses what the rest is: 0, the whole file; 1, a password
// that is protected under the test key and put on line 2 of a good file;
// 2, the protected form's base64 payload on line 2 of a good file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SodiumSecretStore& secrets = testKeyStore();
    const int mode = data[0] % 3;
    const QByteArray rest = bytesOf(data + 1, size - 1);
    const QString path = scratchDir().filePath(RegistrationFile::fileName());

    QString sealedPassword;
    QByteArray file = rest;
    if (mode == 1) {
        sealedPassword = utf8Text(rest);
        const std::optional<QString> line = secrets.protect(sealedPassword);
        FUZZ_CHECK(line.has_value());
        FUZZ_CHECK(SecretStore::isProtected(*line) != sealedPassword.isEmpty());
        file = fileWithPasswordLine(line->toLatin1());
    } else if (mode == 2) {
        file = fileWithPasswordLine(SecretStore::prefix().toLatin1() + rest.toBase64());
    }
    FUZZ_CHECK(writeFile(path, file));

    RegistrationDetails details;
    const int applied = RegistrationFile::read(path, secrets, details);
    FUZZ_CHECK(applied >= 0 && applied <= RegistrationFile::kLineCount);
    FUZZ_CHECK(details.countryRow >= -1 && details.countryRow < kCountryCount);
    FUZZ_CHECK(details.consent >= 0 && details.consent <= 2);
    if (mode != 0)
        FUZZ_CHECK(applied == RegistrationFile::kLineCount);
    if (mode == 1)
        FUZZ_CHECK(details.password == sealedPassword);

    // Written and read back: the same details, every value on its own line,
    // the password protected; a saved line that could not be unprotected
    // is kept as it was while the password is empty.
    QString error;
    FUZZ_CHECK(RegistrationFile::write(path, details, secrets, &error));
    const QByteArray written = readFile(path);
    const QList<QByteArray> lines = written.split('\n');
    FUZZ_CHECK(lines.size() == RegistrationFile::kLineCount + 1 && lines.last().isEmpty());
    for (qsizetype i = 0; i < RegistrationFile::kLineCount; ++i)
        FUZZ_CHECK(lines.at(i).endsWith('\r') && lines.at(i).count('\r') == 1);
    const QString line2 = QString::fromUtf8(lines.at(1).chopped(1));
    const bool keptLocked = details.password.isEmpty() && !details.lockedPassword.isEmpty();
    FUZZ_CHECK(SecretStore::isProtected(line2) == (!details.password.isEmpty() || keptLocked));
    if (keptLocked)
        FUZZ_CHECK(line2 == details.lockedPassword);

    RegistrationDetails reread;
    reread.email = QStringLiteral("not read");
    FUZZ_CHECK(RegistrationFile::read(path, secrets, reread) == RegistrationFile::kLineCount);
    FUZZ_CHECK(reread == details);
    return 0;
}
