#pragma once

#include "platform/SecretStore.h"

#include <QByteArray>

namespace quillcast::test {

// A reversible stand-in for the real secret store: the protected line is the
// prefix followed by base64 of a marker and the UTF-8 text with every byte
// inverted, so the plain text never shows in it. Set `available` to false to
// make every protection and unprotection fail.
class FakeSecretStore : public SecretStore
{
public:
    bool available = true;
    int protectCalls = 0;
    int unprotectCalls = 0;

    std::optional<QString> protect(const QString& plain) override
    {
        ++protectCalls;
        if (!available)
            return std::nullopt;
        if (plain.isEmpty())
            return QString();
        return prefix() + QString::fromLatin1((kMarker + invert(plain.toUtf8())).toBase64());
    }

    std::optional<QString> unprotect(const QString& line) override
    {
        ++unprotectCalls;
        if (!available || !isProtected(line))
            return std::nullopt;
        const auto decoded = QByteArray::fromBase64Encoding(
            line.mid(prefix().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || !decoded.decoded.startsWith(kMarker))
            return std::nullopt;
        return QString::fromUtf8(invert(decoded.decoded.mid(kMarker.size())));
    }

private:
    static inline const QByteArray kMarker = QByteArrayLiteral("fake:");

    static QByteArray invert(QByteArray bytes)
    {
        for (char& b : bytes)
            b = static_cast<char>(~b);
        return bytes;
    }
};

} // namespace quillcast::test
