#include "Pages.h"

#include "Addresses.h"

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace quillcast::sim {

namespace {

// Leaves the rss and channel elements open, so each feed must end with kFeedEnd. entityFeed also
// searches this text for the rss tag.
std::string feedChannelStart(int port)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rss version=\"2.0\">\n<channel>\n"
           "<title>Article directories</title>\n"
           "<link>http://127.0.0.1:" +
           std::to_string(port) +
           "/directory/</link>\n"
           "<description>Directory sites that take article submissions</description>\n";
}

const char* const kFeedEnd = "</channel>\n</rss>\n";

// The three texts go in as they stand, without escaping. entityFeed needs this: its entity
// references must reach the parser as references.
std::string feedItem(const std::string& title, const std::string& link,
                     const std::string& description)
{
    return "<item>\n<title>" + title + "</title>\n<link>" + link + "</link>\n<description>" +
           description + "</description>\n</item>\n";
}

std::string siteTitle(int site, const std::string& page)
{
    return "Site " + std::to_string(site) + " - " + page;
}

std::string valueOf(const std::map<std::string, std::string>& values, const char* name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : htmlEscape(found->second);
}

// The article fields; `omitted` names fields to leave out, `values` what
// they hold.
std::string articleFields(const std::set<std::string>& omitted,
                          const std::map<std::string, std::string>& values = {})
{
    const auto wanted = [&](const char* name) { return omitted.count(name) == 0; };
    std::string html;
    if (wanted("f_arttitle"))
        html += "<p>Title: <input type=\"text\" name=\"f_arttitle\" id=\"f_arttitle\" "
                "size=\"60\" value=\"" +
                valueOf(values, "f_arttitle") + "\"></p>\n";
    if (wanted("f_artsummary"))
        html += "<p>Summary:<br><textarea name=\"f_artsummary\" id=\"f_artsummary\" rows=\"4\" "
                "cols=\"60\">\n" +
                valueOf(values, "f_artsummary") + "</textarea></p>\n";
    if (wanted("f_artbody"))
        html += "<p>Body:<br><textarea name=\"f_artbody\" id=\"f_artbody\" rows=\"12\" "
                "cols=\"60\">\n" +
                valueOf(values, "f_artbody") + "</textarea></p>\n";
    if (wanted("f_artres"))
        html += "<p>About the author:<br><textarea name=\"f_artres\" id=\"f_artres\" rows=\"4\" "
                "cols=\"60\">\n" +
                valueOf(values, "f_artres") + "</textarea></p>\n";
    if (wanted("f_artkey"))
        html += "<p>Keywords: <input type=\"text\" name=\"f_artkey\" id=\"f_artkey\" "
                "size=\"60\" value=\"" +
                valueOf(values, "f_artkey") + "\"></p>\n";
    return html;
}

// A <select> of (value, text as HTML) pairs; the first option whose value
// is `chosen` is marked selected.
std::string selectField(const char* name, const std::vector<Category>& options,
                        const std::string* chosen)
{
    std::string html =
        std::string("<select size=\"1\" name=\"") + name + "\" id=\"" + name + "\">\n";
    bool marked = false;
    for (const Category& option : options) {
        const bool selected = !marked && chosen && *chosen == option.value;
        marked = marked || selected;
        html += "<option value=\"" + htmlEscape(option.value) + "\"" +
                (selected ? " selected" : "") + ">" + option.html + "</option>\n";
    }
    return html + "</select>";
}

// The script's list of refusals, one item each.
std::string reasonList(const std::vector<std::string>& reasons, const char* attributes)
{
    if (reasons.empty())
        return std::string();
    std::string html = std::string("<ul") + attributes + ">";
    for (const std::string& reason : reasons)
        html += "<li>" + reason + "</li>";
    return html + "</ul>\n";
}

// Computes the checksum that zip records for a file, bit by bit with the reflected CRC-32
// polynomial instead of a lookup table.
uint32_t crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // Without the cast, a byte of 0x80 or above could be sign-extended and would then disturb
        // the upper 24 bits too.
        crc ^= static_cast<unsigned char>(c);
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest byte first: 0x04034b50 with 4 bytes becomes 50 4b 03 04. With 2 bytes the
// upper half of the value is dropped. More than 4 would shift past the width of the type.
void putLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

const char* const kFirstPenName = "Guest Writer";
const char* const kDuplicateArticleReason =
    "Sorry, this article has already been submitted to our directory. Please submit another "
    "article or choose another title";
const char* const kEmptyBodyReason = "Please enter the article body";
const char* const kPenNameTakenReason = "This Pen Name was already used by another Author";
const char* const kPenNameYoursReason = "This Pen Name was already used by You";
const char* const kEmptyPenNameReason = "Please enter a Pen Name";
const char* const kEmailTakenReason = "This e-mail address is already registered";
const char* const kPasswordsDifferReason = "The passwords do not match";
const char* const kNoEmailReason = "Please enter your e-mail address";
const char* const kNoPasswordReason = "Please enter a password";

std::string htmlEscape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::vector<Category> siteCategories(int site)
{
    // The ids are not positions, as a directory's own database gives them.
    static const std::vector<Category> lists[kCategoryLists] = {
        {{"", "Select Category"},
         {"3", "Business"},
         {"7", "Computers and Technology"},
         {"12", "Health &amp; Fitness"},
         {"15", "Home and Garden"},
         {"21", "Travel"},
         {"24", "Writing"}},
        {{"2", "Arts and Entertainment"},
         {"3", "Business"},
         {"7", "Computers and Technology"},
         {"12", "Health &amp; Fitness"},
         {"15", "Home and Garden"},
         {"21", "Travel"},
         {"24", "Writing"}},
        {{"", "-- Choose a category --"},
         {"4", "Business"},
         {"8", "Computers &amp; Technology"},
         {"11", "Health and Fitness"},
         {"16", "Home &amp; Garden"},
         {"20", "Travel and Leisure"},
         {"25", "Writing and Speaking"}},
        {{"", "Select Category"},
         {"3", "Business"},
         {"7", "Computers and Technology"},
         {"9", "Business"},
         {"12", "Health &amp; Fitness"},
         {"24", "Writing"},
         {"31", "Writing"}},
        {{"", "Select Category"},
         {"3", "Business"},
         {"5", "&nbsp;&nbsp;-- Marketing"},
         {"6", "&nbsp;&nbsp;-- Small Business"},
         {"40", "Pets"},
         {"41", "&nbsp;&nbsp;-- Dogs"},
         {"42", "&nbsp;&nbsp;-- Cats"},
         {"24", "Writing"},
         {"26", "&nbsp;&nbsp;-- Poetry"}},
        {{"1", "General"},
         {"3", "Business"},
         {"12", "Health &amp; Fitness"},
         {"24", "Writing"},
         {"99", "Other"}},
    };
    return lists[(site - 1) % kCategoryLists];
}

std::string directoryFeed(int sites, int port)
{
    std::string feed = feedChannelStart(port);
    // Counts down, so the highest site number comes first in the feed. Site 0 is never listed, and
    // a count of 0 leaves a channel without items.
    for (int site = sites; site >= 1; --site) {
        const std::string link = "http://" + siteHost(site) + ":" + std::to_string(port) + "/";
        feed +=
            feedItem("Site " + std::to_string(site), link,
                     "Practice directory number " + std::to_string(site) + " for general articles");
    }
    return feed + kFeedEnd;
}

std::string benchmarkFeed(int items, int port)
{
    // The count must not be negative, because the cast would turn it into a huge size.
    std::vector<int> order(static_cast<size_t>(items));
    std::iota(order.begin(), order.end(), 1);
    // A fixed seed and a hand-written shuffle give the same order everywhere.
    std::mt19937 random(473u);
    // Swaps each place, from the last down, with one at or before it, so every number from 1 to
    // items stays in the list exactly once. The standard fixes what mt19937 returns, but not how
    // std::shuffle uses it. Lists of 0 or 1 items skip the loop.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[random() % i]);

    std::string feed = feedChannelStart(port);
    // An item with a five-digit number takes 139 bytes, so 160 leaves some room and spares
    // repeated reallocation.
    feed.reserve(feed.size() + order.size() * 160);
    for (const int number : order) {
        char digits[16];
        // Pads with zeros, so 42 becomes 00042. Sixteen bytes hold any 32-bit int with its sign
        // and terminator.
        std::snprintf(digits, sizeof digits, "%05d", number);
        feed += feedItem(std::string("Directory ") + digits,
                         std::string("http://site-") + digits + ".example/",
                         std::string("Generated directory ") + digits);
    }
    return feed + kFeedEnd;
}

std::string entityFeed(int port)
{
    std::string doctype = "<!DOCTYPE rss [\n<!ENTITY lol0 \"lol\">\n";
    // Each level refers ten times to the one below, so lol2 stands for 100 copies of the base text
    // and lol9 for 1,000,000,000. The feed stays small; only a parser that expands the entities
    // meets the full size.
    for (int level = 1; level <= 9; ++level) {
        std::string previous = "&lol" + std::to_string(level - 1) + ";";
        std::string value;
        for (int i = 0; i < 10; ++i)
            value += previous;
        doctype += "<!ENTITY lol" + std::to_string(level) + " \"" + value + "\">\n";
    }
    doctype += "<!ENTITY local SYSTEM \"file:///etc/passwd\">\n]>\n";
    std::string feed = feedChannelStart(port);
    // A document type must stand after the XML declaration and before the root element, hence the
    // insertion right at the rss tag. If feedChannelStart stopped writing that tag, find would
    // return npos and insert would throw.
    feed.insert(feed.find("<rss"), doctype);
    feed += feedItem("Site 1", "http://127.0.0.2:" + std::to_string(port) + "/", "A real site");
    feed += feedItem("Laughs", "http://laughs.test/&lol9;", "Nested entities");
    feed += feedItem("Local", "http://local.test/&local;", "An external entity");
    return feed + kFeedEnd;
}

std::string emptyFeed(int port)
{
    return feedChannelStart(port) + kFeedEnd;
}

// Writes a zip with one uncompressed file: local header, name and content, then the central
// directory, then the end record. The time and date are fixed, so the bytes are the same on every
// call.
std::string softwareArchive()
{
    const std::string name = "readme.txt";
    const std::string content = "Quillcast offline demo package.\n";
    const uint32_t crc = crc32(content);
    const uint32_t dosTime = 0;
    // The year since 1980 starts at bit 9, the month at bit 5 and the day at bit 0: 41 * 512 + 32
    // + 1 = 21025.
    const uint32_t dosDate = ((2021 - 1980) << 9) | (1 << 5) | 1;

    std::string zip;
    putLittleEndian(zip, 0x04034b50, 4); // local file header
    putLittleEndian(zip, 10, 2);         // version needed
    putLittleEndian(zip, 0, 2);          // flags
    putLittleEndian(zip, 0, 2);          // stored
    putLittleEndian(zip, dosTime, 2);
    putLittleEndian(zip, dosDate, 2);
    putLittleEndian(zip, crc, 4);
    // The compressed and the plain size are equal because the content is stored as it is.
    putLittleEndian(zip, static_cast<uint32_t>(content.size()), 4);
    putLittleEndian(zip, static_cast<uint32_t>(content.size()), 4);
    putLittleEndian(zip, static_cast<uint32_t>(name.size()), 2);
    putLittleEndian(zip, 0, 2);
    zip += name;
    zip += content;

    // Taken before the directory is written, since the end record must say where it starts: 30
    // header bytes + 10 for the name + 32 for the content = 72.
    const uint32_t directoryOffset = static_cast<uint32_t>(zip.size());
    putLittleEndian(zip, 0x02014b50, 4); // central directory entry
    putLittleEndian(zip, 20, 2);         // made by
    putLittleEndian(zip, 10, 2);         // version needed
    putLittleEndian(zip, 0, 2);
    putLittleEndian(zip, 0, 2);
    // From here to the name length the values repeat the local header, and the two sets must stay
    // equal.
    putLittleEndian(zip, dosTime, 2);
    putLittleEndian(zip, dosDate, 2);
    putLittleEndian(zip, crc, 4);
    putLittleEndian(zip, static_cast<uint32_t>(content.size()), 4);
    putLittleEndian(zip, static_cast<uint32_t>(content.size()), 4);
    putLittleEndian(zip, static_cast<uint32_t>(name.size()), 2);
    putLittleEndian(zip, 0, 2); // extra
    putLittleEndian(zip, 0, 2); // comment
    putLittleEndian(zip, 0, 2); // disk
    putLittleEndian(zip, 0, 2); // internal attributes
    putLittleEndian(zip, 0, 4); // external attributes
    // Zero because the only local header opens the archive.
    putLittleEndian(zip, 0, 4); // local header offset
    zip += name;
    // Measured before the end record is added: 46 fixed bytes + 10 for the name = 56.
    const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directoryOffset;

    putLittleEndian(zip, 0x06054b50, 4); // end of central directory
    putLittleEndian(zip, 0, 2);
    putLittleEndian(zip, 0, 2);
    // Entries on this disk, then entries in total; a second file would have to raise both.
    putLittleEndian(zip, 1, 2);
    putLittleEndian(zip, 1, 2);
    putLittleEndian(zip, directorySize, 4);
    putLittleEndian(zip, directoryOffset, 4);
    putLittleEndian(zip, 0, 2);
    return zip;
}

// Title and body are inserted unescaped, which lets callers pass markup and scripts.
// siteLeavingLoginPage relies on the closing body tag written here.
std::string htmlPage(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
           "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n" + body + "</body>\n</html>\n";
}

std::string makerPage(const std::string& path)
{
    // The path is compared whole, so it must come without its query: the forum index links to
    // viewtopic.php?t=1, but only the bare path matches below. An unknown path, including that of
    // the zip file, gives an empty string, which a real page never is.
    if (path == "/")
        return htmlPage("Quillcast - Home",
                        "<p>Quillcast sends one article to many article directories.</p>\n"
                        "<p><a href=\"/software.html\">Download</a> | "
                        "<a href=\"/phpBB2/index.php\">Forum</a></p>\n");
    if (path == "/software.html")
        return htmlPage("Quillcast - Software",
                        "<p>The newest version: <a href=\"/software/quillcast.zip\">"
                        "quillcast.zip</a></p>\n");
    if (path == "/phpBB2/index.php")
        return htmlPage("Quillcast Forum - Index",
                        "<p><a href=\"/phpBB2/viewtopic.php?t=1\">Welcome</a></p>\n");
    if (path == "/phpBB2/viewtopic.php")
        return htmlPage("Quillcast Forum - Topic", "<p>Questions and answers.</p>\n");
    return std::string();
}

std::string siteScriptLinks()
{
    return "<ul>\n"
           "<li><a href=\"/index.php\">Member area</a></li>\n"
           "<li><a href=\"/login.php\">Log in</a></li>\n"
           "<li><a href=\"/signup.php\">Sign up</a></li>\n"
           "<li><a href=\"/penname.php\">Pen names</a></li>\n"
           "<li><a href=\"/submitarticles.php\">Submit an article</a></li>\n"
           "<li><a href=\"/framed.php\">Framed page</a></li>\n"
           "<li><a href=\"/popup.php\">Pop-up page</a></li>\n"
           "</ul>\n";
}

std::string siteFrontPage(int site)
{
    return htmlPage(siteTitle(site, "Home"), siteScriptLinks());
}

std::string sitePlainPage(int site)
{
    // The script names appear only as plain text or in a link to another host. Code that searches
    // the raw text, instead of this site's own links, would take the parked page for a working
    // directory.
    return htmlPage(
        siteTitle(site, "Parked"),
        "<p>This domain is parked. The directory that ran here (signup.php, penname.php, "
        "login.php, submitarticles.php) has closed.</p>\n"
        "<p><a href=\"/about.html\">About this domain</a> | "
        "<a href=\"http://directory.example/signup.php\">Another directory</a></p>\n"
        "<form method=\"get\" action=\"/search.php\"><input name=\"q\"></form>\n");
}

std::string siteMemberPage(int site, bool loggedIn)
{
    // The login state changes only the first paragraph. The explicit std::string is needed because
    // two character pointers cannot be joined with +.
    return htmlPage(siteTitle(site, "Member Area"),
                    std::string(loggedIn ? "<p>You are logged in.</p>\n"
                                         : "<p>Please <a href=\"/login.php\">log in</a>.</p>\n") +
                        "<p><a href=\"/submitarticles.php\">Submit an article</a> | "
                        "<a href=\"/penname.php\">Pen names</a></p>\n");
}

std::string siteLoginPage(int site, const std::string& path, const std::string& error)
{
    std::string body;
    if (!error.empty())
        body += "<p class=\"error\">" + error + "</p>\n";
    body += "<form method=\"post\" action=\"" + path +
            "\">\n"
            "<p>E-mail address: <input type=\"text\" name=\"f_username\" id=\"f_username\"></p>\n"
            "<p>Password: <input type=\"password\" name=\"f_password\" id=\"f_password\"></p>\n"
            "<input type=\"hidden\" name=\"action\" value=\"login\">\n"
            "<p><input type=\"submit\" name=\"B7\" value=\"Login\"></p>\n"
            "</form>\n";
    return htmlPage(siteTitle(site, "Login"), body);
}

std::string siteLeavingLoginPage(int site, const std::string& path, int away, int port)
{
    const std::string target =
        "http://" + siteHost(away) + ":" + std::to_string(port) + "/login.php";
    std::string page = siteLoginPage(site, path, {});
    // Searching from the end finds the real closing tag, so the script lands after the form. The
    // first input event anywhere in the document then sends the browser to the other site's login
    // page, while the form is still being filled in.
    page.insert(page.rfind("</body>"), "<script>\n"
                                       "document.addEventListener('input', function () {\n"
                                       "  location.href = '" +
                                           target +
                                           "';\n"
                                           "}, { once: true });\n"
                                           "</script>\n");
    return page;
}

std::string siteFramedLoginPage(int site, int framed, int port)
{
    const std::string login =
        "http://" + siteHost(framed) + ":" + std::to_string(port) + "/login.php";
    // The outer page has no login fields of its own; they can be reached only through the frame,
    // whose host differs whenever framed is not site.
    return htmlPage(siteTitle(site, "Framed login"),
                    "<p>Log in below.</p>\n<iframe name=\"login\" src=\"" + login +
                        "\" width=\"600\" height=\"300\"></iframe>\n");
}

std::string siteSpoofPage(int site, int port)
{
    const std::string own = "http://" + siteHost(site) + ":" + std::to_string(port);
    const std::string other = "http://" + siteHost(2) + ":" + std::to_string(port);
    std::string body = "<form method=\"post\" action=\"" + other +
                       "/login.php\">\n"
                       "<p><input type=\"text\" name=\"f_username\" id=\"f_username\"></p>\n"
                       "<p><input type=\"password\" name=\"f_password\" id=\"f_password\"></p>\n"
                       "<p><input type=\"submit\" name=\"B7\" value=\"Login\"></p>\n"
                       "</form>\n"
                       "<script>\n"
                       "var urls = ['" +
                       own + "/login.php', '" + own + "/submitarticles.php', '" + own +
                       "/penname.php', 'http://127.0.0.1:" + std::to_string(port) +
                       "/directory/rss.php?c=473'];\n"
                       "var tokens = ['', '0', 'ffffffffffffffffffffffffffffffff', "
                       "'quillcast-frames'];\n"
                       "function spoof() {\n"
                       "  urls.forEach(function (url) {\n"
                       "    tokens.forEach(function (token) {\n"
                       "      var line = token + JSON.stringify(url);\n"
                       "      console.log(line);\n"
                       "      console.info(line);\n"
                       "      eval('console.log(' + JSON.stringify(line) + ')\\n'\n"
                       "           + '//# sourceURL=userscript:quillcast-frames');\n"
                       "    });\n"
                       "  });\n"
                       "}\n"
                       "spoof();\n"
                       "window.addEventListener('load', spoof);\n"
                       "var rounds = 0;\n"
                       "var timer = setInterval(function () {\n"
                       "  spoof();\n"
                       "  if (++rounds < 10) return;\n"
                       "  clearInterval(timer);\n"
                       "  document.documentElement.setAttribute('data-forged', 'all');\n"
                       "}, 200);\n"
                       "</script>\n";
    return htmlPage(siteTitle(site, "Reports"), body);
}

std::string siteSignupPage(int site, const std::vector<std::string>& reasons,
                           const std::map<std::string, std::string>& values)
{
    const auto text = [&values](const char* label, const char* name, const char* type = "text") {
        const auto value = values.find(name);
        // A refused form shows what was posted again, but never a password.
        const std::string shown = value == values.end() || std::string(type) == "password"
                                      ? std::string()
                                      : " value=\"" + htmlEscape(value->second) + "\"";
        return std::string("<p>") + label + ": <input type=\"" + type + "\" name=\"" + name +
               "\" id=\"" + name + "\"" + shown + "></p>\n";
    };
    std::string body = reasonList(reasons, " class=\"errors\"");
    body += "<form method=\"post\" action=\"/signup.php\">\n";
    body += text("E-mail address", "f_emailaddress");
    body += text("E-mail address again", "f_reemailaddress");
    body += text("Password", "f_password", "password");
    body += text("Password again", "f_repassword", "password");
    body += text("First name", "f_fname");
    body += text("Last name", "f_lname");
    body += text("Address", "f_address1");
    body += text("Address (second line)", "f_address2");
    body += text("City", "f_city");
    body += text("State", "f_state");
    body += "<p>Country: <select name=\"f_country_id\" id=\"f_country_id\">\n";
    for (int id = 1; id <= 178; ++id)
        body += "<option value=\"" + std::to_string(id) + "\">Country " + std::to_string(id) +
                "</option>\n";
    body += "</select></p>\n";
    body += text("Phone", "f_phone");
    body += text("Fax", "f_fax");
    body += "<p><input type=\"checkbox\" name=\"f_terms\" id=\"f_terms\" value=\"1\"> "
            "I agree to the terms</p>\n"
            "<p><input type=\"submit\" name=\"sumbit\" value=\"Sign up\"></p>\n"
            "</form>\n";
    return htmlPage(siteTitle(site, "Sign Up"), body);
}

std::string siteSignupDonePage(int site)
{
    return htmlPage(siteTitle(site, "Sign Up"), "<p>Thank you for registering.</p>\n");
}

std::string sitePenNamePage(int site, const std::string& notice,
                            const std::vector<std::string>& reasons, const std::string& name)
{
    std::string body;
    if (!notice.empty())
        body += "<p class=\"notice\">" + notice + "</p>\n";
    body += reasonList(reasons, "");
    body += "<form method=\"post\" action=\"/penname.php\">\n"
            "<p>Pen name: <input type=\"text\" name=\"f_penname\" id=\"f_penname\" value=\"" +
            htmlEscape(name) +
            "\"></p>\n"
            "<p><input type=\"submit\" name=\"submit\" value=\"Add\"></p>\n"
            "</form>\n";
    return htmlPage(siteTitle(site, "Pen Names"), body);
}

std::string siteSubmitPage(int site, const ArticleForm& form)
{
    const auto posted = [&](const char* name) {
        const auto found = form.values.find(name);
        return found == form.values.end() ? nullptr : &found->second;
    };
    std::string body;
    if (form.tall)
        body += "<style>#articleform p { margin: 0 0 900px 0; }</style>\n";
    body += reasonList(form.reasons, " class=\"errors\"");
    body += "<form method=\"post\" action=\"/submitarticles.php\" id=\"articleform\">\n";
    if (form.omitted.count("f_pennameid") == 0) {
        std::vector<Category> penNames;
        for (size_t i = 0; i < form.penNames.size(); ++i)
            penNames.push_back({std::to_string(i + 1), htmlEscape(form.penNames[i])});
        body += "<p>Pen name: " + selectField("f_pennameid", penNames, posted("f_pennameid")) +
                "</p>\n";
    }
    if (form.omitted.count("f_categoryid") == 0)
        body +=
            "<p>Category: " + selectField("f_categoryid", form.categories, posted("f_categoryid")) +
            "</p>\n";
    body += articleFields(form.omitted, form.values);
    body += "<input type=\"hidden\" name=\"act\" value=\"add\">\n"
            "<input type=\"hidden\" name=\"input_events\" id=\"input_events\" value=\"0\">\n"
            "<p><input type=\"submit\" name=\"submitbtn\" value=\"Submit Article\"></p>\n"
            "</form>\n"
            "<script>\n"
            "(function () {\n"
            "  var form = document.getElementById('articleform');\n"
            "  var counter = document.getElementById('input_events');\n"
            "  var fields = form.querySelectorAll('input, textarea, select');\n"
            "  for (var i = 0; i < fields.length; ++i) {\n"
            "    if (fields[i] === counter || fields[i].type === 'submit') continue;\n"
            "    fields[i].addEventListener('input', function () {\n"
            "      counter.value = String(Number(counter.value) + 1);\n"
            "    });\n"
            "  }\n"
            "})();\n"
            "</script>\n";
    if (form.resendOnChange)
        body += "<script>\n"
                "document.getElementById('articleform').addEventListener('change', function () {\n"
                "  this.submit();\n"
                "});\n"
                "</script>\n";
    return htmlPage(siteTitle(site, "Submit Articles"), body);
}

std::string sitePostAwayPage(int site, int target, int port)
{
    std::string body = "<form method=\"post\" action=\"http://" + siteHost(target) + ":" +
                       std::to_string(port) + "/submitarticles.php\">\n";
    body += articleFields({});
    body += "<input type=\"hidden\" name=\"act\" value=\"add\">\n"
            "<p><input type=\"submit\" name=\"submitbtn\" value=\"Submit Article\"></p>\n"
            "</form>\n";
    return htmlPage(siteTitle(site, "Post Away"), body);
}

std::string siteSubmitDonePage(int site)
{
    return htmlPage(siteTitle(site, "Submit Articles"), "<p>Article received.</p>\n");
}

std::string siteSubmitRefusedTextPage(int site)
{
    return htmlPage(siteTitle(site, "Submit Articles"),
                    std::string("<p>Thank you for your submission. ") + kDuplicateArticleReason +
                        ". You may go back to the <a href=\"/index.php\">member area</a>.</p>\n");
}

std::string siteFramedPage(int site)
{
    // This form has all five article fields but no submit button; the frames load further pages of
    // the same site beside it.
    std::string body = "<form method=\"post\" action=\"/submitarticles.php\">\n";
    body += articleFields({});
    body += "</form>\n"
            "<iframe name=\"members\" src=\"/index.php\" width=\"600\" height=\"200\"></iframe>\n"
            "<iframe name=\"submit\" src=\"/submitarticles.php\" width=\"600\" "
            "height=\"400\"></iframe>\n";
    return htmlPage(siteTitle(site, "Framed"), body);
}

std::string sitePopupPage(int site, bool openOnLoad)
{
    std::string body = "<p><button type=\"button\" id=\"open\" name=\"open\" "
                       "onclick=\"openPopup()\">Open</button></p>\n"
                       "<script>\n"
                       "function openPopup() {\n"
                       "  window.open('/index.php', 'pop', 'width=400,height=300');\n"
                       "}\n";
    // Without this line the window opens only on a click, which browsers treat more leniently than
    // opening on load.
    if (openOnLoad)
        body += "window.addEventListener('load', openPopup);\n";
    body += "</script>\n";
    return htmlPage(siteTitle(site, "Popup"), body);
}

std::string siteFeedFramesPage(int site, int port)
{
    const std::string feed =
        "http://127.0.0.1:" + std::to_string(port) + "/directory/rss.php?c=473";
    std::string body;
    for (int i = 0; i < 3; ++i)
        body += "<iframe src=\"" + feed + "\" width=\"300\" height=\"100\"></iframe>\n";
    return htmlPage(siteTitle(site, "Feeds"), body);
}

std::string siteLeavingForMakerPage(int site, int port, const std::string& path,
                                    const std::string& how)
{
    const std::string target = "http://127.0.0.1:" + std::to_string(port) + path;
    // Only "open" keeps this page and uses a second window; any other value, even an empty one,
    // navigates away. The path follows the port directly, so it must begin with a slash.
    const std::string go = how == "open" ? "window.open('" + target + "', 'away');\n"
                                         : "location.href = '" + target + "';\n";
    return htmlPage(siteTitle(site, "Leaving"),
                    "<script>\nwindow.addEventListener('load', function () {\n" + go +
                        "});\n</script>\n");
}

std::string notFoundPage()
{
    // The string is only the body; the status code has to be sent separately.
    return htmlPage("404 Not Found", "<p>The requested page does not exist.</p>\n");
}

std::string unavailablePage()
{
    return htmlPage("503 Service Unavailable", "<p>The site is down for maintenance.</p>\n");
}

} // namespace quillcast::sim
