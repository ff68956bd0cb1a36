#include "app/ArticleShelf.h"

#include "app/App.h"
#include "app/SiteJournal.h"
#include "article/ArticleVersionsDialog.h"
#include "article/LibraryDialogs.h"
#include "journal/Journal.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"
#include "platform/ReadOnlyFolder.h"
#include "platform/Toolkit.h"
#include "records/RecordWindow.h"
#include "web/SiteAddress.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace quillcast {

bool ArticleShelf::mayWrite()
{
    if (!m_app.settings().readOnly)
        return true;
    Toolkit::Message message{readOnlyFolderMessage(m_app.settings().dataDir), QString(),
                             Toolkit::Buttons::Ok, Toolkit::Icon::Critical, Toolkit::Answer::Ok};
    message.owner = m_app.shownArticleEditor();
    m_app.services().toolkit.messageBox(message);
    return false;
}

void ArticleShelf::tellFailure(const QString& reason)
{
    LibraryDialogs::tellNotWritten(m_app.services().toolkit, m_app.shownArticleEditor(), reason);
}

bool ArticleShelf::mayLeaveCurrent()
{
    // What a save just now does to the library (its copy, the "New
    // Article?" question) is done before another article replaces the files.
    m_app.siteJournal().waitForArticleKey();
    if (!m_app.article().differsFromFiles(m_app.settings().dataDir))
        return true;
    switch (LibraryDialogs::askSaveBeforeSwitch(m_app.services().toolkit,
                                                m_app.shownArticleEditor(),
                                                m_app.article().text(ArticlePart::Title))) {
    case Toolkit::Answer::Save:
        if (!m_app.saveArticle())
            return false;
        m_app.siteJournal().waitForArticleKey();
        return true;
    case Toolkit::Answer::Discard:
        return true;
    default:
        return false;
    }
}

bool ArticleShelf::switchTo(const QString& id)
{
    ArticleLibrary& library = m_app.library();
    if (id == library.current().id)
        return true;
    if (!mayWrite() || !mayLeaveCurrent())
        return false;
    QString error;
    if (!library.switchTo(id, m_app.article(), &error)) {
        tellFailure(error);
        return false;
    }
    return true;
}

bool ArticleShelf::addAndSwitch(const ArticleTextSet& texts)
{
    ArticleLibrary& library = m_app.library();
    QString error;
    const std::optional<QString> id = library.add(texts, &error);
    if (!id || !library.switchTo(*id, m_app.article(), &error)) {
        tellFailure(error);
        return false;
    }
    return true;
}

bool ArticleShelf::newArticle()
{
    if (!mayWrite() || !mayLeaveCurrent())
        return false;
    return addAndSwitch({});
}

bool ArticleShelf::duplicate()
{
    if (!mayWrite() || !mayLeaveCurrent())
        return false;
    // The copy is of the article as saved: the changes the author chose not
    // to save are not in it.
    const std::optional<ArticleTextSet> saved = LibraryFiles::readTexts(m_app.settings().dataDir);
    ArticleTextSet texts;
    if (saved)
        texts = *saved;
    return addAndSwitch(texts);
}

bool ArticleShelf::makeArticleOf(const ArticleTextSet& texts)
{
    if (!mayWrite() || !mayLeaveCurrent())
        return false;
    return addAndSwitch(texts);
}

bool ArticleShelf::deleteCurrent()
{
    if (!mayWrite())
        return false;
    m_app.siteJournal().waitForArticleKey();
    ArticleLibrary& library = m_app.library();
    if (!LibraryDialogs::askDelete(m_app.services().toolkit, m_app.shownArticleEditor(),
                                   m_app.article().text(ArticlePart::Title)))
        return false;
    QString error;
    // Stored first, so that it is known by its folder whatever comes next.
    if (!library.storeCurrentFromFiles(&error)) {
        tellFailure(error);
        return false;
    }
    const QString doomed = library.current().id;
    const int row = library.currentRow();
    const QList<StoredArticle>& articles = library.articles();
    // The one after it in the list (the next older), else the one before.
    const int next = row + 1 < articles.size() ? row + 1 : row - 1;
    if (next >= 0) {
        if (!library.switchTo(articles.at(next).id, m_app.article(), &error)) {
            tellFailure(error);
            return false;
        }
    } else if (!addAndSwitch({})) {
        return false;
    }
    if (!library.remove(doomed, &error)) {
        tellFailure(error);
        return false;
    }
    return true;
}

QString ArticleShelf::versionsFolder() const
{
    return QDir(LibraryFiles::articleFolder(m_app.settings().dataDir, m_app.library().current().id))
        .filePath(QStringLiteral("versions"));
}

void ArticleShelf::tellNotKept(const QString& reason)
{
    // On the status line: the page is filled all the same.
    m_app.statusLine().say(
        QCoreApplication::translate("quillcast::ArticleLibrary",
                                    "The text this page got could not be kept: %1")
            .arg(reason));
}

void ArticleShelf::keepSentText(const QString& url)
{
    if (m_app.settings().readOnly)
        return;
    // The versions live in the article's folder, which it gets now if it
    // has none yet.
    QString error;
    if (!m_app.library().storeCurrentFromFiles(&error)) {
        tellNotKept(error);
        return;
    }
    ArticleTextSet texts;
    for (size_t i = 0; i < kArticleParts.size(); ++i)
        texts[i] = m_app.article().text(kArticleParts[i]);
    QString site = entrySite(url);
    if (site.isEmpty())
        site = QUrl(url).host();
    if (!m_versions.keepSent(versionsFolder(), texts, site, m_app.services().now(), &error))
        tellNotKept(error);
}

void ArticleShelf::showVersions(QWidget* owner)
{
    // One at a time; it goes when closed.
    if (auto* open = owner->findChild<ArticleVersionsDialog*>()) {
        open->activateWindow();
        return;
    }
    ArticleVersionsDialog::Hooks hooks;
    // Restored, the version is the article's unsaved text, as if typed.
    hooks.restore = [this](const ArticleTextSet& texts) {
        for (size_t i = 0; i < kArticleParts.size(); ++i)
            m_app.article().setText(kArticleParts[i], texts[i]);
    };
    hooks.makeArticle = [this](const ArticleTextSet& texts) { makeArticleOf(texts); };
    auto* dialog = new ArticleVersionsDialog(versionsFolder(), std::move(hooks), owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void ArticleShelf::showRecord(QWidget* owner)
{
    if (auto* open = owner->findChild<RecordWindow*>()) {
        open->activateWindow();
        return;
    }
    SiteJournal& journal = m_app.siteJournal();
    journal.flushChecks();
    RecordWindow::Setup setup;
    setup.journal = journal.journal();
    setup.journalPath =
        setup.journal ? m_app.settings().dataPath(QStringLiteral("journal.sqlite")) : QString();
    for (const StoredArticle& article : m_app.library().articles())
        setup.articles.append({article.key, LibraryDialogs::shownTitle(article.title)});
    setup.currentKey = m_app.library().currentKey();
    setup.entries = m_app.siteList().entryTexts();
    setup.siteKeys = m_app.siteList().entries().siteKeys();
    setup.toolkit = &m_app.services().toolkit;
    auto* window = new RecordWindow(std::move(setup), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    centreOnOwner(window, owner);
    window->show();
    keepDialogOnScreen(window);
    // Closed, it gives the keys back to the window it was opened from.
    QObject::connect(window, &QObject::destroyed, owner, [owner] { owner->activateWindow(); });
}

} // namespace quillcast
