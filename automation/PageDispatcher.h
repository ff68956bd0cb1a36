#pragma once

#include "automation/PageContext.h"

#include <QSet>
#include <QString>

namespace quillcast {

class Browser;

// Recognises the directory script's pages by the URL of each completed
// document and fills them: the article page here, the account pages and
// the update marker through their own steps, the feed through the feed
// reader. Element operations always address the top-level document.
class PageDispatcher
{
public:
    PageDispatcher(PageContext context, Browser& browser);

    // Runs the seven URL tests, in order, for one completed document. The
    // feed and the update marker are acted on only as the top-level
    // document the program itself asked for with openOwnPage(): a page
    // cannot run them by framing their addresses, nor by sending the
    // browser there (a link, a script, a redirect or a new window).
    void handle(const QString& url, bool topLevel = true);

    // Sends the browser to one of the program's own addresses (the update
    // marker, the feed); the next top-level document to complete there is
    // acted on. False when the browser refuses the address.
    bool openOwnPage(const QString& url);

    // A form was sent (see Browser::formPosted) and the author pressed a
    // key or button in the page (Browser::authorInput): a filled article
    // page that sends its form without a press is filled once, not again.
    void formPosted(const QString& url, const QString& fromUrl);
    void authorActed();

    // The longest text, in characters, that an article page is given in
    // one of its boxes. Directory sites run PHP, which takes posts of 8 MB
    // by default; a text of this length encodes in that even with many
    // characters that take several bytes. A longer one is not sent.
    static constexpr qsizetype kMaxPageText = 2'000'000;

    // Handler state, kept for as long as the main window lives.
    const QString& lastHandledURL() const { return m_lastHandledURL; }
    bool penNameSubmitted() const { return m_penNameSubmitted; }

private:
    void articleStep(const QString& url);
    // Whether the article page may be filled now; says why once when not.
    bool mayFillArticlePage(const QString& url, const ArticleTexts& article);
    void loginStep(const QString& url);
    void signupStep(const QString& url);
    // False when the handler ends here (the pen name was already submitted).
    bool penNameStep(const QString& url);
    // Chooses the author's pen name and a category in the article page's
    // lists, where the author has not chosen.
    void chooseListOptions(const QString& url, const ArticleTexts& article);
    // Reads what the site said to the pen name sent to it (`key`: the site
    // and the name, see penNameKey()).
    void readPenNameAnswer(const QString& key, const QString& site, const QString& penName);
    void updateStep(const QString& url);
    // Tells the author what a step did, when anyone listens.
    void say(const QString& text) const;

    PageContext m_context;
    Browser& m_browser;
    QString m_lastHandledURL;
    bool m_penNameSubmitted = false;
    QString m_loginPressedHost; // host whose login button was pressed last
    QString m_ownPageRequested; // the address openOwnPage() is waiting for
    // The site and pen name whose pen-name page was sent last, until the
    // site's next page answers it.
    QString m_penNameAwaiting;
    // Sites and pen names the site has answered for good (another author's,
    // or already the author's own): the page is not sent again.
    QSet<QString> m_penNamesSettled;
    // The site of the article page filled last, until a page of another
    // kind completes; whether the author has pressed anything in the page
    // since, and whether that page sent its form without such a press.
    QString m_filledArticleSite;
    bool m_authorActedSinceFill = false;
    bool m_postedWithoutPress = false;
    // Sites told of this run that their page sends its form by itself, and
    // the article texts told to be too long (by part and length).
    QSet<QString> m_selfPostingToldSites;
    QSet<QString> m_tooLongTold;
};

// The pen name as the directory script compares it: letter case, blanks at
// either end and repeated blanks inside do not count.
QString comparablePenName(const QString& penName);
// The option whose text is the pen name, compared as above; -1 if none.
int penNameOption(const QList<SelectField::Option>& options, const QString& penName);

// The credit line that follows the resource box on the article page.
QString creditLine(const QString& makerHost);

} // namespace quillcast
