#pragma once

#include <QWebEnginePage>

namespace quillcast {

// The page behind the embedded browser. It reports every completed frame
// through a script of its own in the isolated world, and keeps pages that
// ask for a new window inside the embedded browser.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);

signals:
    void frameComplete(const QString& url);
    // A new top-level document was made (before its load completes).
    void topDocumentMade();
    // The top-level document sent a form with this choice in its list.
    void choiceSent(const QString& fromUrl, const QString& action, const QString& name,
                    const QString& value, const QString& text);
    void hostSizeRequested(const QRect& geometry);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QString m_token;
};

} // namespace quillcast
