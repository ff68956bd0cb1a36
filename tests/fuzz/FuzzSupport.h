#pragma once

// Shared by the fuzz targets: a property check that stops the run with the
// failing input kept, and a scratch folder for targets that go through real
// files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace quillcast::fuzz {

// A property that does not hold is reported like a crash, so libFuzzer saves
// the input that broke it.
[[noreturn]] inline void propertyFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "PROPERTY FAILED: %s (%s:%d)\n", expression, file, line);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::quillcast::fuzz::propertyFailed(#condition, __FILE__, __LINE__);                     \
    } while (false)

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// UTF-8 bytes as text, a leading U+FEFF included (QString::fromUtf8 drops
// it); invalid sequences become U+FFFD.
inline QString utf8Text(const QByteArray& bytes)
{
    return QString::fromUtf8("a" + bytes).mid(1);
}

inline bool isValidUtf8(const QByteArray& bytes)
{
    return utf8Text(bytes).toUtf8() == bytes;
}

// A folder that lives as long as the fuzzing process: in memory when
// /dev/shm is there, so file round trips stay fast.
inline QString scratchBase()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

inline const QTemporaryDir& scratchDir()
{
    static const QTemporaryDir dir(scratchBase() + QStringLiteral("/quillcast-fuzz-XXXXXX"));
    return dir;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quillcast::fuzz
