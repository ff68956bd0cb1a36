#pragma once

// Texts the benchmark programs load into the article.

#include <QByteArray>

namespace quillcast::bench {

// At least `bytes` bytes of short lines of prose, each ended by CR LF, as an
// article body file holds them.
inline QByteArray prose(qint64 bytes)
{
    const QByteArray line = "The quick brown fox jumps over the lazy dog, and then it writes an "
                            "article about it for the directory sites.\r\n";
    QByteArray out;
    out.reserve(bytes + line.size());
    while (out.size() < bytes)
        out += line;
    return out;
}

} // namespace quillcast::bench
