#pragma once

#include "platform/SecretStore.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quillcast {

// Protects secrets with XSalsa20-Poly1305 (libsodium's secretbox) under a
// random per-user key, with a fresh random nonce for every protection. The
// protected line is the prefix followed by base64 of nonce and ciphertext.
//
// The key is kept in the desktop's Secret Service when one answers within a
// few seconds, otherwise in a key file readable by the user only. Keys are
// looked up once, on first use. Unprotecting tries every key found, so a
// line stays readable when an earlier run had to fall back to the file.
class SodiumSecretStore : public SecretStore
{
public:
    enum class KeyStorage
    {
        SecretServiceThenFile, // the Secret Service, else the key file
        FileOnly,              // never asks the Secret Service
    };

    // keyDirectory: the folder of the key file; empty means the per-user
    // configuration folder of the application.
    explicit SodiumSecretStore(QString keyDirectory = {},
                               KeyStorage storage = KeyStorage::SecretServiceThenFile);
    ~SodiumSecretStore() override;
    SodiumSecretStore(const SodiumSecretStore&) = delete;
    SodiumSecretStore& operator=(const SodiumSecretStore&) = delete;

    std::optional<QString> protect(const QString& plain) override;
    std::optional<QString> unprotect(const QString& line) override;

    QString keyFilePath() const;
    static QString keyFileName() { return QStringLiteral("password.key"); }

private:
    using Key = std::array<std::uint8_t, 32>;

    void loadKeys();
    const Key* primaryKey();
    std::optional<Key> readKeyFile(bool* damaged);
    bool writeKeyFile(const Key& key, bool replace, Key* installed);
    // Writes the key file and reads it back; on success the file's key
    // becomes the file key.
    bool installCheckedKeyFile(const Key& key, bool replace);
    void forget();

    QString m_keyDirectory;
    KeyStorage m_storage;
    bool m_ready = false;
    bool m_loaded = false;
    bool m_serviceAnswered = false;
    bool m_fileDamaged = false;
    std::optional<Key> m_serviceKey;
    std::optional<Key> m_fileKey;
    std::vector<Key> m_retiredKeys; // earlier keys of this run, for reading only
};

} // namespace quillcast
