#include "State.h"

#include "Text.h"

#include <algorithm>
#include <utility>

namespace quillcast::sim {

namespace {

// A name or title as the script compares it: without the white space
// around it, ASCII letters in lower case.
std::string foldName(const std::string& text)
{
    const char* const space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    std::string folded = text.substr(first, text.find_last_not_of(space) - first + 1);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

} // namespace

// Takes no lock, so record() and recordJson() can call it while holding theirs. Form fields come
// out sorted by name, not in the order sent.
std::string RecordedRequest::toJson() const
{
    std::string json = "{\"host\": " + jsonString(host) + ", \"method\": " + jsonString(method) +
                       ", \"path\": " + jsonString(path) + ", \"query\": " + jsonString(query) +
                       ", \"form\": {";
    bool first = true;
    for (const auto& [name, value] : form) {
        if (!first)
            json += ", ";
        first = false;
        json += jsonString(name) + ": " + jsonString(value);
    }
    json +=
        "}, \"cookie\": " + jsonString(cookie) + ", \"userAgent\": " + jsonString(userAgent) + "}";
    return json;
}

// nextVersion_ reads options_, not the parameter, which has been moved from by then. This relies
// on options_ being declared first in the class.
State::State(Options options) : options_(std::move(options)), nextVersion_(options_.nextVersion)
{
    // Appending keeps what the file already holds. If it can't be opened, record() keeps requests
    // in memory only.
    if (!options_.logPath.empty())
        log_.open(options_.logPath, std::ios::out | std::ios::app | std::ios::binary);
}

SiteMode State::siteMode(int site) const
{
    const auto found = options_.siteModes.find(site);
    return found == options_.siteModes.end() ? SiteMode::Normal : found->second;
}

int State::port() const
{
    std::lock_guard lock(mutex_);
    return port_;
}

void State::setPort(int port)
{
    std::lock_guard lock(mutex_);
    port_ = port;
}

int State::nextVersion() const
{
    std::lock_guard lock(mutex_);
    return nextVersion_;
}

void State::setNextVersion(int version)
{
    std::lock_guard lock(mutex_);
    nextVersion_ = version;
}

FeedMode State::feedMode() const
{
    std::lock_guard lock(mutex_);
    return feedMode_;
}

void State::setFeedMode(FeedMode mode)
{
    std::lock_guard lock(mutex_);
    feedMode_ = mode;
}

LoginMode State::loginMode() const
{
    std::lock_guard lock(mutex_);
    return loginMode_;
}

void State::setLoginMode(LoginMode mode)
{
    std::lock_guard lock(mutex_);
    loginMode_ = mode;
}

// The counter is shared by all sites: "s3n1" may be followed by "s5n2". The "n" keeps ids
// distinct, as site 1 with count 12 and site 11 with count 2 would otherwise both give "s112".
std::string State::newSessionId(int site)
{
    std::lock_guard lock(mutex_);
    std::string id = "s";
    id += std::to_string(site);
    id += 'n';
    id += std::to_string(++sessions_);
    return id;
}

std::vector<Category> State::categories(int site) const
{
    std::lock_guard lock(mutex_);
    const auto found = categories_.find(site);
    return found == categories_.end() ? siteCategories(site) : found->second;
}

void State::setCategories(int site, std::vector<Category> categories)
{
    std::lock_guard lock(mutex_);
    if (categories.empty())
        categories_.erase(site);
    else
        categories_[site] = std::move(categories);
}

std::vector<std::string> State::penNames(int site) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> names{kFirstPenName};
    const auto added = addedPenNames_.find(site);
    if (added != addedPenNames_.end())
        names.insert(names.end(), added->second.begin(), added->second.end());
    return names;
}

PenNameVerdict State::addPenName(int site, const std::string& name)
{
    const std::string folded = foldName(name);
    if (folded.empty())
        return PenNameVerdict::Empty;
    std::lock_guard lock(mutex_);
    std::vector<std::string>& added = addedPenNames_[site];
    const auto same = [&](const std::string& other) { return foldName(other) == folded; };
    if (same(kFirstPenName) || std::any_of(added.begin(), added.end(), same))
        return PenNameVerdict::Yours;
    if (takenPenNames_.count(folded) != 0)
        return PenNameVerdict::Taken;
    added.push_back(name);
    return PenNameVerdict::Added;
}

void State::appendPenName(int site, const std::string& name)
{
    std::lock_guard lock(mutex_);
    addedPenNames_[site].push_back(name);
}

void State::addTakenPenName(const std::string& name)
{
    std::lock_guard lock(mutex_);
    takenPenNames_.insert(foldName(name));
}

SignupVerdict State::signUp(int site, const std::string& email, const std::string& password,
                            const std::string& passwordAgain)
{
    SignupVerdict verdict;
    const std::string folded = foldName(email);
    verdict.noEmail = folded.empty();
    verdict.noPassword = password.empty();
    verdict.passwordsDiffer = password != passwordAgain;
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string>& accounts = accounts_[site];
    verdict.emailTaken = !folded.empty() && accounts.count(folded) != 0;
    if (verdict.accepted())
        accounts.emplace(folded, password);
    return verdict;
}

void State::addAccount(int site, const std::string& email, const std::string& password)
{
    std::lock_guard lock(mutex_);
    accounts_[site][foldName(email)] = password;
}

bool State::loginMatches(int site, const std::string& email, const std::string& password) const
{
    std::lock_guard lock(mutex_);
    const auto accounts = accounts_.find(site);
    if (accounts == accounts_.end())
        return true;
    const auto account = accounts->second.find(foldName(email));
    return account == accounts->second.end() || account->second == password;
}

ArticleVerdict State::takeArticle(int site, const std::string& title, const std::string& body)
{
    ArticleVerdict verdict;
    verdict.emptyBody = foldName(body).empty();
    const std::string folded = foldName(title);
    std::lock_guard lock(mutex_);
    std::set<std::string>& titles = takenTitles_[site];
    // An empty title is nobody's title: it never makes a duplicate.
    verdict.duplicateTitle = !folded.empty() && titles.count(folded) != 0;
    if (verdict.accepted() && !folded.empty())
        titles.insert(folded);
    return verdict;
}

void State::record(RecordedRequest request)
{
    std::lock_guard lock(mutex_);
    // The line must be written before the request is moved into the record. Flushing each time
    // lets a reader see it at once.
    if (log_.is_open()) {
        log_ << request.toJson() << '\n';
        log_.flush();
    }
    record_.push_back(std::move(request));
}

void State::clearRecord()
{
    std::lock_guard lock(mutex_);
    record_.clear();
}

std::string State::recordJson() const
{
    std::lock_guard lock(mutex_);
    std::string json = "[";
    for (size_t i = 0; i < record_.size(); ++i) {
        json += i == 0 ? "\n" : ",\n";
        json += record_[i].toJson();
    }
    json += "\n]\n";
    return json;
}

} // namespace quillcast::sim
