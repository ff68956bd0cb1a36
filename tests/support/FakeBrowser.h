#pragma once

#include "browser/Browser.h"

#include <QMap>

namespace quillcast::test {

// A browser for unit tests of the logic: it records requests and applies
// document scripts to a small model of the top-level document.
class FakeBrowser : public Browser
{
    Q_OBJECT
public:
    struct Element
    {
        QString value;
        int clicks = 0;
    };

    explicit FakeBrowser(QWidget* parent = nullptr);

    // The top-level document: its host (with ":port" for another port than
    // 80) and its named elements.
    QString host;
    QMap<QString, Element> elements;
    std::optional<QString> plainText;
    std::optional<AnswerPage> answerPage;
    // The drop-down lists of the document, by name, and the notes that
    // choices left under them.
    QMap<QString, SelectField> selects;
    QMap<QString, QString> notes;
    QString pageTitle;

    QStringList navigations; // every navigate() request, as given
    QStringList requests;    // "back", "forward", "home", "search", "stop", "refresh"
    QList<DocumentScript> scripts;
    bool historyBack = false;
    int forgetEarlierPages = 0; // times the pages before the next were to go
    bool historyForward = false;

    // Gives the document named elements (empty values).
    void setDocument(const QString& documentHost, const QStringList& names);
    // Gives the document a drop-down list whose options have the values
    // "1", "2", ... and the texts given.
    void setSelect(const QString& name, const QStringList& texts, int selected = 0);
    // Tells of a request for a top-level document as the browser would.
    void requestPage(const QString& url) { emit pageRequested(url); }
    // Raises DocumentComplete as the browser would.
    void complete(const QString& url, bool topLevel = true)
    {
        emit documentComplete(url, topLevel);
    }
    // Tells of a form sent by a page of `fromUrl`, and of the author's
    // press in the page, as the browser would.
    void post(const QString& url, const QString& fromUrl) { emit formPosted(url, fromUrl); }
    void press() { emit authorInput(); }

    QWidget* widget() const override { return m_widget; }
    bool navigate(const QString& url) override;
    void goBack() override { requests.append(QStringLiteral("back")); }
    void goForward() override { requests.append(QStringLiteral("forward")); }
    void goHome() override { requests.append(QStringLiteral("home")); }
    void goSearch() override { requests.append(QStringLiteral("search")); }
    void stop() override { requests.append(QStringLiteral("stop")); }
    void refresh() override { requests.append(QStringLiteral("refresh")); }
    void forgetEarlierPagesAtNextLoad() override { ++forgetEarlierPages; }
    bool canGoBack() const override { return historyBack; }
    bool canGoForward() const override { return historyForward; }
    QString title() const override { return pageTitle; }
    QString userAgent() const override { return QStringLiteral("FakeBrowser/1.0"); }
    void run(const DocumentScript& script, std::function<void(QList<bool>)> done) override;
    void readPlainText(std::function<void(std::optional<QString>)> done) override;
    void readSelectFields(const QStringList& names, const QStringList& allowedSites,
                          std::function<void(QList<SelectField>)> done) override;
    void readAnswerPage(std::function<void(std::optional<AnswerPage>)> done) override;

private:
    QWidget* m_widget;
};

} // namespace quillcast::test
