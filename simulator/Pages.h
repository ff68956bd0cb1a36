#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillcast::sim {

// One option of the article form's category list.
struct Category
{
    std::string value; // empty for a placeholder
    std::string html;  // the option's text as written in the page
};

// The built-in category lists, so that a program can be tried against each
// form a directory writes its list in. Site k gets list (k - 1) modulo
// kCategoryLists, so sites 1 to 6 show one each, site 7 the first again:
//   1  a placeholder first ("Select Category", empty value), then a simple
//      list that holds "Business" and "Writing"
//   2  a plain list, no placeholder: the first option is a category
//   3  "and" written "&" where the others write "and", and the other way
//      round ("Health and Fitness", "Home & Garden")
//   4  duplicates: "Business" and "Writing" twice each, with other ids
//   5  sub-categories under parents, indented with "&nbsp;&nbsp;-- "
//      ("Pets", then "Dogs" and "Cats" under it)
//   6  "General" first and "Other" last
// /__sim/set?categories= replaces a site's list while the simulator runs.
constexpr int kCategoryLists = 6;
std::vector<Category> siteCategories(int site);

// The pen name every site lists for the author before any is added.
extern const char* const kFirstPenName;

// The texts of the script's refusals.
extern const char* const kDuplicateArticleReason;
extern const char* const kEmptyBodyReason;
extern const char* const kPenNameTakenReason;
extern const char* const kPenNameYoursReason;
extern const char* const kEmptyPenNameReason;
extern const char* const kEmailTakenReason;
extern const char* const kPasswordsDifferReason;
extern const char* const kNoEmailReason;
extern const char* const kNoPasswordReason;

// `text` with &, <, > and " written as entities.
std::string htmlEscape(const std::string& text);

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
// The sign-up form; with reasons, the form again after a refused post,
// with the posted values but the passwords, and the reasons above it.
std::string siteSignupPage(int site, const std::vector<std::string>& reasons = {},
                           const std::map<std::string, std::string>& values = {});
std::string siteSignupDonePage(int site);
// The pen-name form; `notice` is a line of text above it, `reasons` a list
// of refusals above it, `name` the value its field holds.
std::string sitePenNamePage(int site, const std::string& notice,
                            const std::vector<std::string>& reasons = {},
                            const std::string& name = {});

// What the article page holds.
struct ArticleForm
{
    std::vector<Category> categories;
    std::vector<std::string> penNames; // the option values are 1, 2, ... in this order
    std::set<std::string> omitted;     // names of fields to leave out
    // The fields' values, as posted; a select shows the option whose value
    // is posted as selected.
    std::map<std::string, std::string> values;
    std::vector<std::string> reasons; // refusals, listed above the form
    bool tall = false;                // the fields spread over a page far taller than a window
    bool resendOnChange = false;      // the page sends its form whenever a field changes
};
std::string siteSubmitPage(int site, const ArticleForm& form);
// A page whose article form posts to the article page of site `target`, as
// the submit button `submitbtn` is pressed.
std::string sitePostAwayPage(int site, int target, int port);
std::string siteSubmitDonePage(int site);
// The answer of a site in mode refuse-text: a page without a form that has
// kDuplicateArticleReason inside other text.
std::string siteSubmitRefusedTextPage(int site);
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
