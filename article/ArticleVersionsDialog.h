#pragma once

#include "models/ArticleVersions.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quillcast {

// The texts of the article that sites received while it was not saved,
// newest first: the author reads one, puts it back into the article or
// makes an article of it.
class ArticleVersionsDialog : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Puts the texts into the article being edited as unsaved changes.
        std::function<void(const ArticleTextSet&)> restore;
        // Makes a new article of the texts.
        std::function<void(const ArticleTextSet&)> makeArticle;
    };

    ArticleVersionsDialog(const QString& versionsFolder, Hooks hooks, QWidget* parent);

    QLabel* emptyNote;
    QListWidget* versionList;
    QLineEdit* titleView;
    QPlainTextEdit* summaryView;
    QPlainTextEdit* bodyView;
    QPlainTextEdit* resourceView;
    QLineEdit* keywordsView;
    QListWidget* sentList;
    QPushButton* restoreButton;
    QPushButton* makeArticleButton;
    QPushButton* closeButton;

private:
    void makeViews();
    void layOut();
    void showVersions();
    void showSelected();
    void handOver(const std::function<void(const ArticleTextSet&)>& hook);

    QString m_folder;
    Hooks m_hooks;
    QList<ArticleVersion> m_versions;
    std::optional<ArticleTextSet> m_shown;
};

} // namespace quillcast
