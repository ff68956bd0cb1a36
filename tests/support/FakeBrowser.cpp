/*
 * Answers browser requests at once from fields a test fills, so callbacks run before the call
 * returns and no page is loaded. Scripts change the values, clicks and selections held there. Call
 * setDocument before setSelect, because it empties the elements but leaves the drop-down lists and
 * notes.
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
    // Recorded even when refused; a javascript: address returns false whatever its case or leading
    // spaces.
    navigations.append(url);
    return !url.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

void FakeBrowser::run(const DocumentScript& script, std::function<void(QList<bool>)> done)
{
    scripts.append(script);
    QList<bool> results;
    // With no site list a script runs on any host. On a host not listed, done gets an empty list,
    // not a false for each step.
    const bool allowed =
        !script.allowedSites || script.allowedSites->contains(siteKey(QUrl::fromUserInput(host)));
    if (allowed) {
        for (const DocumentStep& step : script.steps) {
            auto it = elements.find(step.name);
            if (it == elements.end()) {
                // A missing element does not stop the script, so results stay in step with the
                // steps: true, false, true when only the second is missing.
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
            case DocumentStep::Kind::ChooseOption: {
                const auto select = selects.find(step.name);
                // The number is a zero-based index and the text must equal that option's value, so
                // after setSelect number 1 needs "2". A list the author chose in stays unchanged.
                if (select == selects.end() || select->chosenByAuthor || step.number < 0 ||
                    step.number >= select->options.size() ||
                    select->options.at(step.number).value != step.text) {
                    results.append(false);
                    continue;
                }
                select->selected = step.number;
                it->value = step.text;
                notes.insert(step.name, step.note);
                break;
            }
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

void FakeBrowser::readSelectFields(const QStringList& names, const QStringList& allowedSites,
                                   std::function<void(QList<SelectField>)> done)
{
    QList<SelectField> fields;
    if (allowedSites.contains(siteKey(QUrl::fromUserInput(host)))) {
        for (const QString& name : names) {
            // Unknown names are skipped, so match the results by name, not position.
            if (selects.contains(name))
                fields.append(selects.value(name));
        }
    }
    done(fields);
}

void FakeBrowser::readAnswerPage(std::function<void(std::optional<AnswerPage>)> done)
{
    done(answerPage);
}

void FakeBrowser::setSelect(const QString& name, const QStringList& texts, int selected)
{
    SelectField field;
    field.name = name;
    for (int i = 0; i < texts.size(); ++i)
        field.options.append({QString::number(i + 1), texts.at(i)});
    field.selected = selected;
    selects.insert(name, field);
    // Needed because run looks in elements before it looks in selects.
    elements.insert(name, {});
}

} // namespace quillcast::test
