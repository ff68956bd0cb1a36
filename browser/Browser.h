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
        Click
    };
    Kind kind = Kind::SetText;
    QString name;
    QString text;    // SetText
    qint32 number{}; // SetNumber

    static DocumentStep setText(const QString& name, const QString& text)
    {
        return {Kind::SetText, name, text, 0};
    }
    static DocumentStep setNumber(const QString& name, qint32 number)
    {
        return {Kind::SetNumber, name, {}, number};
    }
    static DocumentStep click(const QString& name) { return {Kind::Click, name, {}, 0}; }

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
};

} // namespace quillcast
