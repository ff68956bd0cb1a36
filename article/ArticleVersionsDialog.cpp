/*
 * Fills a list with the versions kept in a folder and shows the chosen one read-only, with the
 * sites it went to. The constructor makes the views, lays them out and connects them before
 * showVersions() loads the list, as each step uses what the one before it made. From then on the
 * list's current row drives the rest: showSelected() reads that version's texts into m_shown, and
 * the views and buttons follow from it. The two action buttons go through handOver(), which closes
 * the dialog and passes the texts to a hook; changing the article is left to the hooks.
 */
#include "article/ArticleVersionsDialog.h"

#include "widgets/Accessibility.h"
#include "widgets/WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace quillcast {

namespace {

// Converted to local time, so the author reads the hour of their own clock, in the short form of
// the default locale.
QString shownTime(const QDateTime& at)
{
    return QLocale().toString(at.toLocalTime(), QLocale::ShortFormat);
}

QLineEdit* lineView(QWidget* parent, const char* name)
{
    auto* view = new QLineEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setReadOnly(true);
    return view;
}

QPlainTextEdit* textView(QWidget* parent, const char* name)
{
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    // setReadOnly() sets the interaction flags itself and leaves out the keyboard, so it has to
    // come before the call below, not after it.
    view->setReadOnly(true);
    // The keyboard moves and selects in it as the mouse does, so a screen
    // reader's user can read it line by line.
    view->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return view;
}

// Counts different sites, not sendings: a version sent twice to one site and once to another has
// three sendings but gives 2.
int siteCount(const ArticleVersion& version)
{
    QSet<QString> sites;
    for (const ArticleVersion::Sending& sending : version.sendings)
        sites.insert(sending.site);
    return int(sites.size());
}

} // namespace

ArticleVersionsDialog::ArticleVersionsDialog(const QString& versionsFolder, Hooks hooks,
                                             QWidget* parent)
    : QDialog(parent), m_folder(versionsFolder), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ArticleVersionsDialog"));
    setWindowTitle(tr("Versions Sent"));
    makeViews();
    layOut();
    // Connected before the list is filled, so that choosing the first row already shows its
    // version.
    connect(versionList, &QListWidget::currentRowChanged, this,
            &ArticleVersionsDialog::showSelected);
    connect(restoreButton, &QPushButton::clicked, this, [this] { handOver(m_hooks.restore); });
    connect(makeArticleButton, &QPushButton::clicked, this,
            [this] { handOver(m_hooks.makeArticle); });
    // Closing this way calls no hook, so the article stays as it was.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    showVersions();
    const int width = fontMetrics().averageCharWidth();
    resize(sizeHint().expandedTo(QSize(width * 140, fontMetrics().lineSpacing() * 36)));
    centreOnOwner(this, parent);
}

void ArticleVersionsDialog::makeViews()
{
    emptyNote =
        new QLabel(tr("No site has received a text of this article that was not saved."), this);
    emptyNote->setObjectName(QStringLiteral("emptyNote"));
    emptyNote->setWordWrap(true);
    versionList = new QListWidget(this);
    versionList->setObjectName(QStringLiteral("versionList"));
    versionList->setAccessibleDescription(
        tr("The texts sites received while the article was not saved, newest first"));
    titleView = lineView(this, "titleView");
    summaryView = textView(this, "summaryView");
    bodyView = textView(this, "bodyView");
    resourceView = textView(this, "resourceView");
    keywordsView = lineView(this, "keywordsView");
    sentList = new QListWidget(this);
    sentList->setObjectName(QStringLiteral("sentList"));
    sentList->setAccessibleDescription(tr("When and to which site this version went"));
    restoreButton = new QPushButton(tr("&Restore"), this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setAccessibleDescription(
        tr("Puts this version's texts into the article as changes not yet saved"));
    makeArticleButton = new QPushButton(tr("&Make an Article of It"), this);
    makeArticleButton->setObjectName(QStringLiteral("makeArticleButton"));
    makeArticleButton->setAccessibleDescription(tr("Makes a new article of this version's texts"));
    closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
}

// Needs the widgets of makeViews(). The access keys in the English captions and buttons all differ
// (V, T, S, B, E, K, O, R, M, C), so a new row needs a letter not yet taken.
void ArticleVersionsDialog::layOut()
{
    // The versions down the left; the chosen one's parts and where it went
    // on the right, in the editor's order.
    auto* versionsCaption = new QLabel(tr("&Versions:"), this);
    nameAfterCaption(versionsCaption, versionList);
    auto* left = new QVBoxLayout;
    left->addWidget(versionsCaption);
    left->addWidget(versionList, 1);
    auto* grid = new QGridLayout;
    const auto row = [this, grid](const QString& caption, QWidget* view, int at) {
        auto* label = new QLabel(caption, this);
        nameAfterCaption(label, view);
        grid->addWidget(label, at, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(view, at, 1);
    };
    row(tr("&Title:"), titleView, 0);
    row(tr("&Summary:"), summaryView, 1);
    row(tr("&Body:"), bodyView, 2);
    row(tr("R&esource Box:"), resourceView, 3);
    row(tr("&Keywords:"), keywordsView, 4);
    row(tr("Sent t&o:"), sentList, 5);
    grid->setRowStretch(2, 1);
    // The short parts and the sites take a few lines; the body the rest.
    const int lines = fontMetrics().lineSpacing();
    for (QWidget* view : {static_cast<QWidget*>(summaryView), static_cast<QWidget*>(resourceView),
                          static_cast<QWidget*>(sentList)}) {
        // A fixed height gives four lines of text, the frame at top and bottom and half a line to
        // spare: with a line spacing of 16 and a frame of 1, that is 64 + 2 + 8 = 74 pixels.
        view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        view->setFixedHeight(
            lines * 4 + 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + lines / 2);
    }
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(grid, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(emptyNote);
    layout->addLayout(columns, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(restoreButton);
    buttonRow->addWidget(makeArticleButton);
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);
    layout->addLayout(buttonRow);

    // The order they are read in: down the views, then the buttons.
    QWidget* order[] = {versionList,  titleView, summaryView,   bodyView,          resourceView,
                        keywordsView, sentList,  restoreButton, makeArticleButton, closeButton};
    // Each call links one pair, so the chain is built from front to back; a new widget must be put
    // into the array at its place.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ArticleVersionsDialog::showVersions()
{
    // Row n of the list stands for m_versions[n], which showSelected() relies on. Sorting or
    // filtering the list alone would show the wrong version.
    m_versions = ArticleVersions::versions(m_folder);
    emptyNote->setVisible(m_versions.isEmpty());
    versionList->clear();
    for (const ArticleVersion& version : m_versions) {
        // The title is the author's text: a list item shows it as it is,
        // never as markup.
        const QString title = version.title.isEmpty() ? tr("(no title)") : version.title;
        // The title is joined on after arg() has run, so a title that contains "%1" keeps it.
        versionList->addItem(tr("%1 — sent to %n site(s)", nullptr, siteCount(version))
                                 .arg(shownTime(version.firstSent())) +
                             u'\n' + title);
    }
    // Wide enough for each version's line whole.
    int widest = fontMetrics().averageCharWidth() * 30;
    // An item holds two lines, the time with the site count and the title, and each is measured by
    // itself. If the widest takes 300 pixels, the scroll bar 17 and the frame 1, the minimum is
    // 300 + 17 + 4 + 8 = 329.
    for (int row = 0; row < versionList->count(); ++row) {
        for (const QString& line : versionList->item(row)->text().split(u'\n'))
            widest = std::max(widest, versionList->fontMetrics().horizontalAdvance(line));
    }
    versionList->setMinimumWidth(widest + versionList->verticalScrollBar()->sizeHint().width() +
                                 4 * versionList->frameWidth() + 8);
    if (!m_versions.isEmpty())
        versionList->setCurrentRow(0);
    // With no versions the current row never changes and no signal comes, so this call is what
    // empties the views and disables the buttons.
    showSelected();
}

void ArticleVersionsDialog::showSelected()
{
    // The row is -1 when nothing is chosen, hence the check before it is used as an index.
    const int row = versionList->currentRow();
    const bool any = row >= 0 && row < m_versions.size();
    // m_shown stays empty when no row is chosen or the version yields no texts; the views then get
    // a default set in its place.
    m_shown = any ? ArticleVersions::readVersion(m_versions[row].folder) : std::nullopt;
    const ArticleTextSet texts = m_shown.value_or(ArticleTextSet());
    titleView->setText(texts[0]);
    // setText() leaves the cursor at the end, which would scroll a long title to its last words.
    titleView->setCursorPosition(0);
    summaryView->setPlainText(texts[1]);
    bodyView->setPlainText(texts[2]);
    resourceView->setPlainText(texts[3]);
    keywordsView->setText(texts[4]);
    keywordsView->setCursorPosition(0);
    sentList->clear();
    // This depends on the row, not on m_shown: the sendings are listed even when the texts could
    // not be read.
    if (any) {
        for (const ArticleVersion::Sending& sending : m_versions[row].sendings)
            sentList->addItem(tr("%1 — %2").arg(shownTime(sending.at), sending.site));
    }
    // An action needs both texts and a hook, the same two conditions that handOver() checks again.
    restoreButton->setEnabled(m_shown.has_value() && m_hooks.restore);
    makeArticleButton->setEnabled(m_shown.has_value() && m_hooks.makeArticle);
}

void ArticleVersionsDialog::handOver(const std::function<void(const ArticleTextSet&)>& hook)
{
    if (!m_shown || !hook)
        return;
    // The texts are copied and the dialog closed before the hook runs, so whatever the hook opens
    // does not appear under this dialog. The hook is a reference into m_hooks, so the dialog
    // object must still exist during the call.
    const ArticleTextSet texts = *m_shown;
    accept();
    hook(texts);
}

} // namespace quillcast
