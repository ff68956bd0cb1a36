/*
 * Logs what the browser is asked to do and applies script steps to the element map that
 * setDocument() fills. run() checks the script's allowed sites against the current host, then
 * answers with one result per step. Callbacks fire before run() or readPlainText() returns, so a
 * test needs no event loop for them.
 */
#include "FakeBrowser.h"

#include "web/SiteAddress.h"

namespace quillcast::test {

FakeBrowser::FakeBrowser(QWidget* parent) : m_widget(new QWidget(parent)) {}

void FakeBrowser::setDocument(const QString& documentHost, const QStringList& names)
{
    host = documentHost;
    elements.clear();
    for (const QString& name : names)
        elements.insert(name, {});
}

bool FakeBrowser::navigate(const QString& url)
{
    // Recorded before the check, so a refused address such as " JavaScript:x" shows up here too.
    navigations.append(url);
    return !url.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

void FakeBrowser::run(const DocumentScript& script, std::function<void(QList<bool>)> done)
{
    scripts.append(script);
    QList<bool> results;
    const bool allowed =
        !script.allowedSites || script.allowedSites->contains(siteKey(QUrl::fromUserInput(host)));
    // A script refused for its site yields an empty list, not a list of false values.
    if (allowed) {
        for (const DocumentStep& step : script.steps) {
            auto it = elements.find(step.name);
            if (it == elements.end()) {
                results.append(false);
                continue;
            }
            switch (step.kind) {
            case DocumentStep::Kind::SetText:
                it->value = step.text;
                break;
            case DocumentStep::Kind::SetNumber:
                it->value = QString::number(step.number);
                break;
            case DocumentStep::Kind::Click:
                ++it->clicks;
                break;
            }
            results.append(true);
        }
    }
    if (done)
        done(results);
}

void FakeBrowser::readPlainText(std::function<void(std::optional<QString>)> done)
{
    done(plainText);
}

} // namespace quillcast::test
