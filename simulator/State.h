#pragma once

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillcast::sim {

// How a directory site behaves, chosen per site on the command line.
enum class SiteMode
{
    Normal,
    Refuse,      // nothing listens on the site's address
    Silent,      // connections are accepted and never answered
    NotFound,    // every page is 404
    Unavailable, // every page is 503
    Plain,       // every page is an ordinary page without the script's links
    Moved,       // every page redirects to the same path on movedHost()
    Hop,         // "/" reaches the member page through two redirects on the site itself
    Loop,        // every page redirects to itself
    Huge,        // every page is 8 MiB of text, the script's links only at its end
    Vast,        // every page announces 2 GiB of text and sends it as fast as it can
    HeaderFlood, // answers 200 and then one header line that never ends, at full speed
    PostError,   // an article post is answered with 500
    PostDrop,    // an article post gets its connection closed without an answer
    PostNoPage,  // an article post is answered with 204; the article page re-sends on change
};

struct Options
{
    int port = 0;
    int sites = 3;
    int nextVersion = 122;
    int feedItems = 0; // 0: the feed lists the local sites
    std::string logPath;
    std::map<int, SiteMode> siteModes; // sites not named here are Normal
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
    Late,     // the ordinary feed, after a wait of two seconds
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
    std::string userAgent;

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
    SiteMode siteMode(int site) const;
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
