// Checks quillcast-sim through the test harness: the feed, the request
// record, the login modes, the control endpoints, the per-site modes and
// the script's own answers: the article form, its category lists,
// refused and taken articles and pen names.

#include "support/Simulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using quillcast::test::Simulator;

namespace {

// Holds one feed entry as plain text. A field stays empty when its element is missing from the
// item, so a test has to check for that itself.
struct FeedItem
{
    QString title;
    QString link;
    QString description;
};

// Reads the items of an RSS document; `error` receives the parser's complaint.
QList<FeedItem> parseFeed(const QByteArray& xml, QString* error)
{
    QList<FeedItem> items;
    QXmlStreamReader reader(xml);
    // Null outside an item, which keeps the channel's own title, link and description out of the
    // result. It points into the list, and an append may move the elements, so it is set anew
    // right after each append.
    FeedItem* current = nullptr;
    // atEnd() also turns true after a parse error, so a broken document ends the loop too. The
    // items read up to that point are still returned, and the caller has to look at the error text
    // to tell the two cases apart.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("item")) {
                items.append(FeedItem{});
                current = &items.last();
            } else if (current && reader.name() == QLatin1String("title")) {
                // Reads on to the closing tag, so the end of this element is already consumed when
                // the loop calls readNext() again.
                current->title = reader.readElementText();
            } else if (current && reader.name() == QLatin1String("link")) {
                current->link = reader.readElementText();
            } else if (current && reader.name() == QLatin1String("description")) {
                current->description = reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            current = nullptr;
        }
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return items;
}

// Returns the text of the first title element, or an empty string when the page has none. The
// pattern stops at the next '<' and does not decode entities.
QString titleOf(const QByteArray& html)
{
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    return title.match(QString::fromUtf8(html)).captured(1);
}

// Builds a form body from the fields in the order given, keeping duplicates. Names and values are
// encoded as UTF-8 first, so a separator inside a value cannot split it: "a b&c" becomes
// "a%20b%26c". A space never turns into '+' here.
QByteArray formEncode(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding();
    }
    return body;
}

const QByteArray kFormType = "application/x-www-form-urlencoded";

const QString kDuplicateArticle =
    QStringLiteral("Sorry, this article has already been submitted to our directory. Please "
                   "submit another article or choose another title");
const QString kEmptyBody = QStringLiteral("Please enter the article body");
const QString kPenNameTaken = QStringLiteral("This Pen Name was already used by another Author");
const QString kPenNameYours = QStringLiteral("This Pen Name was already used by You");

struct Option
{
    QString value;
    QString text; // as written in the page
    bool selected = false;
};

// The options of the <select> named `name`, in page order.
QList<Option> optionsOf(const QByteArray& html, const QString& name)
{
    const QString page = QString::fromUtf8(html);
    const QRegularExpression select("<select[^>]*\\bname=\"" + QRegularExpression::escape(name) +
                                        "\"[^>]*>(.*?)</select>",
                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression option(
        QStringLiteral("<option value=\"([^\"]*)\"( selected)?>([^<]*)</option>"));
    QList<Option> options;
    auto it = option.globalMatch(select.match(page).captured(1));
    while (it.hasNext()) {
        const auto match = it.next();
        options.append({match.captured(1), match.captured(3), match.hasCaptured(2)});
    }
    return options;
}

QStringList textsOf(const QList<Option>& options)
{
    QStringList texts;
    for (const Option& option : options)
        texts.append(option.text);
    return texts;
}

// The <li> items of the first list that opens with `listStart`; empty when
// the page has no such list.
QStringList reasonsOf(const QByteArray& html, const QString& listStart)
{
    const QString page = QString::fromUtf8(html);
    const qsizetype start = page.indexOf(listStart);
    if (start < 0)
        return {};
    const QString list = page.mid(start, page.indexOf(QLatin1String("</ul>"), start) - start);
    static const QRegularExpression item(QStringLiteral("<li>(.*?)</li>"));
    QStringList reasons;
    auto it = item.globalMatch(list);
    while (it.hasNext())
        reasons.append(it.next().captured(1));
    return reasons;
}

// The article form, posted as a browser sends it.
QByteArray articlePost(const QString& title, const QString& body)
{
    return formEncode({{"f_pennameid", "1"},
                       {"f_categoryid", "24"},
                       {"f_arttitle", title},
                       {"f_artsummary", "A summary"},
                       {"f_artbody", body},
                       {"f_artres", "About me"},
                       {"f_artkey", "one, two"},
                       {"act", "add"},
                       {"submitbtn", "Submit Article"}});
}

} // namespace

class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function, and before each row of a data-driven one.
    void init();

    void feedListsEverySiteUnsorted();
    void feedLinksReachTheSites();
    void feedCanBeBrokenOrFail();
    void feedCanBeHostile();
    void hostilePagesPointAtTheSiteAsked();
    void loginPostIsRecordedExactly();
    void multipartPostIsRecordedExactly();
    void refusedLoginShowsTheLoginPageAgain();
    void nextVersionCanBeChanged();
    void commandLineSetsSitesAndVersion();
    void controlRequestsAreNotRecorded();
    void submitPageCanOmitTheSummary();
    void articleFormHasTheScriptsFields_data();
    void articleFormHasTheScriptsFields();
    void categoryListsTakeEachForm_data();
    void categoryListsTakeEachForm();
    void categoryListCanBeReplaced_data();
    void categoryListCanBeReplaced();
    void articlePostsAreTakenOrRefused_data();
    void articlePostsAreTakenOrRefused();
    void penNamePageAnswers_data();
    void penNamePageAnswers();
    void signupsMakeAccountsThatLoginsNeed_data();
    void signupsMakeAccountsThatLoginsNeed();
    void badSiteSettingsAreRefused_data();
    void badSiteSettingsAreRefused();
    void unknownPathsAreNotFound();
    void softwareArchiveIsAZip();
    void logFileGetsOneLinePerRequest();
    void recordNamesTheUserAgent();
    void siteModesAnswer_data();
    void siteModesAnswer();
    void refusingSiteRefusesConnections();
    void silentSiteAcceptsAndNeverAnswers();
    void hopEndsOnTheMemberPageOfTheSameSite();
    void hugePageHasTheLinksOnlyAtItsEnd();
    void articlePostModesAnswerAsAsked_data();
    void articlePostModesAnswerAsAsked();
    void aPageCanPostTheArticleToAnotherSite();
    void badSiteModesAreRefused_data();
    void badSiteModesAreRefused();
    void aThousandSitesEachHaveTheirAddress();

private:
    static constexpr int kSites = 4;
    Simulator sim_;
    // Sites 1..9: refuse, silent, 404, 503, plain, moved, hop, loop, huge.
    Simulator modes_;
};

void TestSimulator::initTestCase()
{
    QVERIFY2(sim_.start({QStringLiteral("--sites"), QString::number(kSites)}),
             qPrintable(sim_.errorString()));
    QVERIFY(sim_.port() > 0);
    // Sites 5 and 6 are both made plain, then site 6 is set again to moved, so the rows for site 6
    // can show that the later option wins. Site 10 gets no mode and serves as the ordinary one for
    // comparison.
    QVERIFY2(
        modes_.start({"--sites",     "10",          "--site-mode", "1=refuse",    "--site-mode",
                      "2=silent",    "--site-mode", "3=404",       "--site-mode", "4=503",
                      "--site-mode", "5,6=plain",   "--site-mode", "6=moved",     "--site-mode",
                      "7=hop",       "--site-mode", "8=loop",      "--site-mode", "9=huge"}),
        qPrintable(modes_.errorString()));
}

void TestSimulator::init()
{
    // Many tests compare the exact number of recorded requests, so the record has to be empty when
    // they begin.
    QVERIFY(sim_.reset());
    // These three settings are changed by some tests, and a test that fails halfway does not put
    // them back. Setting them here keeps the tests independent of their order.
    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("ok")));
    QVERIFY(sim_.set(QStringLiteral("login"), QStringLiteral("accept")));
    QVERIFY(sim_.set(QStringLiteral("nextver"), QStringLiteral("122")));
}

void TestSimulator::feedListsEverySiteUnsorted()
{
    const auto reply = Simulator::get(QUrl(sim_.makerHost() + "/directory/rss.php?c=473"));
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("Content-Type").startsWith("application/rss+xml"));

    QString error;
    const QList<FeedItem> items = parseFeed(reply.body, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(items.size(), kSites);

    QStringList links;
    QStringList titles;
    for (const FeedItem& item : items) {
        // Each title names the site its link points at.
        const int k = item.title.mid(QStringLiteral("Site ").size()).toInt();
        // A title without a number gives k = 0, and the rebuilt "Site 0" then differs from it.
        // Comparing the whole title also catches text after the number.
        QCOMPARE(item.title, QStringLiteral("Site %1").arg(k));
        QCOMPARE(item.link, sim_.siteUrl(k));
        QVERIFY(!item.description.isEmpty());
        // Keeps plain web addresses out of the descriptions, so that the link element is where a
        // reader has to take the site's address from.
        QVERIFY2(!item.description.contains(QLatin1String("http:"), Qt::CaseInsensitive),
                 qPrintable(item.description));
        links.append(item.link);
        titles.append(item.title);
    }
    // Built in site order, which is also text order as long as the last part of the address has
    // one digit.
    QStringList expected;
    for (int k = 1; k <= kSites; ++k)
        expected.append(sim_.siteUrl(k));
    QStringList sortedLinks = links;
    sortedLinks.sort();
    // Equal sorted lists mean that each site is present exactly once, whatever the order in the
    // feed.
    QCOMPARE(sortedLinks, expected);
    QStringList sortedTitles = titles;
    sortedTitles.sort();
    // The order in the feed must differ from the sorted one, so that code relying on a sorted feed
    // would show itself.
    QVERIFY2(titles != sortedTitles, qPrintable(titles.join(", ")));

    const auto recorded = sim_.requestsTo(QStringLiteral("/directory/rss.php"), "GET");
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded[0]["host"].toString(), QStringLiteral("127.0.0.1"));
    // The query is recorded without its question mark and apart from the path, which is why
    // requestsTo() is given the bare path.
    QCOMPARE(recorded[0]["query"].toString(), QStringLiteral("c=473"));
}

void TestSimulator::feedLinksReachTheSites()
{
    for (int k = 1; k <= kSites; ++k) {
        const auto reply = Simulator::get(QUrl(sim_.siteUrl(k)));
        QCOMPARE(reply.status, 200);
        QCOMPARE(titleOf(reply.body), QStringLiteral("Site %1 - Home").arg(k));
    }
    const QJsonArray all = sim_.requests();
    QCOMPARE(all.size(), kSites);
    for (int k = 1; k <= kSites; ++k)
        QCOMPARE(all[k - 1].toObject()["host"].toString(), QStringLiteral("127.0.0.%1").arg(k + 1));
}

void TestSimulator::feedCanBeBrokenOrFail()
{
    const QUrl feed(sim_.makerHost() + "/directory/rss.php?c=473");
    QString error;

    // The broken feed still comes with status 200 and an XML declaration, so a client notices the
    // damage only when it parses the body.
    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("broken")));
    auto reply = Simulator::get(feed);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.startsWith("<?xml"));
    parseFeed(reply.body, &error);
    QVERIFY(!error.isEmpty());

    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("error")));
    QCOMPARE(Simulator::get(feed).status, 500);

    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("ok")));
    reply = Simulator::get(feed);
    QCOMPARE(reply.status, 200);
    // parseFeed() overwrites the error text on each call, so the complaint about the broken feed
    // cannot linger into the check that follows.
    QCOMPARE(parseFeed(reply.body, &error).size(), kSites);
    QVERIFY(error.isEmpty());
}

void TestSimulator::feedCanBeHostile()
{
    const QUrl feed(sim_.makerHost() + "/directory/rss.php?c=473");

    // A redirect to the very address asked for.
    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("redirect")));
    auto reply = Simulator::get(feed);
    // The helper hands back the redirect itself instead of following it. Following this one would
    // lead to the same address again and again.
    QCOMPARE(reply.status, 302);
    QCOMPARE(reply.header("Location"), QByteArray("/directory/rss.php?c=473"));

    // Entities declared and used, one of them naming a local file.
    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("entities")));
    reply = Simulator::get(feed);
    QCOMPARE(reply.status, 200);
    // The raw bytes are searched and nothing is expanded here. Since lol9 repeats lol8, a parser
    // that expanded it would multiply the text.
    QVERIFY(reply.body.contains("<!ENTITY lol9 \"&lol8;&lol8;"));
    QVERIFY(reply.body.contains("<!ENTITY local SYSTEM \"file:///etc/passwd\">"));
    QVERIFY(reply.body.contains("<link>http://laughs.test/&lol9;</link>"));
    QVERIFY(reply.body.contains("<link>http://local.test/&local;</link>"));
    // An ordinary link to site 1 stands among the entity links, so a client that copes with the
    // feed has something valid to find.
    QVERIFY(reply.body.contains(
        QStringLiteral("<link>http://127.0.0.2:%1/</link>").arg(sim_.port()).toUtf8()));
    // XML allows the document type declaration only ahead of the root element.
    QVERIFY(reply.body.indexOf("<!DOCTYPE") < reply.body.indexOf("<rss"));

    // A byte a second: after two and a half seconds, the first few bytes of
    // the feed have come and no more.
    QVERIFY(sim_.set(QStringLiteral("feed"), QStringLiteral("drip")));
    // A raw socket lets the test look at the body while the reply is still incomplete.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(sim_.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /directory/rss.php?c=473 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2500) {
        // A wait that times out is normal here, so its result is ignored and the clock alone ends
        // the loop. The short wait keeps the overrun past 2500 ms small.
        socket.waitForReadyRead(100);
        received += socket.readAll();
    }
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    QVERIFY(received.startsWith("HTTP/1.1 200"));
    QVERIFY(headerEnd > 0);
    // The 4 skips the blank line "\r\n\r\n" that ends the header.
    const QByteArray body = received.mid(headerEnd + 4);
    // At a byte a second, two or three bytes are expected after 2.5 seconds. The limit of 4 leaves
    // some room for timing.
    QVERIFY2(!body.isEmpty() && body.size() <= 4, body.constData());
    // The comparison runs backwards on purpose: the part received, such as "<?", has to be the
    // beginning of the known text.
    QVERIFY(QByteArray("<?xml").startsWith(body));
    // One request for each of the three modes. The redirect added no second one, and the dripping
    // request is on record although its reply is unfinished.
    QCOMPARE(sim_.requestsTo(QStringLiteral("/directory/rss.php")).size(), 3);
}

void TestSimulator::hostilePagesPointAtTheSiteAsked()
{
    const QString port = QString::number(sim_.port());
    auto reply = Simulator::get(QUrl(sim_.siteUrl(1) + "framedlogin.php?site=2"));
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains(
        QStringLiteral("<iframe name=\"login\" src=\"http://127.0.0.3:%1/login.php\"")
            .arg(port)
            .toUtf8()));
    // A value that is not a number gives 404 rather than a page with a malformed address.
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(1) + "framedlogin.php?site=x")).status, 404);

    // The login page that leaves once typed into, and the plain one.
    reply = Simulator::get(QUrl(sim_.siteUrl(1) + "login.php?away=3"));
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("name=\"f_username\""));
    QVERIFY(reply.body.contains(
        QStringLiteral("location.href = 'http://127.0.0.4:%1/login.php'").arg(port).toUtf8()));
    QVERIFY(!Simulator::get(QUrl(sim_.siteUrl(1) + "login.php")).body.contains("location.href"));

    reply = Simulator::get(QUrl(sim_.siteUrl(1) + "spoof.php"));
    QCOMPARE(reply.status, 200);
    // The form on this page of site 1 posts to site 2, while the page's text also names the login
    // address of site 1 itself. Both must be present for the mismatch to exist.
    QVERIFY(reply.body.contains(
        QStringLiteral("action=\"http://127.0.0.3:%1/login.php\"").arg(port).toUtf8()));
    QVERIFY(
        reply.body.contains(QStringLiteral("'http://127.0.0.2:%1/login.php'").arg(port).toUtf8()));
    QVERIFY(reply.body.contains("sourceURL=userscript:quillcast-frames"));
}

void TestSimulator::loginPostIsRecordedExactly()
{
    // Mixes several scripts and a line break with characters that mean something in a form body.
    // The literal "%20" has to survive: decoding twice would turn it into a space.
    const QString user = QStringLiteral("Анна Šťastná 東京\r\nsecond line a+b&c=d%20;");
    // Quotes, a tab and a backslash need escaping in JSON, so this value tests the record's output
    // as well as the form decoding.
    const QString password = QStringLiteral("p=ss wörd\r\n\t\"quoted\"\\");
    // The last field is added by hand because formEncode() writes a space as "%20". It covers the
    // other spelling, where '+' stands for a space.
    const QByteArray body =
        formEncode({{"f_username", user}, {"f_password", password}, {"B7", "Login"}}) +
        "&f_note=one+two";

    const auto reply = Simulator::post(QUrl(sim_.siteUrl(2) + "login.php"), body, kFormType);
    QCOMPARE(reply.status, 303);
    QCOMPARE(reply.header("Location"), QByteArray("/index.php"));
    // Keeps just the name=value part ahead of the first ';', since that is what a client sends
    // back. The attributes after it do not belong in a Cookie header.
    const QByteArray cookie = reply.header("Set-Cookie").split(';').first();
    QVERIFY2(cookie.contains('=') && !cookie.endsWith('='), cookie.constData());

    const auto posts = sim_.requestsTo(QStringLiteral("/login.php"), QStringLiteral("POST"));
    QCOMPARE(posts.size(), 1);
    const QJsonObject record = posts[0];
    QCOMPARE(record["host"].toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(record["query"].toString(), QString());
    const QJsonObject form = record["form"].toObject();
    QCOMPARE(form["f_username"].toString(), user);
    QCOMPARE(form["f_password"].toString(), password);
    QCOMPARE(form["B7"].toString(), QStringLiteral("Login"));
    QCOMPARE(form["f_note"].toString(), QStringLiteral("one two"));
    // Exactly four fields: had the '&' in the user name been decoded before the body was split,
    // there would be more.
    QCOMPARE(form.size(), 4);
    // Control characters inside strings must be escaped for strict JSON readers.
    const auto raw = Simulator::get(QUrl(sim_.makerHost() + "/__sim/requests"));
    // The raw reply is checked because parsing it would turn the escapes back into characters and
    // hide the difference.
    QVERIFY(!raw.body.contains('\r'));
    QVERIFY(!raw.body.contains('\t'));
    QVERIFY(raw.body.contains("\\r\\n"));

    // The session cookie comes back on the next request and is recorded.
    const auto member = Simulator::get(QUrl(sim_.siteUrl(2) + "index.php"), {{"Cookie", cookie}});
    QCOMPARE(member.status, 200);
    QVERIFY(member.body.contains("You are logged in"));
    const auto visits = sim_.requestsTo(QStringLiteral("/index.php"));
    QCOMPARE(visits.size(), 1);
    QCOMPARE(visits[0]["cookie"].toString().toUtf8(), cookie);
    QCOMPARE(visits[0]["method"].toString(), QStringLiteral("GET"));
}

void TestSimulator::multipartPostIsRecordedExactly()
{
    // The text holds a blank line, the same bytes that separate a part's header from its value, so
    // only the first such line in a part may be taken as the separator.
    const QString articleBody = QStringLiteral("First paragraph.\r\n\r\nΔεύτερη παράγραφος – ✓");
    const QByteArray boundary = "----quillcastBoundary7MA4YWxk";
    QByteArray body;
    // Appends one part to the body. The line break after the value belongs to the next boundary
    // and must not show up in the recorded field.
    const auto part = [&](const QByteArray& name, const QByteArray& value) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"\r\n\r\n" + value + "\r\n";
    };
    // A multipart value is sent as it is, without percent-encoding, so the '&' must come back
    // untouched.
    part("f_arttitle", "Title & more");
    part("f_artbody", articleBody.toUtf8());
    // The two extra dashes after the boundary mark the end of the whole body.
    body += "--" + boundary + "--\r\n";

    const auto reply = Simulator::post(QUrl(sim_.siteUrl(1) + "submitarticles.php"), body,
                                       "multipart/form-data; boundary=" + boundary);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("Article received"));

    const auto posts = sim_.requestsTo(QStringLiteral("/submitarticles.php"), "POST");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts[0]["host"].toString(), QStringLiteral("127.0.0.2"));
    const QJsonObject form = posts[0]["form"].toObject();
    QCOMPARE(form["f_arttitle"].toString(), QStringLiteral("Title & more"));
    QCOMPARE(form["f_artbody"].toString(), articleBody);
}

void TestSimulator::refusedLoginShowsTheLoginPageAgain()
{
    const QByteArray body = formEncode(
        {{"f_username", "someone@example.com"}, {"f_password", "secret"}, {"B7", "Login"}});
    QVERIFY(sim_.set(QStringLiteral("login"), QStringLiteral("refuse")));
    for (const char* page : {"login.php", "login2submitart.php"}) {
        const auto reply = Simulator::post(QUrl(sim_.siteUrl(1) + page), body, kFormType);
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.header("Set-Cookie").isEmpty());
        QCOMPARE(titleOf(reply.body), QStringLiteral("Site 1 - Login"));
        QVERIFY(reply.body.contains("Invalid e-mail address or password"));
        QVERIFY(reply.body.contains("name=\"f_username\""));
        QVERIFY(reply.body.contains(QByteArray("action=\"/") + page + "\""));
        QVERIFY(reply.body.contains("<input type=\"hidden\" name=\"action\" value=\"login\">"));
        QVERIFY(reply.body.contains("<input type=\"submit\" name=\"B7\""));
    }

    QVERIFY(sim_.set(QStringLiteral("login"), QStringLiteral("accept")));
    const auto accepted = Simulator::post(QUrl(sim_.siteUrl(1) + "login.php"), body, kFormType);
    QCOMPARE(accepted.status, 303);
    QVERIFY(!accepted.header("Set-Cookie").isEmpty());

    // An empty user name is never accepted.
    const auto empty = Simulator::post(QUrl(sim_.siteUrl(1) + "login.php"),
                                       formEncode({{"f_username", ""}}), kFormType);
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.body.contains("Invalid e-mail address or password"));
}

void TestSimulator::nextVersionCanBeChanged()
{
    const QUrl url(sim_.makerHost() + "/nextver.txt");
    auto reply = Simulator::get(url);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.header("Content-Type").startsWith("text/plain"));
    // The whole body is compared, so even a newline after the number would fail.
    QCOMPARE(reply.body, QByteArray("122"));

    QVERIFY(sim_.set(QStringLiteral("nextver"), QStringLiteral("123")));
    QCOMPARE(Simulator::get(url).body, QByteArray("123"));

    // A bad value is refused and changes nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot set"));
    QVERIFY(!sim_.set(QStringLiteral("nextver"), QStringLiteral("12x")));
    QCOMPARE(Simulator::get(url).body, QByteArray("123"));
}

void TestSimulator::commandLineSetsSitesAndVersion()
{
    Simulator other;
    QVERIFY2(other.start({"--sites", "1", "--next-version", "130"}),
             qPrintable(other.errorString()));
    // Both simulators use the same loopback addresses, so the port is what keeps them apart. On a
    // shared port, site 2 of this one would reach site 2 of sim_.
    QVERIFY(other.port() != sim_.port());
    QCOMPARE(Simulator::get(QUrl(other.makerHost() + "/nextver.txt")).body, QByteArray("130"));

    QString error;
    const auto items = parseFeed(
        Simulator::get(QUrl(other.makerHost() + "/directory/rss.php?c=473")).body, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].link, other.siteUrl(1));
    // Site 2 does not exist there.
    QVERIFY(!Simulator::get(QUrl(other.siteUrl(2))).error.isEmpty());
}

void TestSimulator::controlRequestsAreNotRecorded()
{
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(1) + "penname.php")).status, 200);
    QVERIFY(sim_.set(QStringLiteral("nextver"), QStringLiteral("124")));
    // One entry: the page visit counts, the change of setting before it does not.
    QCOMPARE(sim_.requests().size(), 1);
    // The control endpoints answer on the directory sites too.
    const auto fromSite = Simulator::get(QUrl(sim_.siteUrl(3) + "__sim/requests"));
    QCOMPARE(fromSite.status, 200);
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(2) + "__sim/set?feed=ok")).status, 200);

    const QJsonArray all = sim_.requests();
    QCOMPARE(all.size(), 1);
    const QJsonObject only = all[0].toObject();
    QCOMPARE(only["path"].toString(), QStringLiteral("/penname.php"));
    QCOMPARE(only["method"].toString(), QStringLiteral("GET"));
    QCOMPARE(only["host"].toString(), QStringLiteral("127.0.0.2"));
    // The site's answer was fetched before the later set request, so equality shows that this
    // request left no entry either.
    QCOMPARE(QJsonDocument::fromJson(fromSite.body).array(), all);

    QVERIFY(sim_.reset());
    const auto empty = Simulator::get(QUrl(sim_.makerHost() + "/__sim/requests"));
    QCOMPARE(empty.status, 200);
    const QJsonDocument document = QJsonDocument::fromJson(empty.body);
    // Checked on its own because array() also returns an empty array for a document that is not an
    // array.
    QVERIFY(document.isArray());
    QVERIFY(document.array().isEmpty());
}

void TestSimulator::submitPageCanOmitTheSummary()
{
    const auto full = Simulator::get(QUrl(sim_.siteUrl(1) + "submitarticles.php"));
    QCOMPARE(full.status, 200);
    QVERIFY(full.body.contains("name=\"f_artsummary\""));
    QVERIFY(full.body.contains("name=\"input_events\""));

    const auto reduced =
        Simulator::get(QUrl(sim_.siteUrl(1) + "submitarticles.php?omit=f_artsummary"));
    QCOMPARE(reduced.status, 200);
    QVERIFY(!reduced.body.contains("f_artsummary"));
    for (const char* field :
         {"f_arttitle", "f_artbody", "f_artres", "f_artkey", "f_categoryid", "f_pennameid"})
        QVERIFY2(reduced.body.contains(QByteArray("name=\"") + field + "\""), field);

    const auto recorded = sim_.requestsTo(QStringLiteral("/submitarticles.php"));
    QCOMPARE(recorded.size(), 2);
    QCOMPARE(recorded[0]["query"].toString(), QString());
    QCOMPARE(recorded[1]["query"].toString(), QStringLiteral("omit=f_artsummary"));
}

void TestSimulator::articleFormHasTheScriptsFields_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("present");
    QTest::newRow("pen names") << QByteArray(
                                      "<select size=\"1\" name=\"f_pennameid\" id=\"f_pennameid\">")
                               << true;
    QTest::newRow("the site's own pen name")
        << QByteArray("<option value=\"1\">Guest Writer</option>") << true;
    QTest::newRow("categories") << QByteArray("name=\"f_categoryid\" id=\"f_categoryid\"") << true;
    QTest::newRow("what the form adds")
        << QByteArray("<input type=\"hidden\" name=\"act\" value=\"add\">") << true;
    QTest::newRow("the button") << QByteArray("<input type=\"submit\" name=\"submitbtn\"") << true;
    QTest::newRow("the counter of input events") << QByteArray("name=\"input_events\"") << true;
    QTest::newRow("no other name for the categories") << QByteArray("f_catid") << false;
    QTest::newRow("no refusals") << QByteArray("<ul") << false;
}

void TestSimulator::articleFormHasTheScriptsFields()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, present);
    const auto reply = Simulator::get(QUrl(sim_.siteUrl(1) + "submitarticles.php"));
    QCOMPARE(reply.status, 200);
    const qsizetype form =
        reply.body.indexOf("<form method=\"post\" action=\"/submitarticles.php\"");
    QVERIFY(form > 0);
    const qsizetype at = reply.body.indexOf(html);
    QCOMPARE(at >= 0, present);
    if (present)
        QVERIFY2(at > form && at < reply.body.indexOf("</form>"), html.constData());
}

void TestSimulator::categoryListsTakeEachForm_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<bool>("placeholderFirst"); // an empty value first
    QTest::addColumn<QStringList>("texts");     // in this order, others between them
    QTest::addColumn<bool>("duplicates");       // some text stands twice
    const QString child = QStringLiteral("&nbsp;&nbsp;-- ");
    QTest::newRow("a placeholder, then a simple list")
        << 1 << true << QStringList{"Select Category", "Business", "Writing"} << false;
    QTest::newRow("a plain list") << 2 << false
                                  << QStringList{"Business", "Health &amp; Fitness",
                                                 "Home and Garden", "Writing"}
                                  << false;
    QTest::newRow("& for and, and the other way round")
        << 3 << true << QStringList{"Health and Fitness", "Home &amp; Garden"} << false;
    QTest::newRow("duplicates") << 4 << true << QStringList{"Business", "Writing"} << true;
    QTest::newRow("sub-categories")
        << 5 << true << QStringList{"Pets", child + "Dogs", child + "Cats"} << false;
    QTest::newRow("general and other")
        << 6 << false << QStringList{"General", "Business", "Other"} << false;
    QTest::newRow("the seventh site starts the lists again")
        << 7 << true << QStringList{"Select Category", "Business", "Writing"} << false;
}

void TestSimulator::categoryListsTakeEachForm()
{
    QFETCH(int, site);
    QFETCH(bool, placeholderFirst);
    QFETCH(QStringList, texts);
    QFETCH(bool, duplicates);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "7"}), qPrintable(sim.errorString()));
    const auto reply = Simulator::get(QUrl(sim.siteUrl(site) + "submitarticles.php"));
    QCOMPARE(reply.status, 200);
    const QList<Option> options = optionsOf(reply.body, QStringLiteral("f_categoryid"));
    QVERIFY(options.size() >= texts.size());
    QCOMPARE(options.first().value.isEmpty(), placeholderFirst);
    qsizetype from = 0;
    const QStringList all = textsOf(options);
    for (const QString& text : texts) {
        from = all.indexOf(text, from);
        QVERIFY2(from >= 0, qPrintable(text + " in " + all.join('|')));
        ++from;
    }
    QStringList distinct = all;
    QCOMPARE(distinct.removeDuplicates() > 0, duplicates);
    // Every category has an id of its own, whatever its text.
    QSet<QString> values;
    for (const Option& option : options) {
        if (!option.value.isEmpty())
            values.insert(option.value);
    }
    QCOMPARE(values.size(), options.size() - (placeholderFirst ? 1 : 0));
}

void TestSimulator::categoryListCanBeReplaced_data()
{
    QTest::addColumn<QString>("list");       // after "2:"
    QTest::addColumn<QStringList>("values"); // of the options, in order
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("texts take their positions")
        << "Business|Writing" << QStringList{"1", "2"} << QStringList{"Business", "Writing"};
    QTest::newRow("values given, a placeholder and HTML kept")
        << "=Select one|7=Health & Fitness|8=&nbsp;&nbsp;-- Dogs" << QStringList{"", "7", "8"}
        << QStringList{"Select one", "Health & Fitness", "&nbsp;&nbsp;-- Dogs"};
    QTest::newRow("the same text twice")
        << "Business|Business" << QStringList{"1", "2"} << QStringList{"Business", "Business"};
}

void TestSimulator::categoryListCanBeReplaced()
{
    QFETCH(QString, list);
    QFETCH(QStringList, values);
    QFETCH(QStringList, texts);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "2"}), qPrintable(sim.errorString()));
    const QUrl page(sim.siteUrl(2) + "submitarticles.php");
    const QStringList builtIn = textsOf(optionsOf(Simulator::get(page).body, "f_categoryid"));

    QVERIFY(sim.set(QStringLiteral("categories"), "2:" + list));
    const QList<Option> options = optionsOf(Simulator::get(page).body, "f_categoryid");
    QStringList gotValues;
    for (const Option& option : options)
        gotValues.append(option.value);
    QCOMPARE(gotValues, values);
    QCOMPARE(textsOf(options), texts);
    // The other site keeps its own list; an empty list brings back the site's.
    QCOMPARE(textsOf(optionsOf(Simulator::get(QUrl(sim.siteUrl(1) + "submitarticles.php")).body,
                               "f_categoryid"))
                 .first(),
             QStringLiteral("Select Category"));
    QVERIFY(sim.set(QStringLiteral("categories"), QStringLiteral("2:")));
    QCOMPARE(textsOf(optionsOf(Simulator::get(page).body, "f_categoryid")), builtIn);
}

void TestSimulator::articlePostsAreTakenOrRefused_data()
{
    QTest::addColumn<int>("earlierSite"); // 0: nothing posted before
    QTest::addColumn<QString>("earlierTitle");
    QTest::addColumn<QString>("earlierBody");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("reasons"); // empty: taken
    QTest::newRow("a first article") << 0 << ""
                                     << ""
                                     << "A title"
                                     << "A body" << QStringList{};
    QTest::newRow("another title") << 1 << "A title"
                                   << "A body"
                                   << "Another title"
                                   << "A body" << QStringList{};
    QTest::newRow("the same title") << 1 << "A title"
                                    << "A body"
                                    << "A title"
                                    << "Other body" << QStringList{kDuplicateArticle};
    QTest::newRow("the same title, other case and spaces")
        << 1 << "A Title"
        << "A body"
        << " \ta tITLE  "
        << "Other body" << QStringList{kDuplicateArticle};
    QTest::newRow("the same title at another site") << 2 << "A title"
                                                    << "A body"
                                                    << "A title"
                                                    << "A body" << QStringList{};
    QTest::newRow("an empty body") << 0 << ""
                                   << ""
                                   << "A title"
                                   << "" << QStringList{kEmptyBody};
    QTest::newRow("a body of white space") << 0 << ""
                                           << ""
                                           << "A title"
                                           << " \r\n\t" << QStringList{kEmptyBody};
    QTest::newRow("a refused article's title is free") << 1 << "A title"
                                                       << ""
                                                       << "A title"
                                                       << "A body" << QStringList{};
    QTest::newRow("two reasons") << 1 << "A title"
                                 << "A body"
                                 << "A title"
                                 << "" << QStringList{kDuplicateArticle, kEmptyBody};
}

void TestSimulator::articlePostsAreTakenOrRefused()
{
    QFETCH(int, earlierSite);
    QFETCH(QString, earlierTitle);
    QFETCH(QString, earlierBody);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QStringList, reasons);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "2"}), qPrintable(sim.errorString()));
    if (earlierSite > 0) {
        QCOMPARE(Simulator::post(QUrl(sim.siteUrl(earlierSite) + "submitarticles.php"),
                                 articlePost(earlierTitle, earlierBody), kFormType)
                     .status,
                 200);
    }
    const auto reply = Simulator::post(QUrl(sim.siteUrl(1) + "submitarticles.php"),
                                       articlePost(title, body), kFormType);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reasonsOf(reply.body, QStringLiteral("<ul class=\"errors\">")), reasons);
    QCOMPARE(reply.body.contains("Article received."), reasons.isEmpty());
    if (!reasons.isEmpty()) {
        // The form again, above it the reasons, in it what was posted.
        const qsizetype form = reply.body.indexOf("<form");
        QVERIFY(form > reply.body.indexOf("<ul class=\"errors\">"));
        QVERIFY(reply.body.contains(("value=\"" + title.toHtmlEscaped() + "\"").toUtf8()));
        QVERIFY(reply.body.contains(">\n" + body.toUtf8() + "</textarea>"));
        const auto chosen = [&](const char* name) {
            for (const Option& option : optionsOf(reply.body, name)) {
                if (option.selected)
                    return option.value;
            }
            return QString();
        };
        QCOMPARE(chosen("f_categoryid"), QStringLiteral("24"));
        QCOMPARE(chosen("f_pennameid"), QStringLiteral("1"));
    }
    // Every field is recorded as posted.
    const QJsonObject posted =
        sim.requestsTo(QStringLiteral("/submitarticles.php"), "POST").last()["form"].toObject();
    QCOMPARE(posted["f_categoryid"].toString(), QStringLiteral("24"));
    QCOMPARE(posted["f_pennameid"].toString(), QStringLiteral("1"));
    QCOMPARE(posted["act"].toString(), QStringLiteral("add"));
    QCOMPARE(posted["f_arttitle"].toString(), title);
}

void TestSimulator::signupsMakeAccountsThatLoginsNeed_data()
{
    QTest::addColumn<QString>("account"); // made before the simulator: "EMAIL,PASSWORD"
    QTest::addColumn<QString>("earlier"); // an e-mail address signed up first; empty: none
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QStringList>("reasons"); // empty: taken
    // How a login at the site does afterwards with this password.
    QTest::addColumn<QString>("loginPassword");
    QTest::addColumn<bool>("loggedIn");

    const QString taken = QStringLiteral("This e-mail address is already registered");
    QTest::newRow("a new account") << ""
                                   << ""
                                   << "a@b.test"
                                   << "pw1"
                                   << "pw1" << QStringList{} << "pw1" << true;
    QTest::newRow("the new account's password is the one that logs in")
        << ""
        << ""
        << "a@b.test"
        << "pw1"
        << "pw1" << QStringList{} << "other" << false;
    QTest::newRow("signed up before") << ""
                                      << "A@B.test "
                                      << "a@b.test"
                                      << "pw2"
                                      << "pw2" << QStringList{taken} << "pw2" << false;
    QTest::newRow("an account from before") << "a@b.test,old"
                                            << ""
                                            << "a@b.test"
                                            << "pw3"
                                            << "pw3" << QStringList{taken} << "old" << true;
    QTest::newRow("passwords differ")
        << ""
        << ""
        << "a@b.test"
        << "pw1"
        << "pw2" << QStringList{"The passwords do not match"} << "pw1" << true;
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << QStringList{"Please enter your e-mail address",
                                            "Please enter a password"}
                             << "" << false;
}

void TestSimulator::signupsMakeAccountsThatLoginsNeed()
{
    QFETCH(QString, account);
    QFETCH(QString, earlier);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QStringList, reasons);
    QFETCH(QString, loginPassword);
    QFETCH(bool, loggedIn);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "2"}), qPrintable(sim.errorString()));
    const QUrl page(sim.siteUrl(1) + "signup.php");
    if (!account.isEmpty())
        QVERIFY(sim.set(QStringLiteral("account"), "1:" + account));
    const auto signUp = [&page](const QString& address, const QString& first,
                                const QString& second) {
        return Simulator::post(page,
                               formEncode({{"f_emailaddress", address},
                                           {"f_password", first},
                                           {"f_repassword", second},
                                           {"f_fname", "Ann"}}),
                               kFormType);
    };
    if (!earlier.isEmpty())
        QVERIFY(signUp(earlier, "first", "first").body.contains("Thank you for registering"));

    const auto reply = signUp(email, password, again);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reasonsOf(reply.body, QStringLiteral("<ul class=\"errors\">")), reasons);
    QCOMPARE(reply.body.contains("Thank you for registering"), reasons.isEmpty());
    // A refusal shows the form again with what was posted, but no password.
    QCOMPARE(reply.body.contains("name=\"f_repassword\""), !reasons.isEmpty());
    if (!reasons.isEmpty()) {
        QVERIFY(reply.body.contains("value=\"Ann\""));
        QVERIFY(password.isEmpty() || !reply.body.contains("value=\"" + password.toUtf8() + "\""));
    }

    const auto login = Simulator::post(
        QUrl(sim.siteUrl(1) + "login.php"),
        formEncode({{"f_username", email}, {"f_password", loginPassword}, {"B7", "Login"}}),
        kFormType);
    QCOMPARE(login.status == 303, loggedIn);
    // Another site knows nothing of the account: any password goes in there.
    const auto elsewhere = Simulator::post(
        QUrl(sim.siteUrl(2) + "login.php"),
        formEncode({{"f_username", "a@b.test"}, {"f_password", "anything"}, {"B7", "Login"}}),
        kFormType);
    QCOMPARE(elsewhere.status, 303);
}

void TestSimulator::penNamePageAnswers_data()
{
    QTest::addColumn<QString>("taken");   // set as another author's; empty: none
    QTest::addColumn<QString>("given");   // added to site 1's list directly; empty: none
    QTest::addColumn<QString>("earlier"); // posted before; empty: nothing
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("reasons"); // empty: added
    QTest::addColumn<QStringList>("list");    // site 1's pen names afterwards
    const QString guest = QStringLiteral("Guest Writer");
    QTest::newRow("a new name") << ""
                                << ""
                                << ""
                                << "Jane Roe" << QStringList{} << QStringList{guest, "Jane Roe"};
    QTest::newRow("names are added in order")
        << ""
        << ""
        << "Jane Roe"
        << "A. Pen" << QStringList{} << QStringList{guest, "Jane Roe", "A. Pen"};
    QTest::newRow("another author's")
        << "Ann Other"
        << ""
        << ""
        << " ann OTHER " << QStringList{kPenNameTaken} << QStringList{guest};
    QTest::newRow("added before") << ""
                                  << ""
                                  << "Jane Roe"
                                  << "JANE ROE " << QStringList{kPenNameYours}
                                  << QStringList{guest, "Jane Roe"};
    QTest::newRow("the site's own")
        << ""
        << ""
        << ""
        << "guest writer" << QStringList{kPenNameYours} << QStringList{guest};
    QTest::newRow("given as typed")
        << ""
        << " jane   ROE "
        << ""
        << "Jane   Roe" << QStringList{kPenNameYours} << QStringList{guest, " jane   ROE "};
    QTest::newRow("one's own before another's")
        << "Jane Roe"
        << "Jane Roe"
        << ""
        << "Jane Roe" << QStringList{kPenNameYours} << QStringList{guest, "Jane Roe"};
    QTest::newRow("no name") << ""
                             << ""
                             << ""
                             << "  " << QStringList{"Please enter a Pen Name"}
                             << QStringList{guest};
}

void TestSimulator::penNamePageAnswers()
{
    QFETCH(QString, taken);
    QFETCH(QString, given);
    QFETCH(QString, earlier);
    QFETCH(QString, name);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, list);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "2"}), qPrintable(sim.errorString()));
    const QUrl page(sim.siteUrl(1) + "penname.php");
    if (!taken.isEmpty())
        QVERIFY(sim.set(QStringLiteral("taken"), taken));
    if (!given.isEmpty())
        QVERIFY(sim.set(QStringLiteral("penname"), "1:" + given));
    if (!earlier.isEmpty()) {
        const auto added = Simulator::post(page, formEncode({{"f_penname", earlier}}), kFormType);
        QVERIFY(added.body.contains("Pen name added"));
    }

    const auto reply =
        Simulator::post(page, formEncode({{"f_penname", name}, {"submit", "Add"}}), kFormType);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reasonsOf(reply.body, QStringLiteral("<ul>")), reasons);
    QCOMPARE(reply.body.contains("Pen name added"), reasons.isEmpty());
    QVERIFY(reply.body.contains("name=\"f_penname\""));
    if (!reasons.isEmpty())
        QVERIFY(reply.body.contains(("value=\"" + name.toHtmlEscaped() + "\"").toUtf8()));

    const QList<Option> penNames =
        optionsOf(Simulator::get(QUrl(sim.siteUrl(1) + "submitarticles.php")).body, "f_pennameid");
    QCOMPARE(textsOf(penNames), list);
    for (qsizetype i = 0; i < penNames.size(); ++i)
        QCOMPARE(penNames[i].value, QString::number(i + 1));
    // The other site's list is its own.
    QCOMPARE(textsOf(optionsOf(Simulator::get(QUrl(sim.siteUrl(2) + "submitarticles.php")).body,
                               "f_pennameid")),
             QStringList{"Guest Writer"});
}

void TestSimulator::badSiteSettingsAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("categories without a site") << "categories"
                                               << "Business";
    QTest::newRow("categories of site 0") << "categories"
                                          << "0:Business";
    QTest::newRow("categories beyond the sites")
        << "categories" << QString("%1:Business").arg(kSites + 1);
    QTest::newRow("a pen name without a site") << "penname"
                                               << "Jane";
    QTest::newRow("an empty pen name") << "penname"
                                       << "1:";
    QTest::newRow("an empty taken name") << "taken"
                                         << "";
}

void TestSimulator::badSiteSettingsAreRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QUrl page(sim_.siteUrl(1) + "submitarticles.php");
    const QByteArray before = Simulator::get(page).body;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot set"));
    QVERIFY(!sim_.set(key, value));
    QCOMPARE(Simulator::get(page).body, before);
}

void TestSimulator::unknownPathsAreNotFound()
{
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(1) + "no-such-page.php")).status, 404);
    QCOMPARE(Simulator::get(QUrl(sim_.makerHost() + "/no-such-page.php")).status, 404);
    // Maker pages belong to the maker's host only.
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(1) + "nextver.txt")).status, 404);
    // Requests that end in 404 are recorded too, one here for the site and one for the maker.
    QCOMPARE(sim_.requestsTo(QStringLiteral("/no-such-page.php")).size(), 2);
}

void TestSimulator::softwareArchiveIsAZip()
{
    const auto reply = Simulator::get(QUrl(sim_.makerHost() + "/software/quillcast.zip"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/zip"));
    QCOMPARE(reply.header("Content-Disposition"),
             QByteArray("attachment; filename=\"quillcast.zip\""));
    // The bytes that open a ZIP file's first entry. The length is given explicitly so that the
    // comparison covers exactly four bytes.
    QVERIFY(reply.body.startsWith(QByteArray("PK\x03\x04", 4)));
    // The archive ends with an end-of-central-directory record.
    QCOMPARE(reply.body.right(22).left(4), QByteArray("PK\x05\x06", 4));
}

void TestSimulator::logFileGetsOneLinePerRequest()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("requests.log"));
    Simulator logged;
    QVERIFY2(logged.start({"--sites", "2", "--log", logPath}), qPrintable(logged.errorString()));

    const QString name = QStringLiteral("Zoë\r\nWriter");
    QCOMPARE(Simulator::get(QUrl(logged.siteUrl(2) + "signup.php")).status, 200);
    const auto done = Simulator::post(QUrl(logged.siteUrl(2) + "signup.php"),
                                      formEncode({{"f_fname", name},
                                                  {"f_emailaddress", "a@b.test"},
                                                  {"f_password", "pw"},
                                                  {"f_repassword", "pw"}}),
                                      kFormType);
    QVERIFY(done.body.contains("Thank you for registering"));
    QVERIFY(logged.reset());

    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3); // two records and the empty rest after the last newline
    QVERIFY(lines[2].isEmpty());
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    QCOMPARE(first["method"].toString(), QStringLiteral("GET"));
    QCOMPARE(second["method"].toString(), QStringLiteral("POST"));
    QCOMPARE(second["path"].toString(), QStringLiteral("/signup.php"));
    QCOMPARE(second["host"].toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(second["form"].toObject()["f_fname"].toString(), name);
    QCOMPARE(second["form"].toObject()["f_password"].toString(), QStringLiteral("pw"));
}

void TestSimulator::recordNamesTheUserAgent()
{
    QCOMPARE(Simulator::get(QUrl(sim_.siteUrl(1)), {{"User-Agent", "Checker/1.0 (test)"}}).status,
             200);
    const auto visits = sim_.requestsTo(QStringLiteral("/"));
    QCOMPARE(visits.size(), 1);
    QCOMPARE(visits[0]["userAgent"].toString(), QStringLiteral("Checker/1.0 (test)"));
}

void TestSimulator::siteModesAnswer_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location"); // %P stands for the port
    QTest::addColumn<QByteArray>("bodyHas");
    QTest::newRow("404") << 3 << "/" << 404 << "" << QByteArray("404 Not Found");
    QTest::newRow("404 on every page") << 3 << "/signup.php" << 404 << "" << QByteArray();
    QTest::newRow("503") << 4 << "/login.php" << 503 << "" << QByteArray("503 Service");
    QTest::newRow("plain") << 5 << "/" << 200 << "" << QByteArray("Site 5 - Parked");
    QTest::newRow("plain on every page")
        << 5 << "/signup.php" << 200 << "" << QByteArray("Site 5 - Parked");
    QTest::newRow("the later mode wins")
        << 6 << "/" << 301 << "http://127.1.0.7:%P/" << QByteArray();
    QTest::newRow("moved keeps the path")
        << 6 << "/login.php?x=1" << 301 << "http://127.1.0.7:%P/login.php?x=1" << QByteArray();
    QTest::newRow("hop, first step") << 7 << "/" << 302 << "/welcome.php" << QByteArray();
    QTest::newRow("hop, other pages as usual")
        << 7 << "/signup.php" << 200 << "" << QByteArray("Site 7 - Sign Up");
    QTest::newRow("loop") << 8 << "/index.php" << 302 << "/index.php" << QByteArray();
    QTest::newRow("a site without a mode")
        << 10 << "/" << 200 << "" << QByteArray("href=\"/submitarticles.php\"");
}

void TestSimulator::siteModesAnswer()
{
    QFETCH(int, site);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QByteArray, bodyHas);
    // The site address already ends in a slash, so the one in the path is dropped: "/login.php"
    // becomes "login.php", and "/" becomes nothing.
    const auto reply = Simulator::get(QUrl(modes_.siteUrl(site) + path.mid(1)));
    QCOMPARE(reply.status, status);
    // The port is known only once the simulator runs, so the rows carry a placeholder that is
    // filled in here.
    location.replace(QLatin1String("%P"), QString::number(modes_.port()));
    // An empty expected location also checks that a page without a redirect sends no Location
    // value.
    QCOMPARE(QString::fromUtf8(reply.header("Location")), location);
    // Rows with an empty bodyHas pass here, since an empty byte array is contained in any other.
    QVERIFY2(reply.body.contains(bodyHas), reply.body.left(300).constData());
    // A plain page names the script's pages but links to none of its own.
    if (status == 200 && reply.body.contains("Parked")) {
        for (const char* page : {"signup.php", "login.php", "penname.php", "submitarticles.php"}) {
            // The name may appear as text, but not as an attribute value starting at the root,
            // which covers links and form targets alike.
            QVERIFY(reply.body.contains(page));
            QVERIFY(!reply.body.contains(QByteArray("=\"/") + page));
        }
    }
}

void TestSimulator::refusingSiteRefusesConnections()
{
    const auto reply = Simulator::get(QUrl(modes_.siteUrl(1)));
    // Status 0 means that no HTTP answer came at all, so the reason has to be read from the error
    // text.
    QCOMPARE(reply.status, 0);
    QVERIFY2(reply.error.contains(QLatin1String("refused"), Qt::CaseInsensitive),
             qPrintable(reply.error));
}

void TestSimulator::silentSiteAcceptsAndNeverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost(Simulator::siteHost(2), quint16(modes_.port()));
    QVERIFY2(socket.waitForConnected(5000), qPrintable(socket.errorString()));
    socket.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(socket.waitForBytesWritten(5000));
    // Nothing may arrive within 1.5 seconds. The two checks after it tell silence from a closed
    // connection, which would also bring no data.
    QVERIFY(!socket.waitForReadyRead(1500));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(socket.bytesAvailable(), 0);
}

void TestSimulator::hopEndsOnTheMemberPageOfTheSameSite()
{
    // init() resets sim_ but not modes_, and the exact count below needs an empty record.
    QVERIFY(modes_.reset());
    const auto first = Simulator::get(QUrl(modes_.siteUrl(7)));
    QCOMPARE(first.status, 302);
    QVERIFY(first.header("Set-Cookie").startsWith("QCHOP="));
    // The first redirect gives a relative path and has to be resolved against the site. The second
    // gives a full address and is used as it is.
    const QUrl second = QUrl(modes_.siteUrl(7)).resolved(QUrl(first.header("Location")));
    const auto middle = Simulator::get(second);
    QCOMPARE(middle.status, 301);
    const QUrl last(QString::fromUtf8(middle.header("Location")));
    QCOMPARE(last.toString(), modes_.siteUrl(7) + "index.php");
    const auto member = Simulator::get(last);
    QCOMPARE(member.status, 200);
    QCOMPARE(titleOf(member.body), QStringLiteral("Site 7 - Member Area"));
    const auto recorded = modes_.requests();
    QCOMPARE(recorded.size(), 3);
    for (const QJsonValue& request : recorded)
        QCOMPARE(request["host"].toString(), Simulator::siteHost(7));
}

void TestSimulator::hugePageHasTheLinksOnlyAtItsEnd()
{
    const auto reply = Simulator::get(QUrl(modes_.siteUrl(9)));
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.body.size() > 8 * 1024 * 1024, QByteArray::number(reply.body.size()));
    const qsizetype firstLink = reply.body.indexOf("href=");
    // 8 * 1024 * 1024 is 8,388,608 bytes. A reader that stops after that many has not met a single
    // link.
    QVERIFY(firstLink > 8 * 1024 * 1024);
    // indexOf() gives -1 for a missing text, which fails this comparison, so the check also proves
    // that the sign-up link is there.
    QVERIFY(reply.body.indexOf("href=\"/signup.php\"") > firstLink - 1);
    QVERIFY(reply.body.endsWith("</html>\n"));
}

void TestSimulator::articlePostModesAnswerAsAsked_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("status");           // of the post; 0: no answer at all
    QTest::addColumn<QByteArray>("pageHas");   // the article page
    QTest::addColumn<QByteArray>("answerHas"); // the answer to the post
    QTest::newRow("post-500") << "post-500" << 500 << QByteArray("name=\"submitbtn\"")
                              << QByteArray("The article was not stored");
    QTest::newRow("post-drop") << "post-drop" << 0 << QByteArray("name=\"submitbtn\"")
                               << QByteArray();
    QTest::newRow("post-204") << "post-204" << 204 << QByteArray("this.submit()") << QByteArray();
    QTest::newRow("refuse-text")
        << "refuse-text" << 200 << QByteArray("name=\"submitbtn\"")
        << ("Thank you for your submission. " + kDuplicateArticle + ". You may go back").toUtf8();
}

void TestSimulator::articlePostModesAnswerAsAsked()
{
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, pageHas);
    QFETCH(QByteArray, answerHas);
    Simulator sim;
    QVERIFY2(sim.start({"--sites", "2", "--site-mode", "2=" + mode}),
             qPrintable(sim.errorString()));
    const QUrl page(sim.siteUrl(2) + "submitarticles.php");
    const auto form = Simulator::get(page);
    QCOMPARE(form.status, 200);
    QVERIFY2(form.body.contains(pageHas), form.body.left(300).constData());
    const auto posted = Simulator::post(page, articlePost("T", "B"), kFormType);
    QCOMPARE(posted.status, status);
    if (status == 0)
        QVERIFY(!posted.error.isEmpty());
    QVERIFY2(posted.body.contains(answerHas), posted.body.constData());
    // Whatever it says, the answer holds no form to fill again.
    QVERIFY(!posted.body.contains("<form"));
    // A client may send a post again once when its connection drops.
    QVERIFY(!sim.requestsTo("/submitarticles.php", "POST").isEmpty());
    // Other pages, and the other site, as usual.
    QCOMPARE(Simulator::get(QUrl(sim.siteUrl(2) + "signup.php")).status, 200);
    QCOMPARE(Simulator::post(QUrl(sim.siteUrl(1) + "submitarticles.php"), "f_arttitle=T", kFormType)
                 .status,
             200);
}

void TestSimulator::aPageCanPostTheArticleToAnotherSite()
{
    // The page is served by site 3 while its form posts to site 2, so the two hosts differ.
    const auto reply = Simulator::get(QUrl(sim_.siteUrl(3) + "postaway.php?site=2"));
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.body.contains(("action=\"" + sim_.siteUrl(2) + "submitarticles.php\"").toUtf8()),
             reply.body.constData());
    QVERIFY(reply.body.contains("name=\"submitbtn\""));
    QVERIFY(reply.body.contains("name=\"f_artbody\""));
}

void TestSimulator::badSiteModesAreRefused_data()
{
    // Each row holds the arguments of a start that has to be refused.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("site beyond --sites") << QStringList{"--sites", "3", "--site-mode", "4=plain"};
    QTest::newRow("site 0 is the maker") << QStringList{"--site-mode", "0=refuse"};
    QTest::newRow("unknown mode") << QStringList{"--site-mode", "2=dead"};
    QTest::newRow("no mode") << QStringList{"--site-mode", "2"};
    QTest::newRow("backward range") << QStringList{"--site-mode", "3-2=plain"};
    QTest::newRow("empty list item") << QStringList{"--site-mode", "1,,2=plain"};
    QTest::newRow("not a number") << QStringList{"--site-mode", "two=plain"};
    QTest::newRow("too many sites") << QStringList{"--sites", "4001"};
}

void TestSimulator::badSiteModesAreRefused()
{
    QFETCH(QStringList, arguments);
    Simulator refused;
    QVERIFY(!refused.start(arguments));
    // The exit code tells a refused command line from a simulator that failed to start for some
    // other reason.
    QVERIFY2(refused.errorString().contains(QLatin1String("code 2")),
             qPrintable(refused.errorString()));
}

void TestSimulator::aThousandSitesEachHaveTheirAddress()
{
    Simulator many;
    QVERIFY2(many.start({"--sites", "1000", "--site-mode", "254=plain"}),
             qPrintable(many.errorString()));
    // Each block of 256 gives 254 addresses, with .0 and .255 left out. Site k is in block k / 254
    // and ends in k % 254 + 1: site 253 gives 0 and 254, site 254 gives 1 and 1, and site 1000
    // gives 3 and 239.
    QCOMPARE(Simulator::siteHost(253), QStringLiteral("127.0.0.254"));
    QCOMPARE(Simulator::siteHost(254), QStringLiteral("127.0.1.1"));
    QCOMPARE(Simulator::siteHost(1000), QStringLiteral("127.0.3.239"));
    const struct
    {
        int site;
        QString title;
    } expected[] = {
        {253, "Site 253 - Home"}, {254, "Site 254 - Parked"}, {1000, "Site 1000 - Home"}};
    // The sites on both sides of the block change and the last one. Site 254 is plain, so its
    // title also shows that the mode reached the right address.
    for (const auto& [site, title] : expected) {
        const auto reply = Simulator::get(QUrl(many.siteUrl(site)));
        QCOMPARE(reply.status, 200);
        QCOMPARE(titleOf(reply.body), title);
        QCOMPARE(many.requests().last()["host"].toString(), Simulator::siteHost(site));
    }
    QString error;
    const auto items =
        parseFeed(Simulator::get(QUrl(many.makerHost() + "/directory/rss.php?c=473")).body, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(items.size(), 1000);
    // The feed starts with the highest site here, another sign that its order does not follow the
    // site numbers.
    QCOMPARE(items.first().link, many.siteUrl(1000));
    // Nothing beyond the last site.
    QVERIFY(!Simulator::get(QUrl(many.siteUrl(1001))).error.isEmpty());
}

// Runs the tests with a core application and no GUI, so they need no display but still have what
// the sockets rely on.
QTEST_GUILESS_MAIN(TestSimulator)
#include "test_simulator.moc"
