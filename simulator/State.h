#pragma once

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillcast::sim {

struct Options
{
    int port = 0;
    int sites = 3;
    int nextVersion = 122;
    int feedItems = 0; // 0: the feed lists the local sites
    std::string logPath;
};

enum class FeedMode
{
    Ok,
    Broken,
    Error,
    Huge,     // a well-formed feed of 100 MiB
    Silent,   // the connection is accepted and nothing is ever sent
    Hostile,  // items whose texts are no web addresses but contain "http:"
    Drip,     // a feed that comes one byte a second
    Redirect, // the feed address redirects to itself, without end
    Entities, // a DOCTYPE with nested entities and an external one naming a local file
};
enum class LoginMode
{
    Accept,
    Refuse
};

// One request as reported on /__sim/requests.
struct RecordedRequest
{
    std::string host;
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> form;
    std::string cookie;

    std::string toJson() const;
};

// Everything the servers share: the settings the tests can change and the
// record of requests. Every member function may be called from any thread.
class State
{
public:
    explicit State(Options options);

    int sites() const { return options_.sites; }
    int feedItems() const { return options_.feedItems; }
    int port() const;
    void setPort(int port);

    int nextVersion() const;
    void setNextVersion(int version);
    FeedMode feedMode() const;
    void setFeedMode(FeedMode mode);
    LoginMode loginMode() const;
    void setLoginMode(LoginMode mode);

    // A fresh session id for a successful login on the given site.
    std::string newSessionId(int site);

    void record(RecordedRequest request);
    void clearRecord();
    std::string recordJson() const;

private:
    const Options options_;
    mutable std::mutex mutex_;
    int port_ = 0;
    int nextVersion_;
    FeedMode feedMode_ = FeedMode::Ok;
    LoginMode loginMode_ = LoginMode::Accept;
    unsigned sessions_ = 0;
    std::vector<RecordedRequest> record_;
    std::ofstream log_;
};

} // namespace quillcast::sim
