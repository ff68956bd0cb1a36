/*
 * Builds the article editor at fixed positions and connects its boxes to handlers that keep the
 * length counters current. The widgets themselves hold the data: saving reads them all, then
 * writes one file for the site list and one per article part, and hiding the window leaves them
 * filled. Parts are addressed by their index in kArticleParts, which also sets the order of
 * saving. The site count is not tied to changes of the list; it is read again on load, activation,
 * mouse movement and key release.
 */
#include "article/Form2.h"

#include "article/ArticleFiles.h"
#include "article/TextBoxes.h"
#include "platform/CaptionButton.h"
#include "platform/Placement.h"
#include "platform/TextFile.h"
#include "platform/Toolkit.h"
#include "platform/Twips.h"
#include "sitelist/SiteListBox.h"
#include "sitelist/SiteListFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>

namespace quillcast {

namespace {

// The new widget gets its parent at once, so Qt deletes it along with the window and the plain
// pointer members need no cleanup.
template <typename W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return placed(new W(parent), name, left, top, width, height);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = placed(new QLabel(text, parent), name, left, top, width, height);
    l->setAlignment(align);
    return l;
}

CaptionButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width, int height)
{
    auto* b = placed(new CaptionButton(caption, parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The settings and the toolkit are kept by reference, so both must outlive the window. Signals are
// connected last, when every widget a handler uses exists.
Form2::Form2(const Settings& settings, Toolkit& toolkit, Hooks hooks, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_toolkit(toolkit), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("form2"));
    setWindowTitle(QStringLiteral("Configure Quillcast"));
    // Layout numbers are twips, 1440 to the inch. At 15 twips to a pixel (96 dpi) this size would
    // be 737 by 579 pixels.
    setFixedSize(twips(11055), twips(8685));
    // Without tracking, Qt reports movement only while a button is held, and the site count would
    // not be refreshed as the pointer passes over the window.
    setMouseTracking(true);
    // The layout is made for a small face; at 7.5 points the common sans
    // faces fit it.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    Label1 =
        label(this, "Label1", QStringLiteral("Article Dashboards sites list:"), 0, 0, 3495, 255);
    List1 = make<SiteListBox>(this, "List1", 0, 240, 3615, 6690);
    Label9 = label(this, "Label9", QStringLiteral("Total number of sites:"), 120, 6960, 1575, 255);
    Label10 = label(this, "Label10", QString(), 1800, 6960, 615, 255);
    btnRefreshList =
        button(this, "btnRefreshList", QStringLiteral("&Refresh List"), 2520, 6960, 1095, 375);
    Label8 = label(this, "Label8",
                   QStringLiteral("Tip: If you leave off submitting articles halfway through the "
                                  "list, simply find the last site you submitted to in the list "
                                  "and double click it"),
                   240, 7440, 3375, 615);
    Label11 = label(this, "Label11",
                    QStringLiteral("You can remove sites from the list by clicking on them once "
                                   "and pressing Delete."),
                    240, 8160, 3375, 375);
    Label8->setWordWrap(true);
    Label11->setWordWrap(true);
    Label2 = label(this, "Label2", QStringLiteral("Article Title:"), 4080, 280, 825, 195, right);
    txtTitle = make<QLineEdit>(this, "txtTitle", 4920, 240, 5415, 285);
    Label3 = label(this, "Label3", QStringLiteral("Article Summary:"), 3720, 600, 1170, 195, right);
    txtSummary = make<MultiLineBox>(this, "txtSummary", 4920, 600, 5415, 1215);
    Label4 = label(this, "Label4", QStringLiteral("Article Body:"), 4005, 1920, 885, 195, right);
    txtBody = make<MultiLineBox>(this, "txtBody", 4920, 1920, 5415, 4935);
    Label5 = label(this, "Label5", QStringLiteral("Resource Box:"), 3840, 6960, 1050, 195, right);
    txtResource = make<MultiLineBox>(this, "txtResource", 4920, 6960, 5415, 855);
    Label6 = label(this, "Label6", QStringLiteral("Keywords:"), 4155, 7960, 735, 195, right);
    txtKeywords = make<QLineEdit>(this, "txtKeywords", 4920, 7920, 5415, 285);
    Label7 = label(this, "Label7", QStringLiteral("Length"), 10440, 0, 495, 255);
    lblTitle = label(this, "lblTitle", QStringLiteral("0"), 10440, 280, 495, 255);
    lblSummary = label(this, "lblSummary", QStringLiteral("0"), 10440, 1560, 495, 255);
    lblBody = label(this, "lblBody", QStringLiteral("0"), 10440, 6600, 495, 255);
    lblResource = label(this, "lblResource", QStringLiteral("0"), 10440, 7560, 495, 255);
    lblKeywords = label(this, "lblKeywords", QStringLiteral("0"), 10440, 7960, 495, 255);
    // A single ampersand marks the shortcut letter; a doubled one shows as an ampersand.
    Command1 = button(this, "Command1", QStringLiteral("&Save && Close"), 8640, 8280, 1215, 375);
    Command2 = button(this, "Command2", QStringLiteral("Ca&ncel"), 9840, 8280, 1215, 375);

    // Caption labels keep their right edge beside their box; their text may
    // run left into the free space after the list when the face is wider.
    for (QLabel* caption : {Label2, Label3, Label4, Label5, Label6}) {
        // setLeft moves the left edge alone and so changes the width. Label2 spans 4080 to 4905;
        // starting at 3630 it becomes 1275 wide instead of 825, and its right-aligned text stays
        // where it was.
        QRect g = caption->geometry();
        g.setLeft(twips(3630));
        caption->setGeometry(g);
    }
    // Counters and their heading may use the window's last margin.
    for (QLabel* counter : {Label7, lblTitle, lblSummary, lblBody, lblResource, lblKeywords})
        counter->resize(twips(11055 - 10440), counter->height());
    // Both labels grow exactly to their neighbour: 120 + 1680 is 1800, where Label10 starts, and
    // below, 7440 + 720 is 8160, where Label11 starts.
    Label9->resize(twips(1800 - 120), Label9->height());
    Label8->resize(Label8->width(), twips(8160 - 7440));

    for (MultiLineBox* box : {txtSummary, txtBody, txtResource})
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Each call places its second widget right after its first, so the pairs must be made in chain
    // order. Tab also leaves the multi-line boxes, which are set to pass it on.
    setTabOrder(List1, btnRefreshList);
    setTabOrder(btnRefreshList, txtTitle);
    setTabOrder(txtTitle, txtSummary);
    setTabOrder(txtSummary, txtBody);
    setTabOrder(txtBody, txtResource);
    setTabOrder(txtResource, txtKeywords);
    setTabOrder(txtKeywords, Command1);
    setTabOrder(Command1, Command2);

    // The multi-line boxes emit textChanged once more when a long load ends, so their counters
    // also settle on the final length.
    connect(txtTitle, &QLineEdit::textChanged, this, &Form2::txtTitle_Change);
    connect(txtSummary, &QPlainTextEdit::textChanged, this, &Form2::txtSummary_Change);
    connect(txtBody, &QPlainTextEdit::textChanged, this, &Form2::txtBody_Change);
    connect(txtResource, &QPlainTextEdit::textChanged, this, &Form2::txtResource_Change);
    connect(txtKeywords, &QLineEdit::textChanged, this, &Form2::txtKeywords_Change);
    // The result can be dropped here: on failure the message has been shown and the window is
    // still open.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(btnRefreshList, &QPushButton::clicked, this, &Form2::btnRefreshList_Click);
    connect(List1, &SiteListBox::keyReleased, this, &Form2::List1_KeyUp);
    connect(List1, &QListWidget::itemDoubleClicked, this, &Form2::List1_DblClick);
}

void Form2::Form_Load()
{
    refreshSiteCount();
}

void Form2::Form_Activate()
{
    refreshSiteCount();
}

void Form2::Form_MouseMove()
{
    refreshSiteCount();
}

// Code that changes List1 from elsewhere leaves the old number showing until one of the callers of
// this method runs.
void Form2::refreshSiteCount()
{
    Label10->setText(QString::number(List1->count()));
}

// The index must be 0 to 4, as the array access is not checked. A box that is still loading a long
// text already gives back the whole of it.
QString Form2::partText(int partIndex) const
{
    switch (kArticleParts[partIndex]) {
    case ArticlePart::Title:
        return txtTitle->text();
    case ArticlePart::Summary:
        return txtSummary->text();
    case ArticlePart::Body:
        return txtBody->text();
    case ArticlePart::Resource:
        return txtResource->text();
    case ArticlePart::Keywords:
        return txtKeywords->text();
    }
    return {};
}

// Reads the box's whole text, adds to it and sets it again, so each call costs the full length,
// not just the added part. A multi-line box may start loading in the background when the result is
// long; a further append before it ends still builds on the complete text, because text() then
// answers from the load.
void Form2::appendPartText(int partIndex, const QString& text)
{
    switch (kArticleParts[partIndex]) {
    case ArticlePart::Title:
        txtTitle->setText(txtTitle->text() + text);
        break;
    case ArticlePart::Summary:
        txtSummary->setText(txtSummary->text() + text);
        break;
    case ArticlePart::Body:
        txtBody->setText(txtBody->text() + text);
        break;
    case ArticlePart::Resource:
        txtResource->setText(txtResource->text() + text);
        break;
    case ArticlePart::Keywords:
        txtKeywords->setText(txtKeywords->text() + text);
        break;
    }
}

bool Form2::Command1_Click()
{
    // Each file is replaced whole; a file that cannot be written keeps its
    // previous content, and the ones after it are not touched.
    struct Output
    {
        QString fileName;
        QStringList values;
    };
    // Everything is read from the widgets before the first write, so all six files come from the
    // same state of the window.
    QList<Output> outputs;
    outputs.append({SiteListFile::kFileName, List1->entries()});
    // A part is a single value with its line breaks inside it, whereas the site list above passes
    // one value per entry.
    for (int i = 0; i < int(kArticleParts.size()); ++i)
        outputs.append({ArticleFiles::fileName(kArticleParts[i]), {partText(i)}});

    for (const Output& out : outputs) {
        QString error;
        // The site list goes first, then the parts in order. If the body fails, the list, title
        // and summary are already new while body, resource and keywords keep their old files.
        if (!TextFile::writeValues(m_settings.dataPath(out.fileName), out.values, &error)) {
            m_toolkit.messageBox(
                {QStringLiteral("Could not save \"%1\": %2")
                     .arg(QDir::toNativeSeparators(m_settings.dataPath(out.fileName)), error),
                 QString(), Toolkit::Buttons::Ok, Toolkit::Icon::Critical, Toolkit::Answer::Ok});
            return false;
        }
    }
    hide();
    return true;
}

// Nothing is put back: edits stay in the boxes unsaved, and a later save writes them.
void Form2::Command2_Click()
{
    hide();
}

// Counts UTF-16 units, so a character outside the basic plane, such as an emoji, adds 2.
void Form2::txtTitle_Change()
{
    lblTitle->setText(QString::number(txtTitle->text().size()));
}

// A line break counts as two characters, as it is saved: "ab", a break and "c" make 5. The length
// is worked out without building the text.
void Form2::txtSummary_Change()
{
    lblSummary->setText(QString::number(txtSummary->textLength()));
}

void Form2::txtBody_Change()
{
    lblBody->setText(QString::number(txtBody->textLength()));
}

void Form2::txtResource_Change()
{
    lblResource->setText(QString::number(txtResource->textLength()));
}

void Form2::txtKeywords_Change()
{
    lblKeywords->setText(QString::number(txtKeywords->text().size()));
}

void Form2::List1_KeyUp(int keyCode)
{
    // Other keys skip the question and only refresh the count below.
    if (keyCode == 46 || keyCode == 110) {
        const int index = List1->selectedIndex();
        const QString text = List1->entry(index);
        const Toolkit::Answer answer = m_toolkit.messageBox(
            {QStringLiteral("Are you sure you want to delete ") + text + QLatin1Char('?'),
             QStringLiteral("Confirm Delete?"), Toolkit::Buttons::OkCancel, Toolkit::Icon::Critical,
             Toolkit::Answer::Cancel});
        if (answer == Toolkit::Answer::Ok) {
            // The row is looked up again after the question, so an index taken before it is not
            // used for the removal; with no row selected nothing is removed.
            const int now = List1->selectedIndex();
            if (now >= 0)
                List1->removeEntry(now);
        }
    }
    refreshSiteCount();
}

void Form2::List1_DblClick()
{
    const int index = List1->selectedIndex();
    if (index < 0)
        return;
    // An empty std::function throws when called, so a hook that was not supplied is skipped.
    if (m_hooks.navigate)
        m_hooks.navigate(List1->entry(index));
    // Navigation has been requested by now, so a failed save keeps this window open without
    // undoing it.
    Command1_Click();
}

void Form2::btnRefreshList_Click()
{
    // Goes from the last row to the first because a removal shifts the rows after it: going
    // upwards, removing row 0 would turn row 1 into row 0 and skip it.
    for (int i = List1->count() - 1; i >= 0; --i)
        List1->removeEntry(i);
    if (m_hooks.refreshFromFeed)
        m_hooks.refreshFromFeed();
}

void Form2::closeForGood()
{
    // Must be set before close(), which delivers closeEvent before it returns.
    m_closingForGood = true;
    close();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // The window holds the article and the site list for the whole run:
    // its close box hides it, as Cancel does, so nothing is lost.
    if (m_closingForGood) {
        event->accept();
        return;
    }
    // Ignoring the event stops Qt from closing the window, so hiding it is a separate step.
    event->ignore();
    hide();
}

void Form2::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    Form_MouseMove();
}

void Form2::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

} // namespace quillcast
