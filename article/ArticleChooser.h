#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace quillcast {

class ArticleLibrary;

// The row at the top of the article editor: the library's articles, newest
// first, each with how many sites it went to, the current one chosen; and
// the Articles button with what can be done to them.
class ArticleChooser : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The author chose another article; false when it stays as it was
        // (the author cancelled, or it failed).
        std::function<bool(const QString& id)> switchTo;
        std::function<void()> newArticle;
        std::function<void()> duplicate;
        std::function<void()> deleteArticle;
        // The texts that sites got while they were not saved (optional).
        std::function<void()> showVersions;
        // The record of every article (optional).
        std::function<void()> showRecord;
        // How many sites each article (by its key) was submitted to.
        std::function<QHash<QString, int>()> submittedCounts;
    };

    ArticleChooser(const ArticleLibrary& library, Hooks hooks, QWidget* parent = nullptr);

    QLabel* articleCaption;
    QComboBox* articleBox;
    QPushButton* articlesButton;
    QAction* newArticleAction;
    QAction* duplicateAction;
    QAction* deleteArticleAction;
    QAction* versionsAction;
    QAction* recordAction;

    // Shows the library as it is now, with fresh counts.
    void showArticles();

private:
    void chosen(int row);

    const ArticleLibrary& m_library;
    Hooks m_hooks;
};

} // namespace quillcast
