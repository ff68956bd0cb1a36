#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace quillcast {

// One operation on an element of the top-level document, found by its name.
struct DocumentStep
{
    enum class Kind
    {
        SetText,
        SetNumber,
        Click,
        // Selects the option at `number` of a list, when its value is still
        // `text` and the author has made no choice in that list on this
        // page. With a `note`, the list is outlined and the note shown
        // under it as plain text, until the author chooses.
        ChooseOption
    };
    Kind kind = Kind::SetText;
    QString name;
    QString text;    // SetText; ChooseOption: the option's value
    qint32 number{}; // SetNumber; ChooseOption: the option's index
    QString note;    // ChooseOption

    static DocumentStep setText(const QString& name, const QString& text)
    {
        return {Kind::SetText, name, text, 0, {}};
    }
    static DocumentStep setNumber(const QString& name, qint32 number)
    {
        return {Kind::SetNumber, name, {}, number, {}};
    }
    static DocumentStep click(const QString& name) { return {Kind::Click, name, {}, 0, {}}; }
    static DocumentStep chooseOption(const QString& name, int index, const QString& value,
                                     const QString& note = {})
    {
        return {Kind::ChooseOption, name, value, index, note};
    }

    friend bool operator==(const DocumentStep&, const DocumentStep&) = default;
};

// Steps that run in the top-level document in their order, each on its own:
// a missing element or a failing step skips only that step. When
// allowedSites is given, the whole script runs only if, at the moment it
// runs, the document's siteKey() is one of them; an empty list lets it run
// nowhere.
struct DocumentScript
{
    QList<DocumentStep> steps;
    std::optional<QStringList> allowedSites;
};

// A drop-down list of the top-level document as the page offers it. Its
// texts come from the page: data to compare, never to run or render.
struct SelectField
{
    struct Option
    {
        QString value;
        QString text;
    };
    QString name;
    QList<Option> options; // in the page's order, at most kMaxOptions
    int selected = -1;
    bool chosenByAuthor = false; // the author chose in it on this page
    static constexpr int kMaxOptions = 5000;
};

// What a page that answered a form shows, to tell an acceptance from a
// refusal. Its texts come from the page.
struct AnswerPage
{
    QString text; // the page's visible text, its first kMaxText characters
    // The page holds the article form again: a form of this site's
    // article page with the article's title or body field.
    bool articleForm = false;
    // The texts of the list items without links that stand before the
    // article form, or else the sign-up form (or anywhere, when there is
    // neither): where the script gives its reasons.
    QStringList listItems;
    // The page holds the sign-up form again: a form of this site's
    // sign-up page with its e-mail or second password field.
    bool signupForm = false;
    static constexpr int kMaxText = 256 * 1024;
};

// Whether a site-list entry may be opened: the address the browser would
// make of it is an http or https address with a host. Anything else (data:,
// file:, javascript: and the like) could run or show what no directory site
// serves.
bool isSiteAddress(const QString& entry);

// The embedded web browser. Requests return at once; their outcome arrives
// later as signals on the same thread.
class Browser : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget that shows the pages.
    virtual QWidget* widget() const = 0;

    // Returns false when the browser refuses the address (javascript:
    // addresses, text that is no address).
    virtual bool navigate(const QString& url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goHome() = 0;
    virtual void goSearch() = 0;
    virtual void stop() = 0;
    virtual void refresh() = 0;
    // The pages shown before the next page that loads are forgotten once it
    // has loaded: Back is disabled there until the author goes on. For the
    // pages the program itself loads on its own, such as the update marker.
    virtual void forgetEarlierPagesAtNextLoad() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // The top-level document's title.
    virtual QString title() const = 0;
    // The User-Agent the browser sends.
    virtual QString userAgent() const = 0;

    // Runs the script in the current top-level document. `done`, when given,
    // learns which steps succeeded (empty when the script did not run).
    virtual void run(const DocumentScript& script,
                     std::function<void(QList<bool>)> done = nullptr) = 0;
    // The text of the current document as plain text; nothing when there is
    // no document.
    virtual void readPlainText(std::function<void(std::optional<QString>)> done) = 0;
    // The named drop-down lists of the current top-level document, when its
    // siteKey() is one of `allowedSites`; those the page lacks are left out.
    virtual void readSelectFields(const QStringList& names, const QStringList& allowedSites,
                                  std::function<void(QList<SelectField>)> done) = 0;
    // What the current top-level document says, as an answer to a form;
    // nothing when there is no document.
    virtual void readAnswerPage(std::function<void(std::optional<AnswerPage>)> done) = 0;

signals:
    // Once for every document that completes, frames included, with that
    // document's URL and whether it is the top-level document. A failed
    // top-level load completes with its URL too.
    void documentComplete(const QString& url, bool topLevel = true);
    void titleChange(const QString& title);
    // The request for a top-level document is on its way to the address.
    void pageRequested(const QString& url);
    // A form was sent (a POST navigation of the top-level document) to the
    // address, by a page of `fromUrl`: the address, or at least the origin,
    // of the document that sent it; empty when no page sent it.
    void formPosted(const QString& url, const QString& fromUrl);
    // The author sent a form of the top-level document (a page of
    // `fromUrl`) to `action`, with `value` chosen, showing `text`, in its
    // drop-down list `name`. Told only for the lists the browser watches
    // (the article form's category).
    void choiceSent(const QString& fromUrl, const QString& action, const QString& name,
                    const QString& value, const QString& text);
    // A top-level navigation to the address ended. `httpStatus` is the
    // status of the server's answer when it gave one, else 0; `problem` is
    // empty when the navigation showed the page it asked for, and otherwise
    // says why it did not (no connection, no answer, an HTTP error, stopped).
    void navigationEnded(const QString& url, int httpStatus, const QString& problem);
    // A page asks for a window of a given size; handlers may change it.
    void clientToHostWindow(int& cx, int& cy);
    void historyChanged();
    // A top-level navigation has started, to this address; it ends with
    // loadEnded whether it completes, fails or is stopped.
    void loadStarted(const QString& url);
    void loadProgress(int percent);
    void loadEnded();
    // The author pressed a key, a mouse button or the screen in the shown
    // page. A page's scripts cannot raise it: what they do in the page is
    // not input to the widget.
    void authorInput();
};

} // namespace quillcast
