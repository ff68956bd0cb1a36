/*
 * Builds a non-modal information dialog from a table of design boxes in twips and enlarges it when
 * the fonts in use need more height than the boxes give. The constructor creates the controls,
 * fills the table and lays them out once; Form_Load then sets caption, title and version and lays
 * them out again, as do later font and style changes. layoutControls measures the labels, pushes
 * down what lies below a grown one, puts each link after its text and sizes the window last.
 * Clicks lead to short handlers that open pages under the stored host, start the system
 * information helper or close the window.
 */
#include "about/FrmAbout.h"

#include "about/QuillIcon.h"
#include "about/SysInfo.h"
#include "platform/AppInfo.h"
#include "platform/LinkLabel.h"
#include "platform/Shell.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QPushButton>
#include <QTextLayout>
#include <QUrl>
#include <cmath>

namespace quillcast {

// Each arg call fills the lowest numbered marker still left, so the calls must stay in the order
// major, minor, revision.
QString aboutVersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

namespace {

// Client area at design size, in twips.
constexpr int DesignWidth = 5730;
// A twip is 1/1440 inch, so at 96 dpi the design area of 5730 by 7665 is 382 by 511 pixels. The
// width is fixed; the height is the minimum to which layoutControls adds.
constexpr int DesignHeight = 7665;

// The window's type face, 8.25-point MS Sans Serif, or the nearest sans
// serif face the system has.
QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // The hint matters when the named family is missing; the substitute may have other metrics,
    // which is why the layout measures its texts.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

QFont linkFont()
{
    QFont font = windowFont();
    font.setUnderline(true);
    return font;
}

// The top left alignment has to match textEnd, which measures from that corner to find where a
// link goes.
QLabel* makeLabel(const QString& name, const QString& text, bool multiLine, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(multiLine);
    return label;
}

LinkLabel* makeLink(const QString& name, const QString& text, QWidget* parent)
{
    auto* link = new LinkLabel(text, parent);
    link->setObjectName(name);
    // With a font of its own the link keeps this face and size when the window's font changes,
    // while the labels follow the window. Label and link sizes can therefore differ, and
    // continuation measures each with its own metrics.
    link->setFont(linkFont());
    return link;
}

// Where a label's text ends, in pixels from its top left corner, laid out
// the way a top-aligned label draws it at the given width.
struct TextEnd
{
    qreal right = 0;    // end of the last line
    qreal baseline = 0; // baseline of the last line
};

// Repeats the label's line breaking with QTextLayout, because QLabel has no call that tells where
// its last line ends. Each pass overwrites the result, so the last line is what remains.
TextEnd textEnd(const QLabel* label, int width)
{
    const QFontMetricsF metrics(label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(label->text(), label->font());
    layout.setTextOption(option);

    TextEnd end{0, metrics.ascent()};
    qreal y = -metrics.leading();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before anything is read from the line: this call breaks the
        // text, and the next createLine goes on where it stopped.
        line.setLineWidth(width);
        y = std::ceil(y + metrics.leading());
        line.setPosition(QPointF(0, y));
        end = {line.naturalTextWidth(), y + line.ascent()};
        y += line.height();
    }
    layout.endLayout();
    return end;
}

// Where the link goes so that it continues the text of the label, relative
// to the label's top left corner. A wrapping label's last line that has no
// room left for the link is continued on the line below.
QPoint continuation(const QLabel* label, int width, const QLabel* link)
{
    const QFontMetricsF metrics(label->font());
    const QFontMetricsF linkMetrics(link->font());
    TextEnd end = textEnd(label, width);
    qreal left = end.right + metrics.horizontalAdvance(QLatin1Char(' '));
    // The room is checked with the space included: in a 364-pixel label, a text ending at 250
    // leaves room for a 3-pixel space and a 111-pixel link, while a 112-pixel link moves to the
    // next line.
    if (label->wordWrap() && left + link->sizeHint().width() > width) {
        left = 0;
        end.baseline += metrics.lineSpacing();
    }
    // Lining up baselines rather than top edges keeps both texts on one line when their fonts
    // differ in size.
    return {qRound(left), qRound(end.baseline - linkMetrics.ascent())};
}

} // namespace

FrmAbout::FrmAbout(const Settings& settings, Toolkit& toolkit, Shell& shell, Registry& registry,
                   QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_makerHost(settings.makerHost), m_toolkit(toolkit), m_shell(shell), m_registry(registry)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(false);
    setFont(windowFont());
    setWindowIcon(quillIcon());

    const QString host = QUrl(m_makerHost).host();
    // A setting without a scheme, such as a bare host name, is parsed as a path and has no host;
    // the text then shows the setting as it stands.
    const QString siteName = host.isEmpty() ? m_makerHost : host;

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setPixmap(quillPixmap(32));

    lblTitle = makeLabel(QStringLiteral("lblTitle"), QString(), false, this);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Provided free of charge by"),
                       false, this);
    Label5 = makeLink(QStringLiteral("Label5"), QStringLiteral("Hollowby"), this);
    lblVersion = makeLabel(QStringLiteral("lblVersion"), QString(), false, this);
    lblDescription = makeLabel(
        QStringLiteral("lblDescription"),
        QStringLiteral("Quillcast is a semi-autonomous tool to help authors submit articles to "
                       "article directories using the Article Dashboard\u00A9 script. The AD "
                       "site list is obtained from the"),
        true, this);
    Label4 = makeLink(QStringLiteral("Label4"), QStringLiteral("Hollowby Web Directory"), this);
    Label6 = makeLabel(QStringLiteral("Label6"), QStringLiteral("Instructions:"), false, this);
    Label7 = makeLabel(QStringLiteral("Label7"),
                       QStringLiteral("1. Click the Configure Article button and add paste the "
                                      "appropriate bits of your article in their respective "
                                      "fields."),
                       true, this);
    Label9 = makeLabel(
        QStringLiteral("Label9"),
        QStringLiteral("2. Make sure the list of AD sites has entries. If it is empty, click the "
                       "Refresh List button. If nothing happens, the web site may be down; check "
                       "by browsing to %1. If the site is up but the list stays empty, contact "
                       "Hollowby through the Contact section of the Hollowby forum. The list "
                       "updates itself every 30 days.")
            .arg(siteName),
        true, this);
    Label8 = makeLabel(
        QStringLiteral("Label8"),
        QStringLiteral("3. Now that you have the list of AD sites and your article details "
                       "pasted in the aproppriate pages, click the Next Site button. Login (or "
                       "create an account if you don't have one), and go to the article "
                       "submission page. When the software detects an Article Submission page, "
                       "it will automagically paste your data in the appropriate fields."),
        true, this);
    Label10 = makeLabel(
        QStringLiteral("Label10"),
        QStringLiteral("4. It is your responsibility to select the Appropriate Pen Name and "
                       "Category for your article. Please review all the information before "
                       "clicking the web page's Submit button."),
        true, this);
    Label11 = makeLabel(
        QStringLiteral("Label11"),
        QStringLiteral("If you like the software and feel it is a valuable tool, please leave "
                       "the \"Submitted by Quillcast\" link in the resource box or at the very "
                       "least link to the tool from your web site."),
        true, this);
    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("Privacy Notice: Your privacy is important. No identifying "
                                      "information is automatically transmitted by this program "
                                      "without your consent."),
                       true, this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    lblDisclaimer =
        makeLabel(QStringLiteral("lblDisclaimer"), QStringLiteral("Copyright \u00A9"), false, this);
    Label3 = makeLink(QStringLiteral("Label3"), QStringLiteral("Hollowby"), this);

    for (std::size_t i = 0; i < Line1.size(); ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(i));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setLineWidth(1);
        Line1[i] = line;
    }

    // Left, top, width and height in twips. The widgets must exist before their pointers are
    // copied into the rows, so a control created later than this would enter the table with a
    // stale pointer.
    m_design = {
        {picIcon, 0, 0, 540, 540},           {lblTitle, 690, 0, 4845, 240},
        {Label2, 690, 240, 1965, 240},       {Label5, 2640, 240, 2055, 255},
        {lblVersion, 690, 480, 3885, 225},   {lblDescription, 120, 840, 5460, 675},
        {Label4, 1410, 1230, 2460, 195},     {Line1[0], 120, 1560, 5460, 30},
        {Label6, 120, 1680, 5460, 255},      {Label7, 120, 2040, 5460, 495},
        {Label9, 120, 2608, 5460, 975},      {Label8, 120, 3723, 5460, 1095},
        {Label10, 120, 4854, 5460, 735},     {Label11, 120, 5760, 5460, 735},
        {Line1[1], 120, 6540, 5460, 30},     {Label1, 120, 6556, 4095, 585},
        {cmdOK, 4245, 6720, 1260, 345},      {Line1[2], 0, 7200, 4200, 30},
        {cmdSysInfo, 4260, 7200, 1245, 345}, {lblDisclaimer, 720, 7320, 1215, 225},
        {Label3, 1920, 7320, 1935, 255},
    };

    connect(cmdOK, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::cmdSysInfo_Click);
    connect(Label3, &LinkLabel::clicked, this, &FrmAbout::Label3_Click);
    connect(Label4, &LinkLabel::clicked, this, &FrmAbout::Label4_Click);
    connect(Label5, &LinkLabel::clicked, this, &FrmAbout::Label5_Click);

    // Each call puts its second widget right after its first, so the chain is built from front to
    // back: the two buttons, then the links from top to bottom.
    setTabOrder(cmdOK, cmdSysInfo);
    setTabOrder(cmdSysInfo, Label5);
    setTabOrder(Label5, Label4);
    setTabOrder(Label4, Label3);
    cmdOK->setFocus();

    // Set only now, because changeEvent can run during construction and layoutControls needs the
    // finished controls and table.
    m_built = true;
    layoutControls();
}

// lblTitle and lblVersion stay empty until this runs. The texts go in before the layout, which
// widens lblTitle beyond its design box if the title needs it.
void FrmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + AppInfo::title());
    lblVersion->setText(aboutVersionText(AppInfo::major, AppInfo::minor, AppInfo::revision));
    lblTitle->setText(AppInfo::title());
    layoutControls();
}

void FrmAbout::cmdOK_Click()
{
    close();
}

void FrmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void FrmAbout::Label3_Click()
{
    OpenLink(m_makerHost);
}

// The path is appended as it is, so the stored host must not end in a slash, or the address gets
// two.
void FrmAbout::Label4_Click()
{
    OpenLink(m_makerHost + QStringLiteral("/directory/index.php?c=473"));
}

void FrmAbout::Label5_Click()
{
    OpenLink(m_makerHost + QStringLiteral("/software.html"));
}

void FrmAbout::StartSysInfo()
{
    startSysInfo(m_registry, m_shell, m_toolkit);
}

bool FrmAbout::GetKeyValue(Registry::Root KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal)
{
    return getKeyValue(m_registry, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void FrmAbout::OpenLink(const QString& address)
{
    m_shell.openUrl(address);
}

// Escape arrives here from QDialog and takes the button's way through cmdOK_Click to close.
void FrmAbout::reject()
{
    cmdOK->click();
}

// The base version would call reject and so click OK again in the middle of closing.
void FrmAbout::closeEvent(QCloseEvent* event)
{
    // Closing never asks anything; the window goes away with what it shows.
    event->accept();
}

void FrmAbout::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // No guard against re-entry is needed, since layoutControls moves and sizes widgets but sets
    // no font.
    if (m_built && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        layoutControls();
}

void FrmAbout::layoutControls()
{
    // The text each link continues.
    const QList<std::pair<QLabel*, LinkLabel*>> links = {
        {Label2, Label5}, {lblDescription, Label4}, {lblDisclaimer, Label3}};
    auto linkAfter = [&](const QWidget* widget) -> LinkLabel* {
        for (const auto& [text, link] : links) {
            if (text == widget)
                return link;
        }
        return nullptr;
    };
    // LinkLabel is itself a QLabel, so the cast to QLabel below does not keep the links out; this
    // test does.
    auto isLink = [&](const QWidget* widget) {
        for (const auto& pair : links) {
            if (pair.second == widget)
                return true;
        }
        return false;
    };

    // What each label needs at its design width; a single-line label widens
    // to its text, a wrapping one grows downwards.
    struct Need
    {
        int width;
        int height;
        int bottomTwips; // design bottom
        int excess;      // pixels beyond the design height
    };
    QHash<const QWidget*, Need> needs;
    for (const Placement& p : std::as_const(m_design)) {
        auto* label = qobject_cast<QLabel*>(p.widget);
        if (!label || isLink(label) || label == picIcon)
            continue;
        const int designWidth = twips(p.width);
        const int designHeight = twips(p.height);
        int width = designWidth;
        int height = 0;
        if (label->wordWrap()) {
            height = label->heightForWidth(width);
        } else {
            // Extra width is not counted as excess, so a long single-line text does not change the
            // window's size.
            width = qMax(width, label->sizeHint().width());
            height = label->sizeHint().height();
        }
        if (LinkLabel* link = linkAfter(label)) {
            // A link that drops to a line of its own adds to its label's need: at y 39 and 13
            // pixels high it needs 52 of the 45 pixels that 675 twips give at 96 dpi, and the 7
            // extra push down what follows.
            const QPoint at = continuation(label, width, link);
            height = qMax(height, at.y() + link->sizeHint().height());
        }
        // The excess stops at 0, so a text shorter than its box keeps the design height and does
        // not pull up the controls below.
        needs.insert(label, {width, qMax(height, designHeight), p.top + p.height,
                             qMax(0, height - designHeight)});
    }

    // Everything moves down by what the labels above it grew.
    auto shiftAt = [&](int topTwips) {
        // Excesses add up down the window. Label9 ends at 2608 + 975 = 3583, so 5 pixels of growth
        // there move Label8 at 3723 and everything under it, but not Label7 at 2040.
        int shift = 0;
        for (const Need& need : std::as_const(needs)) {
            if (need.bottomTwips <= topTwips)
                shift += need.excess;
        }
        return shift;
    };

    for (const Placement& p : std::as_const(m_design)) {
        if (isLink(p.widget))
            continue;
        QRect rect = twipsRect(p.left, p.top, p.width, p.height);
        rect.translate(0, shiftAt(p.top));
        // picIcon is a QLabel, hence a QFrame, without an entry in needs; the second cast keeps it
        // from being flattened like a separator.
        if (const auto it = needs.constFind(p.widget); it != needs.constEnd())
            rect.setSize(QSize(it->width, it->height));
        else if (qobject_cast<QFrame*>(p.widget) && !qobject_cast<QLabel*>(p.widget))
            rect.setHeight(2); // an etched line: one grey and one white row
        p.widget->setGeometry(rect);
    }

    // Links come last because they are placed from the final position and width of their text.
    for (const auto& [text, link] : links) {
        const QPoint at = continuation(text, text->width(), link);
        link->setGeometry(QRect(text->pos() + at, link->sizeHint()));
    }

    // No label ends below DesignHeight, so this shift is the growth of all of them together.
    setFixedSize(twips(DesignWidth), twips(DesignHeight) + shiftAt(DesignHeight));
}

} // namespace quillcast
