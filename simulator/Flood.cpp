/*
 * Keeps clients busy with a response header that never ends. floodHeaders accepts connections and
 * runs flood on a thread for each. Both loops wait in ready, so neither sleeps long past a change
 * of stopping.
 */
#include "Flood.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace quillcast::sim {

namespace {

constexpr int kPollMs = 100;

// Waits up to kPollMs for the socket to be ready for `events`; false when
// it is not (yet), or is broken.
bool ready(int socket, short events)
{
    pollfd entry{socket, events, 0};
    return ::poll(&entry, 1, kPollMs) == 1 && (entry.revents & events) != 0;
}

void flood(int client, const std::atomic<bool>& stopping)
{
    static const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Long: ";
    const std::string filler(64 * 1024, 'a');
    bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    while (open && !stopping) {
        if (!ready(client, POLLOUT))
            continue;
        // A full send buffer counts as still open, and a partial send needs no care because every
        // filler byte is the same.
        open = ::send(client, filler.data(), filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 ||
               errno == EAGAIN || errno == EWOULDBLOCK;
    }
    ::close(client);
}

} // namespace

void floodHeaders(int listeningSocket, const std::atomic<bool>& stopping)
{
    std::vector<std::thread> clients;
    while (!stopping) {
        if (!ready(listeningSocket, POLLIN))
            continue;
        const int client = ::accept(listeningSocket, nullptr, nullptr);
        if (client >= 0)
            clients.emplace_back(flood, client, std::cref(stopping));
    }
    // The threads hold a reference to stopping, so they must end before this returns.
    for (std::thread& client : clients)
        client.join();
}

} // namespace quillcast::sim
