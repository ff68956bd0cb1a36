#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QThread;

namespace quillcast {

class Journal;
class Toolkit;

// An article of the library as the record shows it: its journal key and
// its title.
struct ArticleName
{
    QString key;
    QString title;
};

// The record of all articles: how far each article went across the site
// list, which articles went to one site, and the whole journal as CSV.
// The counts come from the totals the journal keeps; how many entries of
// the list each article has still to go to ("left") is counted on a
// connection of its own on another thread, and shows as "…" until then.
class RecordWindow : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        // The program's journal, open, for the counts and the site lookup,
        // and its file, which other threads open for reading on their own.
        const Journal* journal = nullptr;
        QString journalPath;
        // The library's articles, in the order the author keeps them, and
        // which of them is the article being edited.
        QList<ArticleName> articles;
        QString currentKey;
        // The site list's entries as written, and each entry's site key.
        QStringList entries;
        QStringList siteKeys;
        Toolkit* toolkit = nullptr;
    };

    // Columns of the articles' table.
    enum ArticleColumn
    {
        TitleColumn,
        SubmittedColumn,
        RefusedColumn,
        FilledColumn,
        FailedColumn,
        LeftColumn,
        ArticleColumns
    };
    // Columns of the table of one site's articles.
    enum SiteColumn
    {
        SiteArticleColumn,
        StateColumn,
        DateColumn,
        AnswerColumn,
        SiteColumns
    };

    explicit RecordWindow(Setup setup, QWidget* parent = nullptr);
    ~RecordWindow() override;

    // Whether the "left" column holds its counts (false while they are
    // being counted).
    bool leftCounted() const { return m_leftCounted; }
    // Whether an export is being written.
    bool exporting() const { return m_exportThread != nullptr; }

    // The title that stands for a journal key no article of the library has.
    static QString earlierArticleTitle();

signals:
    // The "left" column holds its counts.
    void leftCountsShown();
    // An export ended, written or not (the message said which).
    void exportEnded(bool written);

public slots:
    // Shows the articles that went to the site: an entry of the list, or a
    // site key.
    void lookUpSite(const QString& site);
    // Asks where, then writes every record of the journal as CSV there.
    void exportAll();

private:
    void buildWidgets();
    void fillArticles();
    void countLeft();
    void showLeft(const QHash<QString, int>& submittedEntries);
    QString titleOf(const QString& key) const;
    void finishExport(bool written, int rows, const QString& where, const QString& problem);

    Setup m_setup;
    QHash<QString, QString> m_titles;      // key -> title of the library's articles
    QHash<QString, int> m_entriesBySite;   // site key -> how many entries name it
    QHash<QString, QString> m_siteOfEntry; // made at the first lookup
    QStandardItemModel* m_articles = nullptr;
    QStandardItemModel* m_siteArticles = nullptr;
    QTableView* m_articleView = nullptr;
    QTableView* m_siteView = nullptr;
    QLineEdit* m_siteBox = nullptr;
    QLabel* m_busy = nullptr;
    QLabel* m_siteSummary = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QThread* m_leftThread = nullptr;
    QThread* m_exportThread = nullptr;
    bool m_leftCounted = false;
};

} // namespace quillcast
