#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillcast {

// The operating system's registry, reduced to what reading one value needs:
// open a key below a root, query one of its values into a buffer of a given
// size, close the key. Names of keys and values are matched ignoring case.
class Registry
{
public:
    // Root keys, by their 32-bit handle values.
    enum class Root : quint32
    {
        LocalMachine = 0x80000002u, // HKEY_LOCAL_MACHINE
    };

    // Value types the program interprets; any other number is passed through.
    static constexpr quint32 TypeString = 1; // REG_SZ
    static constexpr quint32 TypeDWord = 4;  // REG_DWORD, least significant byte first

    // An open key; valid until closeKey.
    using Key = quint64;

    enum class Status
    {
        Ok,
        NotFound, // the key has no value of that name, or it cannot be read
        MoreData, // the value needs more bytes than the buffer holds
    };

    struct Value
    {
        Status status = Status::NotFound;
        quint32 type = 0;
        QByteArray data; // the bytes written into the buffer, at most its size
    };

    virtual ~Registry() = default;

    // Opens the key keyName (path separated by backslashes) below root;
    // nothing when it does not exist or may not be read.
    virtual std::optional<Key> openKey(Root root, const QString& keyName) = 0;
    // Queries the value valueName of an open key into a buffer of bufferSize
    // bytes.
    virtual Value queryValue(Key key, const QString& valueName, int bufferSize) = 0;
    virtual void closeKey(Key key) = 0;
};

} // namespace quillcast
