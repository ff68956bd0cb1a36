#include "article/ArticleEditor.h"

#include "article/ArticleChooser.h"
#include "article/RemovedSitesDialog.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "models/ArticleFiles.h"
#include "models/ArticleModel.h"
#include "models/SiteList.h"
#include "models/SiteListFile.h"
#include "platform/ReadOnlyFolder.h"
#include "platform/Toolkit.h"
#include "widgets/Accessibility.h"
#include "widgets/AltTypingGuard.h"
#include "widgets/CaptionButton.h"
#include "widgets/FittedLabel.h"
#include "widgets/LoadingBar.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowsKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <utility>

namespace quillcast {

namespace {

// The window's design, in twips: its client area, and the left edge of the
// length counters in its last column.
constexpr int kClientWidth = 11055;
// The row of the library's articles above the rest.
constexpr int kArticleRowHeight = 420;
constexpr int kClientHeight = 8685 + kArticleRowHeight;
constexpr int kCounterLeft = 10440;

// The new control belongs to its parent, which deletes it. Positions and sizes are in the layout's
// own units, the ones the constructor converts with twips() when it adjusts a geometry by hand.
template <typename W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return placed(new W(parent), name, left, top, width, height);
}

// Single-line labels show their text whole: their face shrinks where the
// text is wider than the label.
FittedLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width, int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = placed(new FittedLabel(text, parent), name, left, top, width, height);
    l->setAlignment(align);
    return l;
}

// For the tips, which need several lines: a plain QLabel breaks its text at the label's width and
// keeps the size of its face.
QLabel* wrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                     int width, int height)
{
    auto* l = placed(new QLabel(text, parent), name, left, top, width, height);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

CaptionButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width, int height)
{
    auto* b = placed(new CaptionButton(caption, parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

// A bar that shows how far a long text has gone into its box.
LoadingBar* loadingBar(MultiLineBox* box, QWidget* parent, const char* name)
{
    // The bar is driven only by the box's three load signals. Both ends are QObjects, so the
    // connections go away with whichever is destroyed first.
    auto* bar = new LoadingBar(box, parent);
    bar->setObjectName(QLatin1String(name));
    QObject::connect(box, &MultiLineBox::loadStarted, bar, &LoadingBar::start);
    QObject::connect(box, &MultiLineBox::loadProgress, bar, &LoadingBar::setProgress);
    QObject::connect(box, &MultiLineBox::loadFinished, bar, &LoadingBar::finish);
    return bar;
}

} // namespace

ArticleEditor::ArticleEditor(const Settings& settings, Toolkit& toolkit, ArticleModel& article,
                             SiteList& sites, const ArticleLibrary& library, Hooks hooks,
                             QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_toolkit(toolkit), m_article(article), m_sites(sites),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ArticleEditor"));
    setAccessibleWindowRole(this, WindowRole::Dialog);
    setWindowTitle(tr("Configure Quillcast"));
    // It may grow, the boxes with it (see stretchWithTheWindow), but not
    // below its design.
    setMinimumSize(designSize());
    resize(designSize());
    setMouseTracking(true);
    // The layout is made for a small face; at 7.5 points the common sans
    // faces fit it.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    siteListCaption =
        label(this, "siteListCaption", tr("Article Dashboards sites list:"), 0, 0, 3495, 255);
    siteList = placed(new SiteListBox(sites, this), "siteList", 0, 240, 3615, 6360);
    // Under the list, where it was drawn a little longer.
    siteFilterCaption = label(this, "siteFilterCaption", tr("F&ilter:"), 0, 6660, 555, 255);
    siteFilterEdit = make<QLineEdit>(this, "siteFilterEdit", 600, 6630, 3015, 285);
    siteFilterEdit->setClearButtonEnabled(true);
    siteFilterCaption->setBuddy(siteFilterEdit);
    totalCaption = label(this, "totalCaption", tr("Total number of sites:"), 120, 6960, 1575, 255);
    totalLabel = label(this, "totalLabel", QString(), 1800, 6960, 615, 255);
    refreshListButton =
        button(this, "refreshListButton", tr("&Refresh List"), 2520, 6960, 1095, 375);
    resumeTipLabel =
        wrappedLabel(this, "resumeTipLabel",
                     tr("Tip: If you leave off submitting articles halfway through the "
                        "list, simply find the last site you submitted to in the list "
                        "and double click it"),
                     240, 7440, 3375, 615);
    deleteTipLabel = wrappedLabel(this, "deleteTipLabel",
                                  tr("You can remove sites from the list by clicking on them once "
                                     "and pressing Delete."),
                                  240, 8160, 3375, 375);
    titleCaption = label(this, "titleCaption", tr("Article Title:"), 4080, 280, 825, 195, right);
    titleEdit = make<QLineEdit>(this, "titleEdit", 4920, 240, 5415, 285);
    summaryCaption =
        label(this, "summaryCaption", tr("Article Summary:"), 3720, 600, 1170, 195, right);
    summaryEdit = make<MultiLineBox>(this, "summaryEdit", 4920, 600, 5415, 1215);
    bodyCaption = label(this, "bodyCaption", tr("Article Body:"), 4005, 1920, 885, 195, right);
    bodyEdit = make<MultiLineBox>(this, "bodyEdit", 4920, 1920, 5415, 4935);
    resourceCaption =
        label(this, "resourceCaption", tr("Resource Box:"), 3840, 6960, 1050, 195, right);
    resourceEdit = make<MultiLineBox>(this, "resourceEdit", 4920, 6960, 5415, 585);
    creditCaption =
        label(this, "creditCaption", tr("Added after it:"), 3720, 7605, 1170, 195, right);
    creditEdit = make<QLineEdit>(this, "creditEdit", 4920, 7575, 5415, 285);
    creditEdit->setReadOnly(true);
    creditEdit->setMaxLength(std::numeric_limits<int>::max());
    creditCaption->setBuddy(creditEdit);
    keywordsCaption = label(this, "keywordsCaption", tr("Keywords:"), 4155, 7960, 735, 195, right);
    keywordsEdit = make<QLineEdit>(this, "keywordsEdit", 4920, 7920, 5415, 285);
    // A line edit cuts its text at 32767 characters unless told otherwise;
    // the article's parts have no limit of their own.
    for (QLineEdit* box : {titleEdit, keywordsEdit})
        box->setMaxLength(std::numeric_limits<int>::max());
    lengthCaption = label(this, "lengthCaption", tr("Length"), kCounterLeft, 0, 495, 255);
    titleLengthLabel =
        label(this, "titleLengthLabel", QStringLiteral("0"), kCounterLeft, 280, 495, 255);
    summaryLengthLabel =
        label(this, "summaryLengthLabel", QStringLiteral("0"), kCounterLeft, 1560, 495, 255);
    bodyLengthLabel =
        label(this, "bodyLengthLabel", QStringLiteral("0"), kCounterLeft, 6600, 495, 255);
    resourceLengthLabel =
        label(this, "resourceLengthLabel", QStringLiteral("0"), kCounterLeft, 7290, 495, 255);
    keywordsLengthLabel =
        label(this, "keywordsLengthLabel", QStringLiteral("0"), kCounterLeft, 7960, 495, 255);
    // The journal's tools sit in the free row left of Save & Close.
    siteToolsButton = make<QPushButton>(this, "siteToolsButton", 4920, 8280, 1215, 375);
    siteToolsButton->setText(tr("Si&tes"));
    siteToolsButton->setAutoDefault(false);
    auto* siteToolsMenu = new QMenu(siteToolsButton);
    nextUnsubmittedAction = siteToolsMenu->addAction(tr("Next &Unsubmitted"));
    nextUnsubmittedAction->setObjectName(QStringLiteral("nextUnsubmittedAction"));
    checkSitesAction = siteToolsMenu->addAction(tr("&Check Sites"));
    checkSitesAction->setObjectName(QStringLiteral("checkSitesAction"));
    removeDeadSitesAction = siteToolsMenu->addAction(tr("&Remove Dead Sites..."));
    removeDeadSitesAction->setObjectName(QStringLiteral("removeDeadSitesAction"));
    removedSitesAction = siteToolsMenu->addAction(tr("Re&moved Sites..."));
    removedSitesAction->setObjectName(QStringLiteral("removedSitesAction"));
    siteToolsMenu->addSeparator();
    exportJournalAction = siteToolsMenu->addAction(tr("&Export Journal..."));
    exportJournalAction->setObjectName(QStringLiteral("exportJournalAction"));
    siteToolsButton->setMenu(siteToolsMenu);
    siteListMenu = makeSiteListMenu();
    submittedLabel = label(this, "submittedLabel", QString(), 6240, 8340, 2280, 255);
    saveButton = button(this, "saveButton", tr("&Save && Close"), 8640, 8280, 1215, 375);
    cancelButton = button(this, "cancelButton", tr("Ca&ncel"), 9840, 8280, 1215, 375);
    // Everything above was laid out before the articles' row came on top.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->move(child->x(), child->y() + twips(kArticleRowHeight));
    }
    articleChooser = placed(new ArticleChooser(library, std::move(m_hooks.chooser), this),
                            "articleChooser", 3630, 45, kCounterLeft - 105 - 3630, 330);

    // Caption labels keep their right edge beside their box; their text may
    // run left into the free space after the list when the face is wider.
    for (QLabel* caption : {titleCaption, summaryCaption, bodyCaption, resourceCaption,
                            creditCaption, keywordsCaption}) {
        QRect g = caption->geometry();
        g.setLeft(twips(3630));
        caption->setGeometry(g);
    }
    // Counters and their heading may use the window's last margin.
    for (QLabel* counter :
         std::initializer_list<QLabel*>{lengthCaption, titleLengthLabel, summaryLengthLabel,
                                        bodyLengthLabel, resourceLengthLabel, keywordsLengthLabel})
        counter->resize(twips(kClientWidth - kCounterLeft), counter->height());
    totalCaption->resize(twips(1800 - 120), totalCaption->height());
    resumeTipLabel->resize(resumeTipLabel->width(), twips(8160 - 7440));

    for (MultiLineBox* box : {summaryEdit, bodyEdit, resourceEdit})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Screen readers name each box after its caption, and say what each
    // number beside the boxes counts.
    nameAfterCaption(siteListCaption, siteList);
    nameAfterCaption(siteFilterCaption, siteFilterEdit);
    nameAfterCaption(titleCaption, titleEdit);
    nameAfterCaption(summaryCaption, summaryEdit);
    nameAfterCaption(bodyCaption, bodyEdit);
    nameAfterCaption(resourceCaption, resourceEdit);
    nameAfterCaption(creditCaption, creditEdit);
    nameAfterCaption(keywordsCaption, keywordsEdit);
    const QString lengthName = spokenCaption(lengthCaption->text());
    for (const auto& [counter, caption] :
         std::initializer_list<std::pair<QLabel*, QLabel*>>{{titleLengthLabel, titleCaption},
                                                            {summaryLengthLabel, summaryCaption},
                                                            {bodyLengthLabel, bodyCaption},
                                                            {resourceLengthLabel, resourceCaption},
                                                            {keywordsLengthLabel, keywordsCaption}})
        counter->setAccessibleDescription(lengthName + QLatin1Char(' ') +
                                          spokenCaption(caption->text()));
    totalLabel->setAccessibleDescription(spokenCaption(totalCaption->text()));
    // What each control does, for screen readers to say after its name.
    for (const auto& [control, description] : std::initializer_list<std::pair<QWidget*, QString>>{
             {refreshListButton, tr("Replaces the site list with the newest list of sites")},
             {titleEdit, tr("The article's title, as the sites publish it")},
             {summaryEdit, tr("A short summary of the article")},
             {bodyEdit, tr("The article's text")},
             {resourceEdit, tr("A few lines about the author, published after the article")},
             {keywordsEdit, tr("Words the article is found by, separated by commas")},
             {siteFilterEdit, tr("Shows only the sites whose address holds the typed text")},
             {siteToolsButton, tr("Tools for the site list: the next unsubmitted site, checking "
                                  "the sites, removing dead ones, the removed sites, exporting "
                                  "the journal")},
             {saveButton, tr("Saves the article and the site list, and closes the window")},
             {cancelButton, tr("Closes the window without saving the changes")}})
        control->setAccessibleDescription(description);

    summaryLoadingBar = loadingBar(summaryEdit, this, "summaryLoadingBar");
    bodyLoadingBar = loadingBar(bodyEdit, this, "bodyLoadingBar");
    resourceLoadingBar = loadingBar(resourceEdit, this, "resourceLoadingBar");

    setTabOrderChain({articleChooser->articleBox, articleChooser->articlesButton, siteList,
                      siteFilterEdit, refreshListButton, titleEdit, summaryEdit, bodyEdit,
                      resourceEdit, creditEdit, keywordsEdit, siteToolsButton, saveButton,
                      cancelButton});

    connect(titleEdit, &QLineEdit::textChanged, this, &ArticleEditor::updateTitleLength);
    connect(summaryEdit, &QPlainTextEdit::textChanged, this, &ArticleEditor::updateSummaryLength);
    connect(bodyEdit, &QPlainTextEdit::textChanged, this, &ArticleEditor::updateBodyLength);
    connect(resourceEdit, &QPlainTextEdit::textChanged, this, &ArticleEditor::updateResourceLength);
    connect(keywordsEdit, &QLineEdit::textChanged, this, &ArticleEditor::updateKeywordsLength);
    for (ArticlePart part : kArticleParts)
        bindPart(part);
    connect(&m_article, &ArticleModel::textChanged, this, &ArticleEditor::showPart);
    connect(saveButton, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(cancelButton, &QPushButton::clicked, this, &ArticleEditor::cancel);
    connect(refreshListButton, &QPushButton::clicked, this, &ArticleEditor::refreshList);
    connect(siteFilterEdit, &QLineEdit::textChanged, siteList, &SiteListBox::setFilterText);
    siteFilterEdit->installEventFilter(this);
    connect(siteList, &SiteListBox::keyReleased, this, &ArticleEditor::onSiteListKeyUp);
    connect(siteList, &QAbstractItemView::doubleClicked, this,
            &ArticleEditor::resumeAtSelectedSite);
    connect(siteList, &SiteListBox::entryChosen, this, &ArticleEditor::resumeAtSelectedSite);
    siteList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(siteList, &QWidget::customContextMenuRequested, this, &ArticleEditor::showSiteListMenu);
    const auto wire = [this](QAction* action, const std::function<void()>& hook) {
        action->setEnabled(bool(hook));
        if (hook)
            connect(action, &QAction::triggered, this, [hook] { hook(); });
    };
    wire(nextUnsubmittedAction, m_hooks.nextUnsubmitted);
    wire(checkSitesAction, m_hooks.checkSites);
    wire(removeDeadSitesAction, m_hooks.removeDeadSites);
    wire(exportJournalAction, m_hooks.exportJournal);
    connect(removedSitesAction, &QAction::triggered, this, &ArticleEditor::showRemovedSites);
    const auto enableRemovedSites = [this] {
        removedSitesAction->setEnabled(!m_sites.removedEntries().isEmpty());
    };
    connect(&m_sites, &SiteList::removedEntriesChanged, this, enableRemovedSites);
    enableRemovedSites();
    // The count follows every change of the list at once, not only the
    // pointer's moves over the window.
    const SiteListModel* entries = &siteList->entryModel();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &ArticleEditor::refreshSiteCount);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &ArticleEditor::refreshSiteCount);
    connect(entries, &QAbstractItemModel::modelReset, this, &ArticleEditor::refreshSiteCount);
    AltTypingGuard::protect(this);
    stretchWithTheWindow();
}

QSize ArticleEditor::designSize()
{
    return {twips(kClientWidth), twips(kClientHeight)};
}

void ArticleEditor::stretchWithTheWindow()
{
    // The body and the list take most of the extra height, the boxes the
    // extra width; the summary a quarter of the height; what lies under a
    // growing box moves down with it, and the buttons keep to their edges.
    constexpr qreal kSummaryShare = 0.25;
    const Stretch wide{0, 0, 1, 0};
    const Stretch down{0, 1, 0, 1};
    const Stretch wideDown{0, 1, 1, 1};
    const Stretch counter{1, 0, 1, 0};
    const Stretch counterDown{1, 1, 1, 1};
    const Stretch belowSummary{0, kSummaryShare, 0, kSummaryShare};
    const std::initializer_list<std::pair<QWidget*, Stretch>> controls{
        {articleChooser, wide},
        {siteListCaption, Stretch::none()},
        {siteList, {0, 0, 0, 1}},
        {siteFilterCaption, down},
        {siteFilterEdit, down},
        {totalCaption, down},
        {totalLabel, down},
        {refreshListButton, down},
        {resumeTipLabel, down},
        {deleteTipLabel, down},
        {titleCaption, Stretch::none()},
        {titleEdit, wide},
        {summaryCaption, Stretch::none()},
        {summaryEdit, {0, 0, 1, kSummaryShare}},
        {bodyCaption, belowSummary},
        {bodyEdit, {0, kSummaryShare, 1, 1}},
        {resourceCaption, down},
        {resourceEdit, wideDown},
        {creditCaption, down},
        {creditEdit, wideDown},
        {keywordsCaption, down},
        {keywordsEdit, wideDown},
        {lengthCaption, counter},
        {titleLengthLabel, counter},
        {summaryLengthLabel, {1, kSummaryShare, 1, kSummaryShare}},
        {bodyLengthLabel, counterDown},
        {resourceLengthLabel, counterDown},
        {keywordsLengthLabel, counterDown},
        {siteToolsButton, down},
        {submittedLabel, down},
        {saveButton, Stretch::corner()},
        {cancelButton, Stretch::corner()}};
    for (const auto& [control, stretch] : controls)
        m_stretch.add(control, stretch);
}

void ArticleEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stretch.apply(size() - designSize());
}

void ArticleEditor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimised is not put away.
    if (!event->spontaneous() && m_hooks.placeKept)
        m_hooks.placeKept(geometry());
    if (m_hooks.shownOrHidden)
        m_hooks.shownOrHidden();
}

bool ArticleEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the filter clears it; in an empty one it is Cancel, as
    // anywhere in the window.
    if (watched == siteFilterEdit && event->type() == QEvent::KeyPress &&
        !siteFilterEdit->text().isEmpty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            siteFilterEdit->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the count once for whatever the list holds already; the model's signals report only later
// changes.
void ArticleEditor::load()
{
    refreshSiteCount();
}

void ArticleEditor::onActivate()
{
    refreshSiteCount();
    articleChooser->showArticles();
    if (m_hooks.activated)
        m_hooks.activated();
}

// With 3 and 40 the label reads "Submitted: 3 of 40". The first number cannot bring in a place
// marker of its own, so chaining the two arg() calls is harmless.
void ArticleEditor::setSubmittedCount(int submitted, int total)
{
    submittedLabel->setText(tr("Submitted: %1 of %2").arg(submitted).arg(total));
}

void ArticleEditor::showRemovedSites()
{
    // One at a time; it goes when closed.
    if (auto* open = findChild<RemovedSitesDialog*>()) {
        open->activateWindow();
        return;
    }
    auto* dialog = new RemovedSitesDialog(m_sites, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

QMenu* ArticleEditor::makeSiteListMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("siteListMenu"));
    deleteEntryAction = menu->addAction(tr("&Delete"));
    deleteEntryAction->setObjectName(QStringLiteral("deleteEntryAction"));
    connect(deleteEntryAction, &QAction::triggered, this, &ArticleEditor::deleteSelectedEntry);
    menu->addSeparator();
    // The journal's tools are at hand here too.
    menu->addActions(siteToolsButton->menu()->actions());
    // Delete needs an entry to delete.
    connect(menu, &QMenu::aboutToShow, this,
            [this] { deleteEntryAction->setEnabled(siteList->selectedIndex() >= 0); });
    return menu;
}

void ArticleEditor::showSiteListMenu(const QPoint& position)
{
    siteListMenu->popup(siteList->viewport()->mapToGlobal(position));
}

void ArticleEditor::onMouseMove()
{
    refreshSiteCount();
}

void ArticleEditor::refreshSiteCount()
{
    totalLabel->setText(QString::number(siteList->count()));
}

QWidget* ArticleEditor::partBox(ArticlePart part) const
{
    switch (part) {
    case ArticlePart::Title:
        return titleEdit;
    case ArticlePart::Summary:
        return summaryEdit;
    case ArticlePart::Body:
        return bodyEdit;
    case ArticlePart::Resource:
        return resourceEdit;
    case ArticlePart::Keywords:
        return keywordsEdit;
    }
    return nullptr;
}

void ArticleEditor::bindPart(ArticlePart part)
{
    showPart(part);
    QWidget* box = partBox(part);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        connect(line, &QLineEdit::textChanged, this, [this, part] { takeEdit(part); });
    else
        connect(static_cast<MultiLineBox*>(box), &QPlainTextEdit::textChanged, this,
                [this, part] { takeEdit(part); });
}

void ArticleEditor::showPart(ArticlePart part)
{
    // The author's own edit, coming back from the model.
    if (m_takingEdit)
        return;
    m_showingPart = true;
    QWidget* box = partBox(part);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(m_article.text(part));
    else
        static_cast<MultiLineBox*>(box)->setText(m_article.text(part));
    m_showingPart = false;
}

void ArticleEditor::takeEdit(ArticlePart part)
{
    QWidget* box = partBox(part);
    if (m_showingPart)
        return;
    m_takingEdit = true;
    const auto done = qScopeGuard([this] { m_takingEdit = false; });
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        m_article.setText(part, line->text());
        return;
    }
    auto* multiLine = static_cast<MultiLineBox*>(box);
    // A long text going into its box is the model's already; what the box
    // shows once it is in is that same text.
    if (multiLine->isLoading())
        return;
    // A long document is read back only when someone needs its text.
    if (multiLine->textLength() > MultiLineBox::kLoadAtOnce) {
        const QPointer<MultiLineBox> guarded = multiLine;
        m_article.setPendingEdit(
            part, {[guarded] { return guarded ? guarded->text() : QString(); },
                   [guarded] { return guarded ? guarded->textAside() : QString(); }});
        return;
    }
    m_article.setText(part, multiLine->text());
}

bool ArticleEditor::mayWrite()
{
    if (!m_settings.readOnly)
        return true;
    m_toolkit.messageBox({readOnlyFolderMessage(m_settings.dataDir), QString(),
                          Toolkit::Buttons::Ok, Toolkit::Icon::Critical, Toolkit::Answer::Ok});
    return false;
}

void ArticleEditor::tellSaveFailure(const QString& path, const QString& reason)
{
    m_toolkit.messageBox(
        {tr("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason), QString(),
         Toolkit::Buttons::Ok, Toolkit::Icon::Critical, Toolkit::Answer::Ok});
}

bool ArticleEditor::writeArticle()
{
    ArticleModel::SaveFailure failure;
    if (m_article.save(m_settings.dataDir, &failure))
        return true;
    tellSaveFailure(failure.path, failure.reason);
    return false;
}

bool ArticleEditor::saveAndClose()
{
    if (!mayWrite())
        return false;
    // The list first, then the article: each file is replaced whole, and a
    // file that cannot be written stops the save with the ones after it
    // untouched.
    const QString listPath = m_settings.dataPath(SiteListFile::kFileName);
    QString error;
    if (!m_sites.save(listPath, &error)) {
        tellSaveFailure(listPath, error);
        return false;
    }
    if (!writeArticle())
        return false;
    hide();
    if (m_hooks.saved)
        m_hooks.saved();
    return true;
}

bool ArticleEditor::saveArticle()
{
    if (!mayWrite() || !writeArticle())
        return false;
    if (m_hooks.saved)
        m_hooks.saved();
    return true;
}

// Hides the window without undoing anything: edits stay in the boxes, unwritten, and are there
// when it is shown again.
void ArticleEditor::cancel()
{
    hide();
}

void ArticleEditor::setCreditLine(const QString& text)
{
    creditEdit->setText(text);
    // Its start, not its end, is what the author reads first.
    creditEdit->setCursorPosition(0);
    creditEdit->setToolTip(text.toHtmlEscaped());
    // The tooltip is escaped to show its markup; a screen reader would
    // read the escapes out, so it gets the line as written.
    creditEdit->setAccessibleDescription(text);
}

// A key reaches the window only when the focused child has not used it. Escape together with a
// modifier is passed on like any other key.
void ArticleEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// QString counts UTF-16 units, so most emoji add 2 or more to the number.
void ArticleEditor::updateTitleLength()
{
    titleLengthLabel->setText(QString::number(titleEdit->text().size()));
}

// This runs on each change of the text, so it asks the box for a length and not for the whole
// text, which can be long. The body and the resource box do the same.
void ArticleEditor::updateSummaryLength()
{
    summaryLengthLabel->setText(QString::number(summaryEdit->textLength()));
}

void ArticleEditor::updateBodyLength()
{
    bodyLengthLabel->setText(QString::number(bodyEdit->textLength()));
}

void ArticleEditor::updateResourceLength()
{
    resourceLengthLabel->setText(QString::number(resourceEdit->textLength()));
}

void ArticleEditor::updateKeywordsLength()
{
    keywordsLengthLabel->setText(QString::number(keywordsEdit->text().size()));
}

void ArticleEditor::onSiteListKeyUp(int keyCode)
{
    if (keyCode == windows_keys::kDelete || keyCode == windows_keys::kKeypadDecimal)
        deleteSelectedEntry();
    refreshSiteCount();
}

void ArticleEditor::deleteSelectedEntry()
{
    const int index = siteList->selectedIndex();
    const QString text = siteList->entry(index);
    const Toolkit::Answer answer = m_toolkit.messageBox(
        {tr("Are you sure you want to delete %1?").arg(text), tr("Confirm Delete?"),
         Toolkit::Buttons::OkCancel, Toolkit::Icon::Critical, Toolkit::Answer::Cancel});
    if (answer == Toolkit::Answer::Ok) {
        const int now = siteList->selectedIndex();
        if (now >= 0)
            siteList->removeEntry(now);
    }
    refreshSiteCount();
}

// Uses the list's selection rather than the index the double click carries. The site is opened
// first and the save follows, so the browser is already on its way if a file cannot be written and
// the window stays open.
void ArticleEditor::resumeAtSelectedSite()
{
    const int index = siteList->selectedIndex();
    if (index < 0)
        return;
    if (m_hooks.openSite)
        m_hooks.openSite(siteList->entry(index));
    saveAndClose();
}

// Nothing is changed here directly. When the hook replaces the entries, the count follows through
// the model's signals.
void ArticleEditor::refreshList()
{
    // The feed replaces the list only once it has been read whole.
    if (m_hooks.refreshFromFeed)
        m_hooks.refreshFromFeed();
}

// The flag has to be set first, because close() delivers the close event before it returns. It is
// not cleared again, so each later close is accepted too.
void ArticleEditor::closeForGood()
{
    m_closingForGood = true;
    close();
}

void ArticleEditor::closeEvent(QCloseEvent* event)
{
    // The window holds the article and the site list for the whole run:
    // its close box hides it, as Cancel does, so nothing is lost.
    if (m_closingForGood) {
        event->accept();
        return;
    }
    // Ignoring the event makes Qt refuse the close, so close() returns false and the window is not
    // hidden by Qt; that takes the call below.
    event->ignore();
    hide();
}

// Sees moves over the window's own free area; a move over a child goes to that child first. It
// relies on the mouse tracking set in the constructor.
void ArticleEditor::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    onMouseMove();
}

void ArticleEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_hooks.shownOrHidden)
        m_hooks.shownOrHidden();
}

// Qt sends ActivationChange both when a window gains activation and when it loses it; the
// isActiveWindow() test keeps only the gain.
void ArticleEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        onActivate();
}

} // namespace quillcast
