#pragma once

#include <QString>
#include <optional>

namespace quillcast {

// Keeps a secret (the author's password) readable only by the same user
// account. A protected secret is one line of printable text: a fixed prefix
// followed by base64. The empty text is never protected: it stays empty.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The text every protected line starts with.
    static QString prefix() { return QStringLiteral("qcp1:"); }
    // Whether the line is in protected form (whether or not it can be
    // unprotected here).
    static bool isProtected(const QString& line) { return line.startsWith(prefix()); }

    // The protected line for the text, or nothing when it cannot be
    // protected (no key can be had). The empty text gives the empty line.
    virtual std::optional<QString> protect(const QString& plain) = 0;
    // The text a protected line holds, or nothing when the line is not in
    // protected form, is damaged, or was protected under another key.
    virtual std::optional<QString> unprotect(const QString& line) = 0;
};

} // namespace quillcast
