#pragma once

#include "browser/Browser.h"

#include <QPointer>

class QWebEngineProfile;
#include <QWebEngineView>
class QWidget;

namespace quillcast {

class BrowserPage;

// The browser on Qt WebEngine. The program's scripts run in the isolated
// application world, so the page can neither see nor spoof them; values
// reach the page as JSON data, never as script text.
class WebEngineBrowser : public Browser
{
    Q_OBJECT
public:
    WebEngineBrowser(QWebEngineProfile* profile, QString homePage, QString searchPage,
                     QWidget* viewParent);
    ~WebEngineBrowser() override;

    QWebEngineView* view() const { return m_view; }
    QWidget* widget() const override;

    // Whether `navigate` refuses this text.
    static bool isRefusedAddress(const QString& text);
    // The URL the text stands for, or an invalid URL.
    static QUrl addressToUrl(const QString& text);

    bool navigate(const QString& url) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void goSearch() override;
    void stop() override;
    void refresh() override;
    void forgetEarlierPagesAtNextLoad() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QString title() const override;
    QString userAgent() const override;
    void run(const DocumentScript& script, std::function<void(QList<bool>)> done) override;
    void readPlainText(std::function<void(std::optional<QString>)> done) override;
    void readSelectFields(const QStringList& names, const QStringList& allowedSites,
                          std::function<void(QList<SelectField>)> done) override;
    void readAnswerPage(std::function<void(std::optional<AnswerPage>)> done) override;

protected:
    // Watches the input that reaches the view's widgets, for authorInput().
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onLoadFinished(bool ok);
    // Names the hidden windows Qt WebEngine renders pages in.
    static void nameRenderWindows();
    void load(const QUrl& url);

    QPointer<QWebEngineView> m_view;
    BrowserPage* m_page = nullptr;
    QString m_homePage;
    QString m_searchPage;
    bool m_loadingResource = false;    // a built-in page is loading
    QUrl m_deferred;                   // the request that waits for it
    bool m_forgetEarlierPages = false; // at the next load's end
    // Whether the load under way has made a new top-level document, and the
    // address of the last top-level document reported complete.
    bool m_documentMade = false;
    QString m_completedUrl;
};

// The JavaScript source that runs a document script; exposed for tests.
QString documentScriptSource(const DocumentScript& script);

} // namespace quillcast
