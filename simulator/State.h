#pragma once

#include "Pages.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
    RefuseText,  // an article post is answered with a page (no form) saying it was refused
    PostAgain,   // an article post is answered with the form again, which re-sends on change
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

// Why an article post was not taken; neither flag set means it was.
struct ArticleVerdict
{
    bool emptyBody = false;
    bool duplicateTitle = false; // a post with this title was taken at the site before

    bool accepted() const { return !emptyBody && !duplicateTitle; }
};

// Why a sign-up was not taken; none set means it was.
struct SignupVerdict
{
    bool noEmail = false;
    bool emailTaken = false;      // the address has an account at the site
    bool passwordsDiffer = false; // the two password fields differ
    bool noPassword = false;

    bool accepted() const { return !noEmail && !emailTaken && !passwordsDiffer && !noPassword; }
};

enum class PenNameVerdict
{
    Added,
    Empty,
    Yours, // already in the site's own list
    Taken, // named by /__sim/set?taken=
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

    // The site's category list: one set by setCategories(), or the built-in
    // list siteCategories(site).
    std::vector<Category> categories(int site) const;
    // An empty list brings back the built-in one.
    void setCategories(int site, std::vector<Category> categories);

    // The author's pen names at the site, in the order added: the site's
    // own kFirstPenName first. The id of each is its position from 1.
    std::vector<std::string> penNames(int site) const;
    // What the pen-name page does with a posted name. Names are compared
    // trimmed and without regard to the case of ASCII letters; an added
    // name is kept as posted.
    PenNameVerdict addPenName(int site, const std::string& name);
    // Adds a name to the site's list as it is, whatever the list holds.
    void appendPenName(int site, const std::string& name);
    // A name that every site refuses as another author's.
    void addTakenPenName(const std::string& name);

    // Judges a sign-up post and, when it is taken, keeps the account: the
    // address (compared as pen names are) and its password.
    SignupVerdict signUp(int site, const std::string& email, const std::string& password,
                         const std::string& passwordAgain);
    // An account made before the simulator started (/__sim/set?account=).
    void addAccount(int site, const std::string& email, const std::string& password);
    // Whether a login may go in: an address with an account at the site
    // needs its password; any other address is let in, as one the site
    // knew before the simulator started.
    bool loginMatches(int site, const std::string& email, const std::string& password) const;

    // Judges an article post and, when it is taken, remembers its title.
    // Titles are compared as pen names are.
    ArticleVerdict takeArticle(int site, const std::string& title, const std::string& body);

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
    std::map<int, std::vector<Category>> categories_;
    std::map<int, std::vector<std::string>> addedPenNames_;
    std::set<std::string> takenPenNames_;              // folded by foldName()
    std::map<int, std::set<std::string>> takenTitles_; // folded by foldName()
    // By site: the password of each address (folded by foldName()).
    std::map<int, std::map<std::string, std::string>> accounts_;
    std::vector<RecordedRequest> record_;
    std::ofstream log_;
};

} // namespace quillcast::sim
