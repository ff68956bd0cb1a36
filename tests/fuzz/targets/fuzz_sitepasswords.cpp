// The store of the sites' own passwords, whatever its file holds: reading
// keeps every line, as an entry or set aside; what was read is written
// back and reads back the same; a new password made then leaves every
// entry there and reads back itself.
//
// The password key is a fixed key made for this target alone, kept in a
// scratch folder; no key of the program is ever read.

#include "FuzzKeyStore.h"
#include "FuzzSupport.h"
#include "models/SitePasswords.h"
#include "platform/SecretStore.h"
#include "platform/TextFile.h"

#include <QSet>

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// The lines of a file as the store reads them, blank ones left out.
QStringList linesOf(const QString& path)
{
    QStringList lines;
    for (const QString& line : TextFile::readLines(path).value_or(QStringList())) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SodiumSecretStore& secrets = testKeyStore();
    const QDir folder(scratchDir().filePath(QStringLiteral("data")));
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    const QString path = folder.filePath(SitePasswords::fileName());
    FUZZ_CHECK(writeFile(path, bytesOf(data, size)));
    const QStringList before = linesOf(path);

    SitePasswords store(folder.path(), secrets, false);
    store.load();
    // Every line is an entry or set aside; none is lost.
    const QStringList aside =
        store.setAsideCount() > 0 ? linesOf(store.setAsideFile()) : QStringList();
    FUZZ_CHECK(store.setAsideCount() == aside.size());
    FUZZ_CHECK(store.entries().size() + aside.size() == before.size());
    QSet<QString> ids;
    for (const SitePassword& entry : store.entries()) {
        FUZZ_CHECK(!entry.id.isEmpty() && !entry.site.isEmpty() && entry.made.isValid());
        FUZZ_CHECK(SecretStore::isProtected(entry.sealed));
        FUZZ_CHECK(!ids.contains(entry.id));
        ids.insert(entry.id);
    }

    // Read again: the same entries, nothing more set aside.
    SitePasswords again(folder.path(), secrets, false);
    again.load();
    FUZZ_CHECK(again.setAsideCount() == 0);
    FUZZ_CHECK(again.entries() == store.entries());

    // A new password keeps every entry and reads back as made.
    const std::optional<QString> made = again.passwordForSignup(
        QStringLiteral("http://fuzz.test/signup.php"), QStringLiteral("author@example.org"));
    FUZZ_CHECK(made.has_value() && made->size() >= 16);
    SitePasswords after(folder.path(), secrets, false);
    after.load();
    FUZZ_CHECK(after.setAsideCount() == 0);
    for (const SitePassword& entry : store.entries())
        FUZZ_CHECK(after.entry(entry.id) && *after.entry(entry.id) == entry);
    const QString id = again.filledEntry(QStringLiteral("fuzz.test"));
    FUZZ_CHECK(after.password(id) == made);
    return 0;
}
