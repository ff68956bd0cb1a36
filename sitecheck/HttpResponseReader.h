#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace quillcast {

// Reads an HTTP/1.x answer as its bytes come, within fixed limits, so that
// no answer, however long or malformed, costs more than those limits:
// - the status line and the headers together (interim 1xx answers
//   included) may take headerCap bytes; beyond that the answer fails;
// - of a 2xx page the first bodyCap bytes are kept and the rest is left
//   unread; any other answer is complete with its headers, since only its
//   status and Location matter.
// A body may come with Content-Length, chunked, or until the connection
// closes.
class HttpResponseReader
{
public:
    static constexpr qint64 kDefaultHeaderCap = 64 * 1024;

    enum class State
    {
        Head,   // waiting for the status line and headers
        Body,   // reading the page
        Done,   // the answer is complete, or read to the cap
        Failed, // see problem()
    };
    enum class Problem
    {
        None,
        HeadersTooLong, // no end of the headers within the cap
        Malformed,      // not an HTTP answer, or a body framing that makes no sense
        ClosedEarly,    // the connection closed before the answer was complete
    };

    explicit HttpResponseReader(qint64 bodyCap, qint64 headerCap = kDefaultHeaderCap);

    // Takes the next bytes of the answer. Returns how many of them it used;
    // once the reader is Done or Failed it uses no more.
    qsizetype feed(QByteArrayView bytes);
    // The connection has closed: ends a body that runs until then, and
    // fails an answer still missing something.
    void closed();

    State state() const { return m_state; }
    bool isFinished() const { return m_state == State::Done || m_state == State::Failed; }
    Problem problem() const { return m_problem; }
    int status() const { return m_status; }       // 0 until the headers are read
    QByteArray header(QByteArrayView name) const; // the first one of that name, any case
    const QByteArray& body() const { return m_body; }
    QByteArray takeBody() { return std::move(m_body); }
    bool bodyCapped() const { return m_capped; }

private:
    enum class Framing
    {
        Length,
        Chunked,
        UntilClose
    };
    enum class ChunkPart
    {
        Size,    // the size line
        Data,    // the data of a chunk
        DataEnd, // the line break after it
    };

    qsizetype feedHead(QByteArrayView bytes);
    qsizetype feedBody(QByteArrayView bytes);
    qsizetype feedChunked(QByteArrayView bytes);
    bool parseHead(QByteArrayView head);
    void beginBody();
    // Keeps page bytes up to the cap and returns how many it kept; the
    // reader is Done once the cap is reached.
    qsizetype keep(QByteArrayView bytes);
    void fail(Problem problem);

    const qint64 m_bodyCap;
    const qint64 m_headerCap;
    State m_state = State::Head;
    Problem m_problem = Problem::None;
    qint64 m_headBytes = 0; // all head bytes so far, interim answers included
    QByteArray m_head;      // the head being read
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::UntilClose;
    qint64 m_remaining = 0; // of the body (Length) or of the current chunk
    ChunkPart m_chunkPart = ChunkPart::Size;
    QByteArray m_line; // a chunk's size line, or the line break after its data
    QByteArray m_body;
    bool m_capped = false;
};

} // namespace quillcast
