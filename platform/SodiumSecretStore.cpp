#include "platform/SodiumSecretStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <sodium.h>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef QUILLCAST_HAVE_LIBSECRET
// GLib's D-Bus headers use "signals" as a member name; Qt defines it as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#endif

namespace quillcast {

namespace {

static_assert(std::tuple_size_v<std::array<std::uint8_t, 32>> == crypto_secretbox_KEYBYTES);

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A byte buffer that is wiped when it goes out of scope.
class WipedBytes
{
public:
    explicit WipedBytes(QByteArray bytes) : m_bytes(std::move(bytes)) { m_bytes.detach(); }
    ~WipedBytes()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;

    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Base64 text of a key, as kept in the Secret Service and in the key file.
template <typename Key> QByteArray encodeKey(const Key& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()))
        .toBase64();
}

template <typename Key> std::optional<Key> decodeKey(const QByteArray& text)
{
    auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    WipedBytes raw(std::move(decoded.decoded));
    if (!decoded || raw.bytes().size() != static_cast<qsizetype>(Key().size()))
        return std::nullopt;
    Key key;
    std::copy(raw.bytes().cbegin(), raw.bytes().cend(), key.begin());
    return key;
}

#ifdef QUILLCAST_HAVE_LIBSECRET

// How long one request to the Secret Service may take before the key file
// is used instead: long enough for a busy service, short enough not to hold
// the window up noticeably.
constexpr guint kServiceTimeoutMs = 5000;
constexpr char kPurposeAttribute[] = "purpose";
constexpr char kPurposeValue[] = "password-protection";

const SecretSchema* keySchema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.quillcast.Key";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = kPurposeAttribute;
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Without a session bus address GLib would try to launch a bus of its own;
// the Secret Service is only asked when a session bus is configured.
bool sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

// libsecret and the GIO and GObject libraries under it are loaded the first
// time the key is needed, not with the program: most runs never ask the
// Secret Service. Only GLib, which Qt loads anyway, is linked.
struct SecretLibrary
{
    decltype(&secret_password_lookup) passwordLookup = nullptr;
    decltype(&secret_password_lookup_finish) passwordLookupFinish = nullptr;
    decltype(&secret_password_store) passwordStore = nullptr;
    decltype(&secret_password_store_finish) passwordStoreFinish = nullptr;
    decltype(&secret_password_free) passwordFree = nullptr;
    decltype(&g_cancellable_new) cancellableNew = nullptr;
    decltype(&g_cancellable_cancel) cancellableCancel = nullptr;
    decltype(&g_object_ref) objectRef = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
};

template <typename Function> bool resolve(void* handle, const char* name, Function* out)
{
    *out = reinterpret_cast<Function>(dlsym(handle, name));
    return *out != nullptr;
}

// The library, or null when it is not installed or lacks a function.
const SecretLibrary* secretLibrary()
{
    static const std::optional<SecretLibrary> library = []() -> std::optional<SecretLibrary> {
        void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return std::nullopt;
        SecretLibrary l;
        const bool complete =
            resolve(handle, "secret_password_lookup", &l.passwordLookup) &&
            resolve(handle, "secret_password_lookup_finish", &l.passwordLookupFinish) &&
            resolve(handle, "secret_password_store", &l.passwordStore) &&
            resolve(handle, "secret_password_store_finish", &l.passwordStoreFinish) &&
            resolve(handle, "secret_password_free", &l.passwordFree) &&
            resolve(handle, "g_cancellable_new", &l.cancellableNew) &&
            resolve(handle, "g_cancellable_cancel", &l.cancellableCancel) &&
            resolve(handle, "g_object_ref", &l.objectRef) &&
            resolve(handle, "g_object_unref", &l.objectUnref);
        // The handle stays open: GLib types, once registered, cannot go.
        if (!complete)
            return std::nullopt;
        return l;
    }();
    return library ? &*library : nullptr;
}

// One asynchronous libsecret request run to its end on a private main
// context, cancelled when it takes longer than the timeout.
class ServiceRequest
{
public:
    explicit ServiceRequest(const SecretLibrary& library)
        : m_library(library), m_context(g_main_context_new()),
          m_cancellable(library.cancellableNew())
    {
        g_main_context_push_thread_default(m_context);
        m_timer = g_timeout_source_new(kServiceTimeoutMs);
        g_source_set_callback(m_timer, &ServiceRequest::onTimeout, this, nullptr);
        g_source_attach(m_timer, m_context);
    }
    ~ServiceRequest()
    {
        if (m_result)
            m_library.objectUnref(m_result);
        g_source_destroy(m_timer);
        g_source_unref(m_timer);
        m_library.objectUnref(m_cancellable);
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    ServiceRequest(const ServiceRequest&) = delete;
    ServiceRequest& operator=(const ServiceRequest&) = delete;

    GCancellable* cancellable() const { return m_cancellable; }
    static void onReady(GObject*, GAsyncResult* result, gpointer self)
    {
        auto* request = static_cast<ServiceRequest*>(self);
        request->m_result = static_cast<GAsyncResult*>(request->m_library.objectRef(result));
    }
    // Runs the private context until the request has finished or was cancelled.
    GAsyncResult* wait()
    {
        while (!m_result)
            g_main_context_iteration(m_context, TRUE);
        return m_result;
    }

private:
    static gboolean onTimeout(gpointer self)
    {
        auto* request = static_cast<ServiceRequest*>(self);
        request->m_library.cancellableCancel(request->m_cancellable);
        return G_SOURCE_REMOVE;
    }

    const SecretLibrary& m_library;
    GMainContext* m_context;
    GCancellable* m_cancellable;
    GSource* m_timer = nullptr;
    GAsyncResult* m_result = nullptr;
};

enum class ServiceAnswer
{
    None,
    NotFound,
    Found
};

template <typename Key> ServiceAnswer lookupServiceKey(Key* key)
{
    if (!sessionBusConfigured())
        return ServiceAnswer::None;
    const SecretLibrary* library = secretLibrary();
    if (!library)
        return ServiceAnswer::None;
    ServiceRequest request(*library);
    library->passwordLookup(keySchema(), request.cancellable(), &ServiceRequest::onReady, &request,
                            kPurposeAttribute, kPurposeValue, nullptr);
    GError* error = nullptr;
    gchar* text = library->passwordLookupFinish(request.wait(), &error);
    if (error) {
        g_error_free(error);
        return ServiceAnswer::None;
    }
    if (!text)
        return ServiceAnswer::NotFound;
    const auto decoded = decodeKey<Key>(QByteArray(text));
    library->passwordFree(text);
    if (!decoded)
        return ServiceAnswer::NotFound; // unusable entry: replaced by the next key stored
    *key = *decoded;
    return ServiceAnswer::Found;
}

template <typename Key> bool storeServiceKey(const Key& key)
{
    const SecretLibrary* library = secretLibrary();
    if (!library)
        return false;
    ServiceRequest request(*library);
    WipedBytes text(encodeKey(key));
    library->passwordStore(keySchema(), SECRET_COLLECTION_DEFAULT, "Quillcast password key",
                           text.bytes().constData(), request.cancellable(),
                           &ServiceRequest::onReady, &request, kPurposeAttribute, kPurposeValue,
                           nullptr);
    GError* error = nullptr;
    const gboolean stored = library->passwordStoreFinish(request.wait(), &error);
    if (error)
        g_error_free(error);
    return stored && !error;
}

#endif // QUILLCAST_HAVE_LIBSECRET

// The text of UTF-8 bytes, all of it: QString::fromUtf8() would drop a
// leading U+FEFF, which belongs to a password like any other character.
QString utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

SodiumSecretStore::SodiumSecretStore(QString keyDirectory, KeyStorage storage)
    : m_keyDirectory(std::move(keyDirectory)), m_storage(storage), m_ready(sodiumReady())
{
    if (m_keyDirectory.isEmpty())
        m_keyDirectory = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

SodiumSecretStore::~SodiumSecretStore()
{
    forget();
}

void SodiumSecretStore::forget()
{
    if (m_serviceKey)
        sodium_memzero(m_serviceKey->data(), m_serviceKey->size());
    if (m_fileKey)
        sodium_memzero(m_fileKey->data(), m_fileKey->size());
    for (Key& key : m_retiredKeys)
        sodium_memzero(key.data(), key.size());
    m_retiredKeys.clear();
    m_serviceKey.reset();
    m_fileKey.reset();
}

QString SodiumSecretStore::keyFilePath() const
{
    return QDir(m_keyDirectory).filePath(keyFileName());
}

void SodiumSecretStore::loadKeys()
{
    if (m_loaded)
        return;
    m_loaded = true;
#ifdef QUILLCAST_HAVE_LIBSECRET
    if (m_storage == KeyStorage::SecretServiceThenFile) {
        Key key{};
        const ServiceAnswer answer = lookupServiceKey(&key);
        m_serviceAnswered = answer != ServiceAnswer::None;
        if (answer == ServiceAnswer::Found)
            m_serviceKey = key;
        sodium_memzero(key.data(), key.size());
    }
#endif
    m_fileKey = readKeyFile(&m_fileDamaged);
}

const SodiumSecretStore::Key* SodiumSecretStore::primaryKey()
{
    loadKeys();
    if (m_serviceKey)
        return &*m_serviceKey;

    // The key file may have been deleted, damaged or replaced since it was
    // read: nothing is protected under a key that a later run cannot read
    // back from the file.
    if (m_fileKey) {
        bool damaged = false;
        const std::optional<Key> onDisk = readKeyFile(&damaged);
        if (onDisk && *onDisk == *m_fileKey)
            return &*m_fileKey;
        if (onDisk) {
            // Replaced: lines protected under the key in memory stay readable
            // for this run; new ones use the file's key.
            m_retiredKeys.push_back(*m_fileKey);
            m_fileKey = onDisk;
            return &*m_fileKey;
        }
        // Gone or damaged: the key in memory is written back, so that what
        // was protected under it stays readable after a restart.
        const Key current = *m_fileKey;
        m_fileKey.reset();
        if (installCheckedKeyFile(current, damaged))
            return &*m_fileKey;
        m_retiredKeys.push_back(current);
        return nullptr;
    }

    Key fresh;
    randombytes_buf(fresh.data(), fresh.size());
#ifdef QUILLCAST_HAVE_LIBSECRET
    if (m_serviceAnswered && storeServiceKey(fresh)) {
        // Checked by reading it back, as the next run will.
        Key stored{};
        if (lookupServiceKey(&stored) == ServiceAnswer::Found && stored == fresh) {
            m_serviceKey = fresh;
            sodium_memzero(fresh.data(), fresh.size());
            sodium_memzero(stored.data(), stored.size());
            return &*m_serviceKey;
        }
        sodium_memzero(stored.data(), stored.size());
    }
#endif
    installCheckedKeyFile(fresh, m_fileDamaged);
    sodium_memzero(fresh.data(), fresh.size());
    return m_fileKey ? &*m_fileKey : nullptr;
}

bool SodiumSecretStore::installCheckedKeyFile(const Key& key, bool replace)
{
    Key installed{};
    bool ok = writeKeyFile(key, replace, &installed);
    if (ok) {
        // Read back as the next run will read it.
        bool damaged = false;
        const std::optional<Key> check = readKeyFile(&damaged);
        ok = check && *check == installed;
    }
    if (ok) {
        m_fileKey = installed;
        m_fileDamaged = false;
    }
    sodium_memzero(installed.data(), installed.size());
    return ok;
}

std::optional<SodiumSecretStore::Key> SodiumSecretStore::readKeyFile(bool* damaged)
{
    *damaged = false;
    const QByteArray path = QFile::encodeName(keyFilePath());
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    std::optional<Key> key;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < 1024) {
        if ((info.st_mode & 0077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        char buffer[1024];
        ssize_t n;
        do {
            n = ::read(fd, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        if (n >= 0) {
            WipedBytes text(QByteArray(buffer, n));
            key = decodeKey<Key>(text.bytes());
            *damaged = !key;
        }
        sodium_memzero(buffer, sizeof buffer);
    }
    ::close(fd);
    return key;
}

// Writes the key into a fresh file that is created readable by the user only
// (mkstemp creates it with mode 0600) and then moves it into place. Unless
// the current key file is to be replaced, the file is linked in only when no
// key file exists; when another run created one meanwhile, that key is used.
bool SodiumSecretStore::writeKeyFile(const Key& key, bool replace, Key* installed)
{
    if (!QDir().mkpath(m_keyDirectory))
        return false;
    const QByteArray finalPath = QFile::encodeName(keyFilePath());
    QByteArray tempPath = finalPath + ".XXXXXX";
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0)
        return false;
    WipedBytes text(encodeKey(key) + '\n');
    bool ok =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, text.bytes()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tempPath.constData());
        return false;
    }

    if (replace) {
        ok = ::rename(tempPath.constData(), finalPath.constData()) == 0;
    } else if (::link(tempPath.constData(), finalPath.constData()) == 0) {
        ok = true;
    } else if (errno == EEXIST) {
        ::unlink(tempPath.constData());
        bool damaged = false;
        const auto existing = readKeyFile(&damaged);
        if (!existing)
            return false;
        *installed = *existing;
        return true;
    } else {
        // File systems without hard links.
        ok = ::rename(tempPath.constData(), finalPath.constData()) == 0;
    }
    ::unlink(tempPath.constData());
    if (ok)
        *installed = key;
    return ok;
}

std::optional<QString> SodiumSecretStore::protect(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    if (!m_ready)
        return std::nullopt;
    const Key* key = primaryKey();
    if (!key)
        return std::nullopt;

    WipedBytes message(plain.toUtf8());
    const auto length = static_cast<qsizetype>(message.bytes().size());
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + length,
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(message.bytes().constData()),
                              static_cast<unsigned long long>(length), nonce, key->data()) != 0)
        return std::nullopt;
    return prefix() + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> SodiumSecretStore::unprotect(const QString& line)
{
    if (!isProtected(line) || !m_ready)
        return std::nullopt;
    const QString body = line.mid(prefix().size());
    for (const QChar c : body) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& sealed = decoded.decoded;
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || sealed.size() <= overhead)
        return std::nullopt;

    loadKeys();
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    const auto boxLength =
        static_cast<unsigned long long>(sealed.size()) - crypto_secretbox_NONCEBYTES;
    WipedBytes message(QByteArray(sealed.size() - overhead, Qt::Uninitialized));
    std::vector<const Key*> keys;
    if (m_serviceKey)
        keys.push_back(&*m_serviceKey);
    if (m_fileKey)
        keys.push_back(&*m_fileKey);
    for (const Key& key : m_retiredKeys)
        keys.push_back(&key);
    for (const Key* key : keys) {
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.bytes().data()),
                                       box, boxLength, nonce, key->data()) == 0)
            return utf8Text(message.bytes());
    }
    return std::nullopt;
}

} // namespace quillcast
