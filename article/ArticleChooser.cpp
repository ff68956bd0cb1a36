#include "article/ArticleChooser.h"

#include "article/LibraryDialogs.h"
#include "models/ArticleLibrary.h"
#include "platform/CountedText.h"
#include "widgets/Accessibility.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace quillcast {

ArticleChooser::ArticleChooser(const ArticleLibrary& library, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_library(library), m_hooks(std::move(hooks))
{
    articleCaption = new QLabel(tr("&Article:"), this);
    articleCaption->setObjectName(QStringLiteral("articleCaption"));
    articleCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    articleBox = new QComboBox(this);
    articleBox->setObjectName(QStringLiteral("articleBox"));
    nameAfterCaption(articleCaption, articleBox);
    articleBox->setAccessibleDescription(
        tr("The articles you have written, newest first, with the number of sites each was "
           "submitted to; the one chosen is the article pages are filled with"));
    articlesButton = new QPushButton(tr("Arti&cles"), this);
    articlesButton->setObjectName(QStringLiteral("articlesButton"));
    articlesButton->setAutoDefault(false);
    articlesButton->setAccessibleDescription(
        tr("A new article, a copy of this one, deleting it, the texts sites got unsaved, and "
           "the record of every article"));
    auto* menu = new QMenu(articlesButton);
    menu->setObjectName(QStringLiteral("articlesMenu"));
    const auto add = [menu](const QString& text, const char* name,
                            const std::function<void()>& hook) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(bool(hook));
        if (hook)
            QObject::connect(action, &QAction::triggered, menu, [hook] { hook(); });
        return action;
    };
    newArticleAction = add(tr("&New Article"), "newArticleAction", m_hooks.newArticle);
    newArticleAction->setShortcut(QKeySequence::New);
    newArticleAction->setShortcutContext(Qt::WindowShortcut);
    duplicateAction = add(tr("&Duplicate"), "duplicateAction", m_hooks.duplicate);
    deleteArticleAction =
        add(tr("De&lete Article..."), "deleteArticleAction", m_hooks.deleteArticle);
    menu->addSeparator();
    versionsAction = add(tr("&Versions Sent..."), "versionsAction", m_hooks.showVersions);
    recordAction = add(tr("Record of &All Articles..."), "recordAction", m_hooks.showRecord);
    articlesButton->setMenu(menu);
    // Ctrl+N works in the whole editor, not only with the menu open.
    addAction(newArticleAction);
    // The caption takes its width, the button its own, the box the rest.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(articleCaption);
    row->addWidget(articleBox, 1);
    row->addWidget(articlesButton);

    connect(articleBox, &QComboBox::activated, this, &ArticleChooser::chosen);
    connect(&m_library, &ArticleLibrary::changed, this, &ArticleChooser::showArticles);
    connect(&m_library, &ArticleLibrary::currentChanged, this, &ArticleChooser::showArticles);
    showArticles();
}

void ArticleChooser::showArticles()
{
    const QHash<QString, int> counts =
        m_hooks.submittedCounts ? m_hooks.submittedCounts() : QHash<QString, int>();
    const QSignalBlocker quiet(articleBox);
    articleBox->clear();
    const QLocale locale;
    for (const StoredArticle& article : m_library.articles()) {
        const int sites = counts.value(article.key);
        //: An article in the editor's list: its title, then how many sites it
        //: was submitted to.
        const QString text =
            countedText("quillcast::ArticleChooser",
                        QT_TRANSLATE_N_NOOP("quillcast::ArticleChooser", "%1 (%n site(s))"), sites)
                .arg(LibraryDialogs::shownTitle(article.title));
        articleBox->addItem(text, article.id);
        const int row = articleBox->count() - 1;
        // Two articles of one title are told apart by when they were made.
        const QString made =
            article.created.isValid()
                ? locale.toString(article.created.toLocalTime(), QLocale::ShortFormat)
                : QString();
        articleBox->setItemData(row, made.isEmpty() ? text : tr("%1, made %2").arg(text, made),
                                Qt::ToolTipRole);
    }
    articleBox->setCurrentIndex(m_library.currentRow());
}

void ArticleChooser::chosen(int row)
{
    if (row == m_library.currentRow())
        return;
    const QString id = articleBox->itemData(row).toString();
    // Whatever happened, the box shows the article that is current.
    if (!m_hooks.switchTo || !m_hooks.switchTo(id))
        showArticles();
}

} // namespace quillcast
