// quillcast-sim: serves the maker's site on 127.0.0.1 and directory site k on
// siteHost(k) (127.0.0.(k+1) for the first ones), all on one port, until
// SIGTERM or SIGINT.

#include "Addresses.h"
#include "Flood.h"
#include "Routes.h"
#include "SiteModes.h"
#include "State.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quillcast::sim;

namespace {

// Up to this many sites each server gets cpp-httplib's usual pool of
// workers, enough for a browser's parallel connections. With more, each gets
// kSmallPool: thousands of sites are there to be checked one request at a
// time, and eight threads each would be tens of thousands of threads.
constexpr int kBusySites = 250;
constexpr size_t kSmallPool = 2;
// Handlers need little stack; the default 8 MiB per thread adds up to
// gigabytes of address space over thousands of threads.
constexpr size_t kThreadStack = 512 * 1024;

// httplib::Server keeps its listening socket to itself until listen() runs;
// this lets a bound but unused socket be given back when binding the other
// addresses fails and another port is tried.
class SiteServer : public httplib::Server
{
public:
    int listeningSocket() const { return svr_sock_; }

    void releaseSocket()
    {
        const auto socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET)
            ::close(socket);
    }
};

void usage()
{
    std::cerr << "usage: quillcast-sim --port P [--sites N] [--next-version V] [--log FILE]"
                 " [--feed-items K] [--site-mode LIST=MODE]...\n"
                 "  --sites N            directory sites 1..N, N at most "
              << kMaxSites
              << "\n"
                 "  --site-mode LIST=MODE  how the listed sites behave; LIST is site numbers and\n"
                 "                       ranges separated by commas (2,5,10-20). MODE is one of:\n"
              << kSiteModeHelp;
}

bool parseInt(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseArguments(int argc, char** argv, Options& options)
{
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "quillcast-sim: " << name << " needs a value\n";
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (name == "--port") {
            ok = parseInt(value, 0, 65535, options.port);
            havePort = ok;
        } else if (name == "--sites") {
            ok = parseInt(value, 1, kMaxSites, options.sites);
        } else if (name == "--next-version") {
            ok = parseInt(value, 0, 1000000000, options.nextVersion);
        } else if (name == "--feed-items") {
            ok = parseInt(value, 0, 10000000, options.feedItems);
        } else if (name == "--log") {
            options.logPath = value;
        } else if (name == "--site-mode") {
            std::string error;
            ok = parseSiteModes(value, options.siteModes, error);
            if (!ok)
                std::cerr << "quillcast-sim: " << error << "\n";
        } else {
            std::cerr << "quillcast-sim: unknown option " << name << "\n";
            return false;
        }
        if (!ok) {
            std::cerr << "quillcast-sim: bad value for " << name << ": " << value << "\n";
            return false;
        }
    }
    if (!havePort) {
        std::cerr << "quillcast-sim: --port is required\n";
        return false;
    }
    if (!options.siteModes.empty() && options.siteModes.rbegin()->first > options.sites) {
        std::cerr << "quillcast-sim: --site-mode names site " << options.siteModes.rbegin()->first
                  << " but there are only " << options.sites << "\n";
        return false;
    }
    return true;
}

// Binds every server (servers[k] serves site k; none for a refusing site)
// to the same port; with port 0 the first bind picks it and, should another
// address have it taken, a new port is tried.
int bindAll(std::vector<std::unique_ptr<SiteServer>>& servers, int requestedPort)
{
    const int attempts = requestedPort == 0 ? 20 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        int port = requestedPort;
        if (port == 0)
            port = servers[0]->bind_to_any_port(siteHost(0));
        else if (!servers[0]->bind_to_port(siteHost(0), port))
            port = -1;
        if (port <= 0) {
            std::cerr << "quillcast-sim: cannot bind " << siteHost(0) << "\n";
            return -1;
        }
        size_t bound = 1;
        while (bound < servers.size() &&
               (!servers[bound] ||
                servers[bound]->bind_to_port(siteHost(static_cast<int>(bound)), port)))
            ++bound;
        if (bound == servers.size())
            return port;
        std::cerr << "quillcast-sim: cannot bind " << siteHost(static_cast<int>(bound)) << ":"
                  << port << "\n";
        for (size_t i = 0; i < bound; ++i) {
            if (servers[i])
                servers[i]->releaseSocket();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        usage();
        return 2;
    }

    // A test that dies (an abort under a sanitizer, say) takes its simulator
    // with it: left running, the simulator would hold the test's output
    // open and keep the test runner waiting for it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    // The signals are taken with sigwait() below; every server thread inherits
    // the mask, so none of them is interrupted.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    pthread_attr_t threadDefaults;
    if (pthread_attr_init(&threadDefaults) == 0) {
        pthread_attr_setstacksize(&threadDefaults, kThreadStack);
        pthread_setattr_default_np(&threadDefaults);
        pthread_attr_destroy(&threadDefaults);
    }

    State state(options);
    std::vector<std::unique_ptr<SiteServer>> servers;
    for (int site = 0; site <= options.sites; ++site) {
        if (state.siteMode(site) == SiteMode::Refuse) {
            servers.emplace_back();
            continue;
        }
        auto server = std::make_unique<SiteServer>();
        if (options.sites > kBusySites)
            server->new_task_queue = [] { return new httplib::ThreadPool(kSmallPool); };
        server->set_keep_alive_timeout(2);
        server->set_exception_handler(
            [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
                std::cerr << "quillcast-sim: handler failed for " << request.path << "\n";
                response.status = 500;
                response.set_content("internal error\n", "text/plain");
            });
        installRoutes(*server, state, site);
        servers.push_back(std::move(server));
    }

    const int port = bindAll(servers, options.port);
    if (port <= 0)
        return 1;
    state.setPort(port);

    // A silent site's socket is bound and listening, so the system accepts
    // connections into its backlog, but no one ever takes them from there.
    // A header-flood site answers on that socket itself, as cpp-httplib
    // only ever sends whole headers.
    const auto modeOf = [&](size_t site) { return state.siteMode(static_cast<int>(site)); };
    const auto serves = [&](size_t site) {
        return servers[site] && modeOf(site) != SiteMode::Silent &&
               modeOf(site) != SiteMode::HeaderFlood;
    };
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;
    for (size_t site = 0; site < servers.size(); ++site) {
        if (serves(site))
            threads.emplace_back([&server = servers[site]] { server->listen_after_bind(); });
        else if (servers[site] && modeOf(site) == SiteMode::HeaderFlood)
            threads.emplace_back(floodHeaders, servers[site]->listeningSocket(),
                                 std::cref(stopping));
    }
    // stop() only acts on a running server, so wait for every one to start.
    for (size_t site = 0; site < servers.size(); ++site) {
        while (serves(site) && !servers[site]->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::printf("listening %d\n", port);
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    stopping = true;

    for (size_t site = 0; site < servers.size(); ++site) {
        if (serves(site))
            servers[site]->stop();
        else if (servers[site])
            servers[site]->releaseSocket();
    }
    for (auto& thread : threads)
        thread.join();
    return 0;
}
