#include "records/RecordWindow.h"

#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "journal/SiteMarks.h"
#include "platform/Toolkit.h"
#include "widgets/Accessibility.h"

#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace quillcast {

namespace {

// The title cell keeps the article's key for the rows' lookups.
constexpr int kKeyRole = Qt::UserRole + 1;

// How many characters of a key the tooltip of an earlier article shows.
constexpr qsizetype kShownKeyLength = 12;

// Runs `work` on a thread of its own and hands its result to `done` on
// the owner's thread; the thread is the caller's to wait for.
template <typename Work, typename Done> QThread* startAside(QObject* owner, Work work, Done done)
{
    using Result = decltype(work());
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(thread, &QThread::finished, owner,
                     [result, done = std::move(done)] { done(*result); });
    thread->start();
    return thread;
}

void endThread(QThread*& thread)
{
    if (!thread)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
}

QStandardItem* countItem(int count)
{
    auto* item = new QStandardItem;
    item->setData(count, Qt::DisplayRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

QStandardItem* textItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The state's word, when it happened and what the site said, for the
// table of one site's articles.
struct StateShown
{
    QString word;
    QDateTime at;
    QString words;
};

StateShown stateShown(const SiteRecord& r)
{
    switch (recordState(r)) {
    case RecordState::Submitted:
        return {RecordWindow::tr("Submitted"), r.submittedAt, r.answerTitle};
    case RecordState::Refused:
        return {RecordWindow::tr("Refused"), r.refusedAt, r.refusal};
    case RecordState::Failed:
        return {RecordWindow::tr("Failed"), r.failedAt, shownReason(r.failure)};
    case RecordState::Filled:
        return {RecordWindow::tr("Filled"), r.filledAt, {}};
    case RecordState::None:
        break;
    }
    return {
        RecordWindow::tr("Signed up or logged in only"), std::max(r.signedUpAt, r.loggedInAt), {}};
}

void setUpTable(QTableView* view, QStandardItemModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows come in the library's order; a click on a header sorts.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSortIndicatorShown(true);
}

} // namespace

RecordWindow::RecordWindow(Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), m_setup(std::move(setup))
{
    setWindowTitle(tr("Record of All Articles"));
    setAccessibleWindowRole(this, WindowRole::Dialog);
    for (const ArticleName& article : std::as_const(m_setup.articles))
        m_titles.insert(article.key, article.title);
    for (const QString& site : std::as_const(m_setup.siteKeys))
        ++m_entriesBySite[site];
    buildWidgets();
    fillArticles();
    countLeft();
}

RecordWindow::~RecordWindow()
{
    endThread(m_leftThread);
    endThread(m_exportThread);
}

QString RecordWindow::earlierArticleTitle()
{
    return tr("Earlier article (text not kept)");
}

void RecordWindow::buildWidgets()
{
    auto* articlesCaption = new QLabel(tr("&Articles:"), this);
    m_articles = new QStandardItemModel(0, ArticleColumns, this);
    m_articles->setHorizontalHeaderLabels(
        {tr("Article"), tr("Submitted"), tr("Refused"), tr("Filled"), tr("Failed"), tr("Left")});
    m_articleView = new QTableView(this);
    setUpTable(m_articleView, m_articles);
    nameAfterCaption(articlesCaption, m_articleView);
    m_articleView->setAccessibleDescription(
        tr("Each article: at how many sites it was submitted, refused, only filled in or"
           " failed, and how many entries of the site list it has not been submitted to."));
    m_busy = new QLabel(tr("Counting the entries each article has left..."), this);
    m_busy->setAccessibleName(m_busy->text());

    auto* siteCaption = new QLabel(tr("&Site:"), this);
    m_siteBox = new QLineEdit(this);
    nameAfterCaption(siteCaption, m_siteBox);
    m_siteBox->setAccessibleDescription(
        tr("An entry of the site list, or a site's address: the articles that went there show"
           " below."));
    auto* completer = new QCompleter(new QStringListModel(m_setup.entries, this), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    m_siteBox->setCompleter(completer);
    connect(m_siteBox, &QLineEdit::textChanged, this, &RecordWindow::lookUpSite);

    auto* siteArticlesCaption = new QLabel(tr("Articles a&t the site:"), this);
    m_siteArticles = new QStandardItemModel(0, SiteColumns, this);
    m_siteArticles->setHorizontalHeaderLabels(
        {tr("Article"), tr("State"), tr("Date"), tr("The site's answer")});
    m_siteView = new QTableView(this);
    setUpTable(m_siteView, m_siteArticles);
    nameAfterCaption(siteArticlesCaption, m_siteView);
    m_siteView->setAccessibleDescription(
        tr("Each article that went to the site, where it stands there and since when."));
    m_siteSummary = new QLabel(this);
    m_siteSummary->setTextFormat(Qt::PlainText);

    m_exportButton = new QPushButton(tr("&Export All as CSV..."), this);
    m_exportButton->setAccessibleDescription(
        tr("Saves every article's record at every site as a CSV file."));
    connect(m_exportButton, &QPushButton::clicked, this, &RecordWindow::exportAll);
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setAccessibleDescription(tr("Closes the record."));
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(siteCaption);
    siteRow->addWidget(m_siteBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_exportButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(articlesCaption);
    layout->addWidget(m_articleView, 2);
    layout->addWidget(m_busy);
    layout->addLayout(siteRow);
    layout->addWidget(siteArticlesCaption);
    layout->addWidget(m_siteView, 1);
    layout->addWidget(m_siteSummary);
    layout->addLayout(buttons);

    setTabOrder(m_articleView, m_siteBox);
    setTabOrder(m_siteBox, m_siteView);
    setTabOrder(m_siteView, m_exportButton);
    setTabOrder(m_exportButton, m_closeButton);
    resize(760, 600);
}

QString RecordWindow::titleOf(const QString& key) const
{
    return m_titles.value(key, earlierArticleTitle());
}

void RecordWindow::fillArticles()
{
    const Journal* journal = m_setup.journal;
    const QHash<QString, ArticleTotals> totals =
        journal ? journal->articleTotals() : QHash<QString, ArticleTotals>();
    QStringList earlier;
    if (journal) {
        for (const QString& key : journal->articleKeys()) {
            if (!m_titles.contains(key))
                earlier.append(key);
        }
    }
    earlier.sort();
    const auto addRow = [&](const QString& key, const QString& title) {
        const ArticleTotals t = totals.value(key);
        auto* titleCell = textItem(title);
        titleCell->setData(key, kKeyRole);
        auto* left = textItem(QStringLiteral("…"));
        left->setData(tr("still being counted"), Qt::AccessibleTextRole);
        left->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_articles->appendRow({titleCell, countItem(t.submitted), countItem(t.refused),
                               countItem(t.filled), countItem(t.failed), left});
        return titleCell;
    };
    for (const ArticleName& article : std::as_const(m_setup.articles)) {
        const bool current = article.key == m_setup.currentKey;
        QStandardItem* cell = addRow(
            article.key, current ? tr("%1 (current article)").arg(article.title) : article.title);
        if (current) {
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
        }
    }
    for (const QString& key : std::as_const(earlier)) {
        QStandardItem* cell = addRow(key, earlierArticleTitle());
        const QDateTime last = journal->lastEventAt(key);
        QString tip = tr("Journal key %1…").arg(key.left(kShownKeyLength));
        if (last.isValid())
            tip += QLatin1Char('\n') +
                   tr("Last event: %1")
                       .arg(QLocale().toString(last.toLocalTime(), QLocale::ShortFormat));
        cell->setToolTip(tip);
    }
    m_articleView->resizeColumnsToContents();
}

void RecordWindow::countLeft()
{
    if (m_setup.journalPath.isEmpty()) {
        // No file to read beside: counted here, from the journal handed in.
        showLeft(m_setup.journal ? m_setup.journal->submittedAmong(m_entriesBySite)
                                 : QHash<QString, int>());
        return;
    }
    // A screen reader hears that the table is not complete yet.
    m_articleView->setAccessibleDescription(m_articleView->accessibleDescription() +
                                            QLatin1Char(' ') + m_busy->text());
    m_leftThread = startAside(
        this,
        [path = m_setup.journalPath, weights = m_entriesBySite] {
            Journal journal;
            journal.openForReading(path);
            return journal.submittedAmong(weights);
        },
        [this](const QHash<QString, int>& submitted) {
            endThread(m_leftThread);
            showLeft(submitted);
        });
}

void RecordWindow::showLeft(const QHash<QString, int>& submittedEntries)
{
    const int entries = int(m_setup.entries.size());
    // Sorting would move rows while they are written.
    const bool sorting = m_articleView->isSortingEnabled();
    m_articleView->setSortingEnabled(false);
    for (int row = 0; row < m_articles->rowCount(); ++row) {
        const QString key = m_articles->item(row, TitleColumn)->data(kKeyRole).toString();
        QStandardItem* left = m_articles->item(row, LeftColumn);
        left->setData(entries - submittedEntries.value(key), Qt::DisplayRole);
        left->setData(QVariant(), Qt::AccessibleTextRole);
    }
    m_articleView->setSortingEnabled(sorting);
    if (m_busy->isVisibleTo(this))
        m_articleView->setAccessibleDescription(
            m_articleView->accessibleDescription().remove(QLatin1Char(' ') + m_busy->text()));
    m_busy->hide();
    m_leftCounted = true;
    emit leftCountsShown();
}

void RecordWindow::lookUpSite(const QString& text)
{
    if (m_siteOfEntry.isEmpty()) {
        for (qsizetype i = 0; i < m_setup.entries.size() && i < m_setup.siteKeys.size(); ++i)
            m_siteOfEntry.insert(m_setup.entries.at(i), m_setup.siteKeys.at(i));
    }
    const QString typed = text.trimmed();
    const QString site = m_siteOfEntry.value(typed, typed);
    m_siteArticles->setRowCount(0);
    const QList<SiteArticleRecord> rows = site.isEmpty() || !m_setup.journal
                                              ? QList<SiteArticleRecord>()
                                              : m_setup.journal->articlesAt(site);
    const bool sorting = m_siteView->isSortingEnabled();
    m_siteView->setSortingEnabled(false);
    for (const SiteArticleRecord& row : rows) {
        const StateShown shown = stateShown(row.record);
        auto* date = textItem({});
        date->setData(shown.at.toLocalTime(), Qt::DisplayRole);
        m_siteArticles->appendRow(
            {textItem(titleOf(row.article)), textItem(shown.word), date, textItem(shown.words)});
    }
    m_siteView->setSortingEnabled(sorting);
    if (site.isEmpty())
        m_siteSummary->clear();
    else if (rows.isEmpty())
        m_siteSummary->setText(tr("No article went to %1.").arg(site));
    else
        m_siteSummary->setText(tr("Articles that went to %1: %2").arg(site).arg(rows.size()));
    m_siteView->setAccessibleDescription(m_siteSummary->text());
}

void RecordWindow::exportAll()
{
    if (m_exportThread || !m_setup.toolkit)
        return;
    const QString where = m_setup.toolkit->saveFileName(
        tr("Export All as CSV"),
        exportFileName(QStringLiteral("all articles"), QDate::currentDate()),
        tr("CSV files (*.csv)"));
    if (where.isEmpty())
        return;
    m_exportButton->setEnabled(false);
    m_exportThread = startAside(
        this,
        [path = m_setup.journalPath, titles = m_titles, unknown = earlierArticleTitle(), where] {
            return exportWholeJournal(path, titles, unknown, where);
        },
        [this, where](const JournalExport& outcome) {
            endThread(m_exportThread);
            finishExport(outcome.written, outcome.sites, where, outcome.problem);
        });
}

void RecordWindow::finishExport(bool written, int rows, const QString& where,
                                const QString& problem)
{
    m_exportButton->setEnabled(true);
    Toolkit::Message message;
    message.owner = this;
    if (written) {
        message.prompt = tr("The record of every article was saved to %1.\nRows written: %2")
                             .arg(QDir::toNativeSeparators(where))
                             .arg(rows);
    } else {
        message.icon = Toolkit::Icon::Critical;
        message.prompt = tr("The record could not be saved to %1: %2")
                             .arg(QDir::toNativeSeparators(where), problem);
    }
    m_setup.toolkit->messageBox(message);
    emit exportEnded(written);
}

} // namespace quillcast
