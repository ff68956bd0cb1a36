#pragma once

// The secret store of the fuzz targets that protect passwords: a fixed key
// made for them alone, in a key file of the scratch folder, so that no key
// of the program is ever read.

#include "FuzzSupport.h"
#include "platform/SodiumSecretStore.h"

#include <cstdlib>

namespace quillcast::fuzz {

inline SodiumSecretStore& testKeyStore()
{
    static SodiumSecretStore* store = [] {
        const QString keyDir = scratchDir().filePath(QStringLiteral("key"));
        QDir().mkpath(keyDir);
        QByteArray key(32, Qt::Uninitialized);
        for (int i = 0; i < key.size(); ++i)
            key[i] = static_cast<char>(0xA5 ^ (i * 7));
        const QString keyPath = keyDir + QLatin1Char('/') + SodiumSecretStore::keyFileName();
        if (!writeFile(keyPath, key.toBase64() + '\n') ||
            !QFile::setPermissions(keyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            std::abort();
        return new SodiumSecretStore(keyDir, SodiumSecretStore::KeyStorage::FileOnly);
    }();
    return *store;
}

} // namespace quillcast::fuzz
