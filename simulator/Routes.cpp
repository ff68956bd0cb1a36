#include "Routes.h"

#include "Addresses.h"
#include "Pages.h"
#include "Text.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>

namespace quillcast::sim {

namespace {

const char* const kHtml = "text/html; charset=utf-8";
// Shared by serveLogin, which sets the cookie, and hasSession, which looks for it, so the two
// cannot drift apart.
const char* const kSessionCookie = "QCSESSION";

// Cuts the query out of the request target as it was sent, still percent-encoded:
// "/leave.php?to=feed&by=href" gives "to=feed&by=href". Without a question mark the result is
// empty, the same as for a bare "?" at the end.
std::string rawQuery(const httplib::Request& request)
{
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

// A text shorter than the prefix compares unequal, so it gives false without a length check.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The fields of a posted form, whichever of the two encodings it came in.
std::map<std::string, std::string> formOf(const httplib::Request& request)
{
    // Stays empty for a request without a body and for any other content type.
    std::map<std::string, std::string> form;
    const std::string type = request.get_header_value("Content-Type");
    // Compared as a prefix because parameters may follow the type, such as a charset here or the
    // boundary of a multipart form.
    if (startsWith(type, "application/x-www-form-urlencoded")) {
        form = parseUrlEncoded(request.body);
    } else if (startsWith(type, "multipart/form-data")) {
        // When several parts share a name, the assignment keeps the last of them.
        for (const auto& [name, part] : request.files)
            form[name] = part.content;
    }
    return form;
}

// Copies what is needed out of the request, so the entry can be kept after the request object is
// gone.
RecordedRequest recordOf(const httplib::Request& request)
{
    RecordedRequest entry;
    // The server's own end of the connection, not the Host header: the record tells sites apart by
    // the address the client really connected to.
    entry.host = request.local_addr;
    entry.method = request.method;
    entry.path = request.path;
    entry.query = rawQuery(request);
    entry.form = formOf(request);
    entry.cookie = request.get_header_value("Cookie");
    entry.userAgent = request.get_header_value("User-Agent");
    return entry;
}

// Accepts a whole text that is a decimal number from 0 up to the largest int. "12x" fails because
// parsing stops before the end, "-3" fails the sign check, and an empty or too large text gives an
// error code. `value` may have been overwritten even when the result is false, so callers use it
// only after true.
bool parseNumber(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= 0;
}

// Splits "SITE:REST" of a setting that names a site; false when SITE is no
// site of this simulator.
bool splitSite(const State& state, const std::string& value, int& site, std::string& rest)
{
    const size_t colon = value.find(':');
    if (colon == std::string::npos || !parseNumber(value.substr(0, colon), site) || site < 1 ||
        site > state.sites())
        return false;
    rest = value.substr(colon + 1);
    return true;
}

// "A|B|7=C" as a category list: each item is the option's text as HTML,
// with its position (1, 2, ...) as value unless "VALUE=" comes before it.
std::vector<Category> parseCategories(const std::string& text)
{
    std::vector<Category> categories;
    if (text.empty())
        return categories;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        const std::string item =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t equals = item.find('=');
        if (equals == std::string::npos)
            categories.push_back({std::to_string(categories.size() + 1), item});
        else
            categories.push_back({item.substr(0, equals), item.substr(equals + 1)});
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return categories;
}

// /__sim/requests, /__sim/reset and /__sim/set?key=value...
void serveControl(State& state, const httplib::Request& request, httplib::Response& response)
{
    if (request.path == "/__sim/requests") {
        response.set_content(state.recordJson(), "application/json");
        return;
    }
    if (request.path == "/__sim/reset") {
        state.clearRecord();
        response.set_content("ok\n", "text/plain");
        return;
    }
    if (request.path != "/__sim/set") {
        response.status = 404;
        response.set_content("unknown control endpoint\n", "text/plain");
        return;
    }

    // Check every setting first so that a bad request changes nothing.
    const auto fields = parseUrlEncoded(rawQuery(request));
    std::string problem;
    for (const auto& [key, value] : fields) {
        int number = 0;
        std::string rest;
        const bool valid =
            (key == "nextver" && parseNumber(value, number)) ||
            (key == "categories" && splitSite(state, value, number, rest)) ||
            (key == "penname" && splitSite(state, value, number, rest) && !rest.empty()) ||
            (key == "taken" && !value.empty()) ||
            (key == "account" && splitSite(state, value, number, rest) &&
             rest.find(',') != std::string::npos) ||
            (key == "feed" &&
             (value == "ok" || value == "broken" || value == "error" || value == "huge" ||
              value == "silent" || value == "hostile" || value == "drip" || value == "redirect" ||
              value == "entities" || value == "late")) ||
            (key == "login" && (value == "accept" || value == "refuse"));
        if (!valid)
            problem += "bad setting: " + key + "=" + value + "\n";
    }
    if (fields.empty())
        problem = "nothing to set\n";
    if (!problem.empty()) {
        response.status = 400;
        response.set_content(problem, "text/plain");
        return;
    }
    for (const auto& [key, value] : fields) {
        if (key == "nextver") {
            int number = 0;
            parseNumber(value, number);
            state.setNextVersion(number);
        } else if (key == "feed") {
            state.setFeedMode(value == "ok"         ? FeedMode::Ok
                              : value == "broken"   ? FeedMode::Broken
                              : value == "huge"     ? FeedMode::Huge
                              : value == "silent"   ? FeedMode::Silent
                              : value == "hostile"  ? FeedMode::Hostile
                              : value == "drip"     ? FeedMode::Drip
                              : value == "redirect" ? FeedMode::Redirect
                              : value == "entities" ? FeedMode::Entities
                              : value == "late"     ? FeedMode::Late
                                                    : FeedMode::Error);
        } else if (key == "login") {
            state.setLoginMode(value == "accept" ? LoginMode::Accept : LoginMode::Refuse);
        } else if (key == "categories" || key == "penname") {
            int site = 0;
            std::string rest;
            splitSite(state, value, site, rest);
            if (key == "categories")
                state.setCategories(site, parseCategories(rest));
            else
                state.appendPenName(site, rest);
        } else if (key == "taken") {
            state.addTakenPenName(value);
        } else if (key == "account") {
            int site = 0;
            std::string rest;
            splitSite(state, value, site, rest);
            const size_t comma = rest.find(',');
            state.addAccount(site, rest.substr(0, comma), rest.substr(comma + 1));
        }
    }
    response.set_content("ok\n", "text/plain");
}

// Modes that replace the whole answer return early. Ok, Late and Broken go on to the ordinary
// choice of feed at the end, Late after a pause and Broken with the result cut short.
void serveFeed(State& state, const httplib::Request& request, httplib::Response& response)
{
    // Read once, so a control request arriving on another thread cannot change the mode between
    // the checks below.
    const FeedMode mode = state.feedMode();
    if (mode == FeedMode::Error) {
        response.status = 500;
        response.set_content(htmlPage("500 Internal Server Error", "<p>The feed failed.</p>\n"),
                             kHtml);
        return;
    }
    if (mode == FeedMode::Huge) {
        // Streamed in blocks of 1 MiB: one long item that is never read whole.
        constexpr size_t kBlock = 1 << 20;
        // Blocks 0 to 98 are full and block 99 carries just the closing tags, so the body is 99
        // MiB and a few bytes.
        constexpr size_t kBlocks = 100;
        response.set_content_provider("application/rss+xml",
                                      [](size_t offset, httplib::DataSink& sink) {
                                          // With no length given, the offset is the count of bytes
                                          // written so far. As each earlier write was exactly one
                                          // block, the division gives the block number: offset
                                          // 3145728 is block 3.
                                          const size_t block = offset / kBlock;
                                          std::string data;
                                          if (block == 0)
                                              data = "<rss><channel><item><link>http://huge.test/";
                                          if (block + 1 < kBlocks) {
                                              // Pads to exactly one block. In block 0 the opening
                                              // tags count towards the size; a block of another
                                              // size would upset the numbering by offset.
                                              data.resize(kBlock, 'x');
                                              return sink.write(data.data(), data.size());
                                          }
                                          data += "</link></item></channel></rss>";
                                          sink.write(data.data(), data.size());
                                          // Marks the regular end of the body; without it the
                                          // provider would be called again.
                                          sink.done();
                                          return true;
                                      });
        return;
    }
    if (mode == FeedMode::Silent) {
        // Holds the connection open without a byte until the client gives
        // up (or for two minutes).
        response.set_content_provider("application/rss+xml", [](size_t, httplib::DataSink& sink) {
            // 1200 waits of 100 ms make the two minutes. The short steps let the loop notice soon
            // that the client has gone.
            for (int i = 0; i < 1200 && sink.is_writable(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // False tells cpp-httplib to abandon the response instead of finishing it.
            return false;
        });
        return;
    }
    // Delays the answer but does not change it: the ordinary feed follows, chosen as in Ok mode.
    if (mode == FeedMode::Late)
        std::this_thread::sleep_for(std::chrono::seconds(2));
    if (mode == FeedMode::Redirect) {
        response.status = 302;
        // Points back at the very address that was asked for, query included, so a client that
        // follows it gets the same redirect again for as long as the mode stays set.
        response.set_header("Location", request.target);
        return;
    }
    if (mode == FeedMode::Drip) {
        // A whole feed, a byte a second: it would take minutes to come.
        const std::string feed = directoryFeed(state.sites(), state.port());
        // The length is announced, so the client can tell that an interrupted feed is incomplete.
        // The provider holds its own copy of the feed because the local string is gone by the time
        // it runs.
        response.set_content_provider(feed.size(), "application/rss+xml",
                                      [feed](size_t offset, size_t, httplib::DataSink& sink) {
                                          // The first byte goes out at once and each later one
                                          // after a second, so a feed of 300 bytes takes about 299
                                          // seconds.
                                          if (offset > 0)
                                              std::this_thread::sleep_for(std::chrono::seconds(1));
                                          return sink.is_writable() &&
                                                 sink.write(feed.data() + offset, 1);
                                      });
        return;
    }
    // Entities and Hostile give their feed whatever the query says. Otherwise a `c` other than 473
    // gets the feed without items, and a positive feedItems() puts the benchmark feed in place of
    // the directory. The first three hostile links contain the text "http:" but have another
    // scheme, while the fourth is an ordinary http link.
    std::string feed;
    if (mode == FeedMode::Entities)
        feed = entityFeed(state.port());
    else if (mode == FeedMode::Hostile)
        feed = "<rss><channel>"
               "<item><link>data:text/html,&lt;script&gt;document.title='ran'&lt;/script&gt;//http:"
               "</link></item>"
               "<item><link>file:///etc/passwd#http:</link></item>"
               "<item><link>javascript:document.title='ran'//http:</link></item>"
               "<item><link>http://127.0.0.2:" +
               std::to_string(state.port()) +
               "/</link></item>"
               "</channel></rss>";
    else if (queryValue(rawQuery(request), "c") != "473")
        feed = emptyFeed(state.port());
    else if (state.feedItems() > 0)
        feed = benchmarkFeed(state.feedItems(), state.port());
    else
        feed = directoryFeed(state.sites(), state.port());
    if (mode == FeedMode::Broken)
        feed.resize(feed.size() / 2); // cut inside the document: never well-formed
    response.set_content(feed, "application/rss+xml");
}

// Answers as the maker's site. Methods other than GET and HEAD skip all the pages and get the 404
// at the end, as does a path for which makerPage returns nothing.
void serveMaker(State& state, const httplib::Request& request, httplib::Response& response)
{
    const std::string& path = request.path;
    if (request.method == "GET" || request.method == "HEAD") {
        if (path == "/directory/rss.php") {
            serveFeed(state, request, response);
            return;
        }
        if (path == "/nextver.txt") {
            response.set_content(std::to_string(state.nextVersion()), "text/plain");
            return;
        }
        if (path == "/software/quillcast.zip") {
            response.set_header("Content-Disposition", "attachment; filename=\"quillcast.zip\"");
            response.set_content(softwareArchive(), "application/zip");
            return;
        }
        const std::string page = makerPage(path);
        if (!page.empty()) {
            response.set_content(page, kHtml);
            return;
        }
    }
    response.status = 404;
    response.set_content(notFoundPage(), kHtml);
}

// Goes by the presence of the cookie's name followed by "="; the session id after it is not
// compared with anything.
bool hasSession(const httplib::Request& request)
{
    return request.get_header_value("Cookie").find(std::string(kSessionCookie) + "=") !=
           std::string::npos;
}

std::string valueOf(const std::map<std::string, std::string>& form, const std::string& name)
{
    const auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

void serveLogin(State& state, int site, const httplib::Request& request,
                httplib::Response& response)
{
    if (request.method != "POST") {
        int away = 0;
        if (parseNumber(queryValue(rawQuery(request), "away"), away))
            response.set_content(siteLeavingLoginPage(site, request.path, away, state.port()),
                                 kHtml);
        else
            response.set_content(siteLoginPage(site, request.path, {}), kHtml);
        return;
    }
    const auto form = formOf(request);
    const auto user = form.find("f_username");
    const bool named = user != form.end() && !user->second.empty();
    if (state.loginMode() == LoginMode::Accept && named &&
        state.loginMatches(site, user->second, valueOf(form, "f_password"))) {
        response.status = 303;
        response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" +
                                              state.newSessionId(site) + "; Path=/; HttpOnly");
        response.set_header("Location", "/index.php");
        response.set_content(htmlPage("See Other", "<p><a href=\"/index.php\">Continue</a></p>\n"),
                             kHtml);
        return;
    }
    response.set_content(siteLoginPage(site, request.path, "Invalid e-mail address or password"),
                         kHtml);
}

// Splits the comma-separated `omit` value into a set. Empty pieces are skipped and repeats merge,
// so "a,,b,a" gives a and b.
std::set<std::string> omittedFields(const httplib::Request& request)
{
    std::set<std::string> omitted;
    const std::string list = queryValue(rawQuery(request), "omit");
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            omitted.insert(list.substr(start, end - start));
        // Steps over the comma. After the last piece this is one past the size, which ends the
        // loop.
        start = end + 1;
    }
    return omitted;
}

// The article form as the site shows it, before anything is posted.
ArticleForm articleForm(const State& state, int site, const httplib::Request& request)
{
    ArticleForm form;
    form.categories = state.categories(site);
    form.penNames = state.penNames(site);
    form.omitted = omittedFields(request);
    form.tall = queryValue(rawQuery(request), "tall") == "1";
    return form;
}

// An article post: taken and answered "Article received.", or refused with
// the form again, holding what was posted, and the reasons above it.
std::string articlePostAnswer(State& state, int site, const httplib::Request& request)
{
    const auto posted = formOf(request);
    const ArticleVerdict verdict =
        state.takeArticle(site, valueOf(posted, "f_arttitle"), valueOf(posted, "f_artbody"));
    if (verdict.accepted())
        return siteSubmitDonePage(site);
    ArticleForm form = articleForm(state, site, request);
    form.values = posted;
    if (verdict.duplicateTitle)
        form.reasons.push_back(kDuplicateArticleReason);
    if (verdict.emptyBody)
        form.reasons.push_back(kEmptyBodyReason);
    return siteSubmitPage(site, form);
}

// A sign-up post: taken and thanked for, or refused with the form again,
// the reasons above it.
std::string signupPostAnswer(State& state, int site, const httplib::Request& request)
{
    const auto posted = formOf(request);
    const SignupVerdict verdict =
        state.signUp(site, valueOf(posted, "f_emailaddress"), valueOf(posted, "f_password"),
                     valueOf(posted, "f_repassword"));
    if (verdict.accepted())
        return siteSignupDonePage(site);
    std::vector<std::string> reasons;
    if (verdict.noEmail)
        reasons.push_back(kNoEmailReason);
    if (verdict.emailTaken)
        reasons.push_back(kEmailTakenReason);
    if (verdict.noPassword)
        reasons.push_back(kNoPasswordReason);
    if (verdict.passwordsDiffer)
        reasons.push_back(kPasswordsDifferReason);
    return siteSignupPage(site, reasons, posted);
}

std::string penNamePostAnswer(State& state, int site, const httplib::Request& request)
{
    const std::string name = valueOf(formOf(request), "f_penname");
    switch (state.addPenName(site, name)) {
    case PenNameVerdict::Added:
        break;
    case PenNameVerdict::Empty:
        return sitePenNamePage(site, {}, {kEmptyPenNameReason}, name);
    case PenNameVerdict::Yours:
        return sitePenNamePage(site, {}, {kPenNameYoursReason}, name);
    case PenNameVerdict::Taken:
        return sitePenNamePage(site, {}, {kPenNameTakenReason}, name);
    }
    return sitePenNamePage(site, "Pen name added");
}

// Sets the status, the Location and a small page with the same link. Other headers are left alone,
// so a caller may add its own, as the Hop mode does with a cookie.
void redirect(httplib::Response& response, int status, const std::string& location)
{
    response.status = status;
    response.set_header("Location", location);
    response.set_content(htmlPage("Moved", "<p><a href=\"" + location + "\">Continue</a></p>\n"),
                         kHtml);
}

void serveSite(State& state, int site, const httplib::Request& request, httplib::Response& response)
{
    const std::string& path = request.path;
    const bool post = request.method == "POST";
    const bool get = request.method == "GET" || request.method == "HEAD";
    std::string page;
    if (path == "/login.php" || path == "/login2submitart.php") {
        if (get || post) {
            serveLogin(state, site, request, response);
            return;
        }
    } else if (path == "/" && get) {
        page = siteFrontPage(site);
    } else if (path == "/index.php" && (get || post)) {
        page = siteMemberPage(site, hasSession(request));
    } else if (path == "/signup.php") {
        if (get)
            page = siteSignupPage(site);
        else if (post)
            page = signupPostAnswer(state, site, request);
    } else if (path == "/penname.php") {
        if (get)
            page = sitePenNamePage(site, {});
        else if (post)
            page = penNamePostAnswer(state, site, request);
    } else if (path == "/submitarticles.php") {
        if (get)
            page = siteSubmitPage(site, articleForm(state, site, request));
        else if (post)
            page = articlePostAnswer(state, site, request);
    } else if (path == "/framed.php" && get) {
        page = siteFramedPage(site);
    } else if (path == "/framedlogin.php" && get) {
        int framed = 0;
        if (parseNumber(queryValue(rawQuery(request), "site"), framed))
            page = siteFramedLoginPage(site, framed, state.port());
    } else if (path == "/spoof.php" && get) {
        page = siteSpoofPage(site, state.port());
    } else if (path == "/postaway.php" && get) {
        int target = 0;
        if (parseNumber(queryValue(rawQuery(request), "site"), target))
            page = sitePostAwayPage(site, target, state.port());
    } else if (path == "/feedframes.php" && get) {
        page = siteFeedFramesPage(site, state.port());
    } else if (path == "/leave.php" && get) {
        // The maker's feed or update marker, reached by the page itself.
        const std::string to = queryValue(rawQuery(request), "to");
        const std::string by = queryValue(rawQuery(request), "by");
        const std::string target = to == "feed"     ? "/directory/rss.php?c=473"
                                   : to == "marker" ? "/nextver.txt"
                                                    : "";
        if (!target.empty() && by == "redirect") {
            redirect(response, 302, "http://127.0.0.1:" + std::to_string(state.port()) + target);
            return;
        }
        if (!target.empty() && (by == "href" || by == "open"))
            page = siteLeavingForMakerPage(site, state.port(), target, by);
    } else if (path == "/popup.php" && get) {
        page = sitePopupPage(site, queryValue(rawQuery(request), "auto") == "1");
    }
    if (page.empty()) {
        response.status = 404;
        page = notFoundPage();
    }
    response.set_content(page, kHtml);
}

// Closes the connection the request came on without an answer. The server
// keeps no handle on it that a handler can reach, so it is found among the
// process's sockets by its two ends.
void dropConnection(const httplib::Request& request)
{
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent* entry = readdir(fds)) {
        // The "." and ".." entries convert to 0, so the next check skips them along with the three
        // standard streams.
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2)
            continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        // The calls below write the real address length back into these, so they are set afresh
        // for each descriptor.
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Filters out what cannot be the connection: getsockname fails on files and on the
        // directory handle being read, getpeername on listening sockets, and other address
        // families are passed over.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            local.sin_family != AF_INET || peer.sin_family != AF_INET)
            continue;
        char localHost[INET_ADDRSTRLEN] = {};
        char peerHost[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &local.sin_addr, localHost, sizeof localHost);
        inet_ntop(AF_INET, &peer.sin_addr, peerHost, sizeof peerHost);
        // All four values must match, as many connections share the local address and port. The
        // ports in the socket addresses are in network byte order and those in the request in host
        // order, hence ntohs.
        if (ntohs(local.sin_port) == request.local_port && localHost == request.local_addr &&
            ntohs(peer.sin_port) == request.remote_port && peerHost == request.remote_addr) {
            // shutdown ends the connection but leaves the descriptor open, since the server still
            // owns it and closes it later. Closing it here would let its number be reused while
            // the server still holds it.
            shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(fds);
}

// Serves the page a site in a special mode gives instead of its own; false
// when the site serves this request as usual.
bool serveSiteMode(State& state, int site, const httplib::Request& request,
                   httplib::Response& response)
{
    switch (state.siteMode(site)) {
    case SiteMode::Normal:
    case SiteMode::Refuse: // never reaches a handler: nothing listens
    case SiteMode::Silent:
    case SiteMode::HeaderFlood: // served without cpp-httplib, see Flood.h
        return false;
    case SiteMode::NotFound:
        response.status = 404;
        response.set_content(notFoundPage(), kHtml);
        return true;
    case SiteMode::Unavailable:
        response.status = 503;
        response.set_header("Retry-After", "3600");
        response.set_content(unavailablePage(), kHtml);
        return true;
    case SiteMode::Plain:
        response.set_content(sitePlainPage(site), kHtml);
        return true;
    case SiteMode::Moved:
        redirect(response, 301,
                 "http://" + movedHost(site) + ":" + std::to_string(state.port()) + request.target);
        return true;
    case SiteMode::Loop:
        redirect(response, 302, request.target);
        return true;
    case SiteMode::Hop:
        // The first hop is relative and sets a cookie, the second absolute.
        if (request.path == "/") {
            redirect(response, 302, "/welcome.php");
            response.set_header("Set-Cookie", "QCHOP=1; Path=/");
            return true;
        }
        if (request.path == "/welcome.php") {
            redirect(response, 301,
                     "http://" + siteHost(site) + ":" + std::to_string(state.port()) +
                         "/index.php");
            return true;
        }
        return false;
    case SiteMode::PostError:
    case SiteMode::PostDrop:
    case SiteMode::PostNoPage:
    case SiteMode::RefuseText:
    case SiteMode::PostAgain: {
        if (request.path != "/submitarticles.php")
            return false;
        const SiteMode mode = state.siteMode(site);
        if (request.method != "POST" || mode == SiteMode::PostAgain) {
            if (mode != SiteMode::PostNoPage && mode != SiteMode::PostAgain)
                return false;
            ArticleForm form = articleForm(state, site, request);
            form.resendOnChange = true;
            response.set_content(siteSubmitPage(site, form), kHtml);
            return true;
        }
        if (mode == SiteMode::RefuseText) {
            response.set_content(siteSubmitRefusedTextPage(site), kHtml);
        } else if (mode == SiteMode::PostError) {
            response.status = 500;
            response.set_content(
                htmlPage("500 Internal Server Error", "<p>The article was not stored.</p>\n"),
                kHtml);
        } else if (mode == SiteMode::PostDrop) {
            dropConnection(request);
        } else {
            response.status = 204;
        }
        return true;
    }
    case SiteMode::Huge: {
        // Streamed in blocks of 1 MiB; the links come after the last block.
        constexpr size_t kBlock = 1 << 20;
        constexpr size_t kBlocks = 8;
        response.set_content_provider(kHtml, [site](size_t offset, httplib::DataSink& sink) {
            const size_t block = offset / kBlock;
            if (block < kBlocks) {
                std::string data;
                if (block == 0)
                    data = "<!DOCTYPE html>\n<html><head><title>Site " + std::to_string(site) +
                           " - Huge</title></head><body><p>";
                data.resize(kBlock, 'x');
                return sink.write(data.data(), data.size());
            }
            const std::string end = "</p>\n" + siteScriptLinks() + "</body></html>\n";
            sink.write(end.data(), end.size());
            sink.done();
            return true;
        });
        return true;
    }
    case SiteMode::Vast: {
        // 2 GiB announced up front and sent in blocks of 256 KiB for as long
        // as the client takes them; the script's links are never reached.
        constexpr size_t kLength = size_t(2) << 30;
        constexpr size_t kBlock = 256 << 10;
        auto block = std::make_shared<std::string>(kBlock, 'x');
        response.set_content_provider(
            kLength, kHtml, [block](size_t, size_t length, httplib::DataSink& sink) {
                return sink.write(block->data(), std::min(length, block->size()));
            });
        return true;
    }
    }
    return false;
}

} // namespace

// Makes `server` answer as the given site, where 0 is the maker. The handler keeps a reference to
// `state`, so the State must outlive the server. cpp-httplib calls handlers from several worker
// threads, and servers given the same State share its modes and record.
void installRoutes(httplib::Server& server, State& state, int site)
{
    const auto handler = [&state, site](const httplib::Request& request,
                                        httplib::Response& response) {
        // Control paths work on every server, whichever site it plays, and stay out of the record.
        if (startsWith(request.path, "/__sim/")) {
            serveControl(state, request, response);
            return;
        }
        // Recorded before it is served, so requests that are then dropped, stalled or streamed for
        // minutes are listed too.
        state.record(recordOf(request));
        if (site == 0)
            serveMaker(state, request, response);
        else if (!serveSiteMode(state, site, request, response))
            serveSite(state, site, request, response);
    };
    // The pattern matches any path, and cpp-httplib sends HEAD requests to the Get handlers as
    // well. The other methods are registered so that they are recorded too, although the ordinary
    // pages answer them with 404.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
}

} // namespace quillcast::sim
