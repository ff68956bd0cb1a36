#pragma once

#include <set>
#include <string>

namespace quillcast::sim {

// The RSS feed of directory sites: site k links to http://siteHost(k):port/.
// Sites are listed from the highest number down.
std::string directoryFeed(int sites, int port);
// A large feed of made-up sites (http://site-00001.example/ ...) in a fixed
// shuffled order.
std::string benchmarkFeed(int items, int port);
// A feed that declares entities: nested ones that would expand to
// gigabytes, and an external one naming a file of the local disk. Its
// items' links use them.
std::string entityFeed(int port);
// A feed with a channel and no items.
std::string emptyFeed(int port);

// A small but complete zip archive holding one text file.
std::string softwareArchive();

std::string htmlPage(const std::string& title, const std::string& body);

// Pages of the maker's site; empty when the path is not one of them.
std::string makerPage(const std::string& path);

// Pages of directory site number `site`.
std::string siteFrontPage(int site);
std::string siteMemberPage(int site, bool loggedIn);
std::string siteLoginPage(int site, const std::string& path, const std::string& error);
// The login page, whose own script leaves for the login page of site `away`
// the moment a field gets typed into: a redirect in the middle of a fill.
std::string siteLeavingLoginPage(int site, const std::string& path, int away, int port);
// A page that frames the login page of site `framed`.
std::string siteFramedLoginPage(int site, int framed, int port);
// A page that writes console messages shaped like the program's own reports
// of completed frames, for the pages of its own site, and holds login fields
// whose form posts to site 2.
std::string siteSpoofPage(int site, int port);
std::string siteSignupPage(int site);
std::string siteSignupDonePage(int site);
std::string sitePenNamePage(int site, const std::string& notice);
// `tall` spreads the fields over a page far taller than a window;
// `resendOnChange` makes the page send its form whenever a field changes.
std::string siteSubmitPage(int site, const std::set<std::string>& omitted, bool tall = false,
                           bool resendOnChange = false);
// A page whose article form posts to the article page of site `target`, as
// the submit button `submitbtn` is pressed.
std::string sitePostAwayPage(int site, int target, int port);
std::string siteSubmitDonePage(int site);
std::string siteFramedPage(int site);
std::string sitePopupPage(int site, bool openOnLoad);
// An ordinary page that frames the maker's feed three times.
std::string siteFeedFramesPage(int site, int port);
// A page that sends the browser to the maker's address `path` as soon as it
// loads: by `location.href` ("href") or by a new window ("open").
std::string siteLeavingForMakerPage(int site, int port, const std::string& path,
                                    const std::string& how);
std::string notFoundPage();
std::string unavailablePage();
// An ordinary page that is no directory: it names the script's pages in its
// text and links to another site's sign-up page, but links to none of its own.
std::string sitePlainPage(int site);
// The front page's list of links to the script's pages.
std::string siteScriptLinks();

} // namespace quillcast::sim
