/*
 * Holds the settings and the request record shared by the server threads. The options are fixed at
 * construction and read without a lock; the values that can change later, the session counter, the
 * record and the log are used under one mutex. Each request is kept in memory and, if a log file
 * is open, also written there as one line of JSON.
 */
#include "State.h"

#include "Text.h"

#include <utility>

namespace quillcast::sim {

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
