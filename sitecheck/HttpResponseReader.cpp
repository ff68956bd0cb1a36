/*
 * Turns the bytes of one HTTP answer into a status, headers and a capped body, however the bytes
 * are cut into pieces. feed() works by state: in Head, bytes gather in m_head until headEnd()
 * finds the blank line, then parseHead() and beginBody() choose how the body is framed; in Body,
 * that framing decides how bytes are consumed, and page bytes pass through keep(). Each step
 * returns how many bytes it used, since one piece may hold the end of a head and the start of a
 * page. closed() has to follow when the connection ends, because a body without a length is
 * complete only then.
 */
#include "sitecheck/HttpResponseReader.h"

#include <algorithm>

namespace quillcast {

namespace {

// A chunk-size line longer than this is no honest one.
constexpr qsizetype kMaxChunkLine = 1024;

// Where the head ends (just past its blank line) in `text`, searching from
// `from`; -1 when it does not end there. A bare LF counts as a line break,
// as HTTP clients commonly allow.
qsizetype headEnd(QByteArrayView text, qsizetype from)
{
    // The caller starts two bytes before the new ones, which is negative for a head just begun.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '\n')
            return i + 2;
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n')
            return i + 3;
    }
    return -1;
}

bool parseDecimal(QByteArrayView text, qint64& value)
{
    // Eighteen digits stay below the limit of qint64, so the sum cannot overflow; the same holds
    // for the fifteen hex digits below.
    if (text.isEmpty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool parseHex(QByteArrayView text, qint64& value)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    value = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // "1aF" goes 1, then 1 * 16 + 10 = 26, then 26 * 16 + 15 = 431.
        value = value * 16 + digit;
    }
    return true;
}

} // namespace

HttpResponseReader::HttpResponseReader(qint64 bodyCap, qint64 headerCap)
    : m_bodyCap(std::max<qint64>(0, bodyCap)), m_headerCap(std::max<qint64>(1, headerCap))
{
}

qsizetype HttpResponseReader::feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    // A step that uses no bytes also ends the reader, by reaching a cap, so this loop cannot spin.
    while (!isFinished() && used < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(used);
        used += m_state == State::Head ? feedHead(rest) : feedBody(rest);
    }
    return used;
}

qsizetype HttpResponseReader::feedHead(QByteArrayView bytes)
{
    // Blank lines before a status line are left over from elsewhere.
    qsizetype skipped = 0;
    if (m_head.isEmpty()) {
        // Skipped line breaks count towards the header cap, so an endless run of them still fails.
        while (skipped < bytes.size() && m_headBytes + skipped < m_headerCap &&
               (bytes[skipped] == '\r' || bytes[skipped] == '\n'))
            ++skipped;
        bytes = bytes.sliced(skipped);
        m_headBytes += skipped;
    }
    const qint64 room = std::max<qint64>(0, m_headerCap - m_headBytes);
    const QByteArrayView taken = bytes.first(std::min<qint64>(bytes.size(), room));
    const qsizetype before = m_head.size();
    m_head += taken;
    // The longest ending, LF CR LF, may have two bytes in the earlier piece, so the search steps
    // back by two. With 10 bytes held, an LF at index 8 is still found when the last LF arrives at
    // index 10.
    const qsizetype end = headEnd(m_head, before - 2);
    if (end < 0) {
        m_headBytes += taken.size();
        if (m_headBytes >= m_headerCap)
            fail(Problem::HeadersTooLong);
        return skipped + taken.size();
    }
    // Only bytes of this piece count as used: with 100 held and the head ending at 120, that is
    // 20, and feed() passes the rest on as page bytes.
    const qsizetype used = end - before;
    m_headBytes += used;
    m_head.truncate(end);
    if (parseHead(m_head)) {
        // After an interim answer the status is 0 and the state stays Head, so the next head is
        // read afresh; m_headBytes is not reset, which keeps a stream of interim answers under one
        // cap.
        m_head.clear();
        if (m_status != 0)
            beginBody();
    }
    return skipped + used;
}

bool HttpResponseReader::parseHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < head.size()) {
        qsizetype stop = head.indexOf('\n', start);
        if (stop < 0)
            stop = head.size();
        QByteArrayView line = head.sliced(start, stop - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
        start = stop + 1;
    }
    // "HTTP/1.1 200 OK": a version, a space and three digits.
    const QByteArrayView statusLine = lines.value(0);
    qint64 status = 0;
    // The space must be at index 8 and the digits at 9 to 11, so "HTTP/1.1 200" passes without a
    // reason text, while "HTTP/2 200" and "HTTP/1.1 2000" are malformed.
    if (!statusLine.startsWith("HTTP/") || statusLine.size() < 12 || statusLine.indexOf(' ') != 8 ||
        !parseDecimal(statusLine.sliced(9, 3), status) || status < 100 ||
        (statusLine.size() > 12 && statusLine[12] != ' ')) {
        fail(Problem::Malformed);
        return false;
    }
    // Headers of an interim answer must not mix with those of the final one.
    m_headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line[0] == ' ' || line[0] == '\t')
            continue; // folded or nameless lines say nothing the checker needs
        // The pairs hold copies because the head they are cut from is cleared once it is parsed.
        m_headers.append({line.first(colon).trimmed().toByteArray(),
                          line.sliced(colon + 1).trimmed().toByteArray()});
    }
    // An interim answer ("100 Continue") is followed by the real one.
    m_status = (status < 200 && status != 101) ? 0 : int(status);
    return true;
}

QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpResponseReader::beginBody()
{
    // Only a successful page is judged by its content.
    if (m_status < 200 || m_status > 299 || m_status == 204 || m_status == 205) {
        m_state = State::Done;
        return;
    }
    m_state = State::Body;
    // Chunked framing is tested first and wins over a Content-Length; "gzip, chunked" counts as
    // well, since only the last coding frames the body.
    if (header("Transfer-Encoding").toLower().trimmed().endsWith("chunked")) {
        m_framing = Framing::Chunked;
        m_chunkPart = ChunkPart::Size;
        return;
    }
    QByteArray length;
    for (const auto& [key, value] : m_headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Repeated lengths pass only when they are alike byte for byte; differing ones leave the
        // end of the page undecided.
        if (!length.isNull() && value != length) {
            fail(Problem::Malformed);
            return;
        }
        length = value;
    }
    if (length.isNull()) {
        m_framing = Framing::UntilClose;
        return;
    }
    if (!parseDecimal(length, m_remaining)) {
        fail(Problem::Malformed);
        return;
    }
    m_framing = Framing::Length;
    // An empty page is complete now; left in Body, it would be failed as ClosedEarly when the
    // connection closes.
    if (m_remaining == 0)
        m_state = State::Done;
}

qsizetype HttpResponseReader::keep(QByteArrayView bytes)
{
    // With a cap of 10 and 8 bytes held, a piece of 5 gives 2 kept and the reader Done. A page
    // exactly as long as the cap counts as capped too.
    const qsizetype kept = std::min<qint64>(bytes.size(), m_bodyCap - m_body.size());
    m_body += bytes.first(kept);
    if (m_body.size() >= m_bodyCap) {
        m_capped = true;
        m_state = State::Done;
    }
    return kept;
}

qsizetype HttpResponseReader::feedBody(QByteArrayView bytes)
{
    switch (m_framing) {
    case Framing::UntilClose:
        return keep(bytes);
    case Framing::Length: {
        // Bytes beyond the announced length are never offered to keep().
        const qsizetype kept = keep(bytes.first(std::min<qint64>(bytes.size(), m_remaining)));
        m_remaining -= kept;
        if (m_remaining == 0)
            m_state = State::Done;
        return kept;
    }
    case Framing::Chunked:
        return feedChunked(bytes);
    }
    return bytes.size();
}

qsizetype HttpResponseReader::feedChunked(QByteArrayView bytes)
{
    qsizetype used = 0;
    // m_chunkPart, m_line and m_remaining outlive the call, so a chunk may be split anywhere.
    // "5\\r\\nhello\\r\\n0\\r\\n" runs through Size, Data, DataEnd and Size again, where the zero
    // ends it; a cap or a failure leaves the loop through m_state.
    while (used < bytes.size() && m_state == State::Body) {
        switch (m_chunkPart) {
        case ChunkPart::Size: {
            const char c = bytes[used++];
            if (c != '\n') {
                m_line += c;
                if (m_line.size() > kMaxChunkLine)
                    fail(Problem::Malformed);
                break;
            }
            QByteArrayView line = m_line;
            if (line.endsWith('\r'))
                line.chop(1);
            // A size line may carry an extension: "1a;x=y" is cut to "1a", a chunk of 26 bytes.
            const qsizetype extension = line.indexOf(';');
            if (extension >= 0)
                line.truncate(extension);
            if (!parseHex(line.trimmed(), m_remaining)) {
                fail(Problem::Malformed);
                break;
            }
            m_line.clear();
            // The last chunk ends the page; its trailers are not wanted.
            if (m_remaining == 0)
                m_state = State::Done;
            else
                m_chunkPart = ChunkPart::Data;
            break;
        }
        case ChunkPart::Data: {
            const qsizetype kept =
                keep(bytes.sliced(used, std::min<qint64>(bytes.size() - used, m_remaining)));
            m_remaining -= kept;
            used += kept;
            if (m_remaining == 0)
                m_chunkPart = ChunkPart::DataEnd;
            break;
        }
        // Here m_line only remembers a CR already seen: LF or CR LF passes, a second CR or any
        // other byte fails.
        case ChunkPart::DataEnd: {
            const char c = bytes[used++];
            if (c == '\n') {
                m_chunkPart = ChunkPart::Size;
                m_line.clear();
            } else if (c == '\r' && m_line.isEmpty()) {
                m_line = "\r";
            } else {
                fail(Problem::Malformed);
            }
            break;
        }
        }
    }
    return used;
}

void HttpResponseReader::closed()
{
    if (isFinished())
        return;
    // A body short of its Content-Length, or chunked without its zero chunk, fails here, as does
    // an unfinished head.
    if (m_state == State::Body && m_framing == Framing::UntilClose)
        m_state = State::Done;
    else
        fail(Problem::ClosedEarly);
}

void HttpResponseReader::fail(Problem problem)
{
    // Status, headers and body read so far stay available after a failure.
    m_state = State::Failed;
    m_problem = problem;
}

} // namespace quillcast
