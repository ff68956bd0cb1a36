#pragma once

// A server on loopback that answers one request with a long document of
// 'x', on a thread of its own so that it writes whenever the connection has
// room, as a fast server does. It counts what the connection accepted, so a
// client's read-ahead can be seen from outside.

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quillcast::test {

// Serves one request with `size` bytes, saying how long the document is
// or not; sent() is the body bytes the connection accepted before it closed.
class StreamingServer
{
public:
    StreamingServer(qint64 size, bool declareLength) : m_size(size), m_declare(declareLength)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StreamingServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed").arg(m_port); }
    qint64 sent() const { return m_sent; }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\n"
                          "Connection: close\r\n";
        if (m_declare)
            head += "Content-Length: " + QByteArray::number(m_size) + "\r\n";
        head += "\r\n";
        ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        const QByteArray block(64 * 1024, 'x');
        while (m_sent < m_size) {
            const qint64 piece = qMin<qint64>(block.size(), m_size - m_sent);
            const ssize_t n = ::send(client, block.constData(), size_t(piece), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            m_sent += n;
        }
        ::shutdown(client, SHUT_WR);
        // Waits for the client to close its side.
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }

    qint64 m_size;
    bool m_declare;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent = 0;
    std::thread m_thread;
};

} // namespace quillcast::test
