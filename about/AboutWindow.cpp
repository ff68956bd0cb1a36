#include "about/AboutWindow.h"

#include "about/QuillIcon.h"
#include "about/SysInfo.h"
#include "platform/AppInfo.h"
#include "platform/Shell.h"
#include "widgets/LinkLabel.h"
#include "widgets/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QPushButton>
#include <QTextLayout>
#include <QUrl>
#include <cmath>

namespace quillcast {

// A free function has no tr of its own, so the context is spelled out as the class name and the
// text is looked up together with the tr texts of AboutWindow. The numbers 2, 0 and 13 give
// "Version 2.0.13".
QString aboutVersionText(int major, int minor, int revision)
{
    return QCoreApplication::translate("quillcast::AboutWindow", "Version %1.%2.%3")
        .arg(major)
        .arg(minor)
        .arg(revision);
}

namespace {

// Client area at design size, in twips.
constexpr int DesignWidth = 5730;
constexpr int DesignHeight = 7665;

// The window's type face, 8.25-point MS Sans Serif, or the nearest sans
// serif face the system has.
QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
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

// Blank space that a wrapping text leaves below its last line, so that it
// never runs into the text below it. Pixels.
constexpr int kTextGap = 4;

// Plain text keeps angle brackets in a text from being read as markup. Top alignment is required
// by textEnd, which counts lines from the label's top edge; with vertical centring, a box taller
// than its text would move the words away from their link.
QLabel* makeLabel(const QString& name, const QString& text, bool multiLine, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(multiLine);
    return label;
}

// The link's own font takes precedence over the window's, so a later setFont on the window does
// not change its size. layoutControls therefore has to set the face of each link itself.
LinkLabel* makeLink(const QString& name, const QString& text, QWidget* parent)
{
    auto* link = new LinkLabel(text, parent);
    link->setObjectName(name);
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

TextEnd textEnd(const QLabel* label, int width)
{
    const QFontMetricsF metrics(label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(label->text(), label->font());
    layout.setTextOption(option);

    TextEnd end{0, metrics.ascent()};
    // Starting one leading above the top cancels the leading added in the first pass, so the first
    // line sits at 0. Later lines are rounded up to whole pixels: with a line height of 13.2 and
    // no leading, the second starts at 14 and the third at 28.
    qreal y = -metrics.leading();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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
    // Only a wrapping label can break before its link; after a single-line label the link runs on
    // past the label's right edge. In a label 364 pixels wide whose text ends at 300, a 3-pixel
    // space and a 120-pixel link reach 423, so the link drops to x 0, one line spacing lower.
    if (label->wordWrap() && left + link->sizeHint().width() > width) {
        left = 0;
        end.baseline += metrics.lineSpacing();
    }
    // Subtracting the link's own ascent turns the shared baseline into a top edge: baseline 37 and
    // ascent 11 put the link at y 26.
    return {qRound(left), qRound(end.baseline - linkMetrics.ascent())};
}

} // namespace

AboutWindow::AboutWindow(const Settings& settings, Toolkit& toolkit, Shell& shell,
                         Registry& registry, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_makerHost(settings.makerHost), m_toolkit(toolkit), m_shell(shell), m_registry(registry)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(false);
    m_baseFont = windowFont();
    setFont(m_baseFont);
    setWindowIcon(quillIcon());

    iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPixmap(quillPixmap(32));
    iconLabel->setAccessibleName(QStringLiteral("Quillcast"));

    titleLabel = makeLabel(QStringLiteral("titleLabel"), QString(), false, this);
    // One sentence with the maker's name inside, which the design shows as
    // the text before the name and the name as a link after it.
    const QString maker = QStringLiteral("Hollowby");
    //: %1 is the maker's name, shown as a link; the text before it stands
    //: before the link.
    const QString providedBy = tr("Provided free of charge by %1");
    providedByLabel =
        makeLabel(QStringLiteral("providedByLabel"),
                  providedBy.left(providedBy.indexOf(QLatin1String("%1"))).trimmed(), false, this);
    providedByLabel->setAccessibleName(providedBy.arg(maker));
    softwareLink = makeLink(QStringLiteral("softwareLink"), maker, this);
    versionLabel = makeLabel(QStringLiteral("versionLabel"), QString(), false, this);
    descriptionLabel =
        makeLabel(QStringLiteral("descriptionLabel"),
                  tr("Quillcast is a semi-autonomous tool to help authors submit articles to "
                     "article directories using the Article Dashboard\u00A9 script. The AD "
                     "site list is obtained from the"),
                  true, this);
    directoryLink = makeLink(QStringLiteral("directoryLink"), tr("Hollowby Web Directory"), this);
    instructionsCaption =
        makeLabel(QStringLiteral("instructionsCaption"), tr("Instructions:"), false, this);
    step1Label = makeLabel(QStringLiteral("step1Label"),
                           tr("1. Click the Configure Article button and add paste the "
                              "appropriate bits of your article in their respective "
                              "fields."),
                           true, this);
    step2Label =
        makeLabel(QStringLiteral("step2Label"),
                  tr("2. Make sure the list of AD sites has entries. If it is empty, click the "
                     "Refresh List button. If nothing happens, the web site may be down; check "
                     "by browsing to %1. If the site is up but the list stays empty, contact "
                     "Hollowby through the Contact section of the Hollowby forum. The list "
                     "updates itself every 30 days.")
                      .arg(m_makerHost),
                  true, this);
    step3Label =
        makeLabel(QStringLiteral("step3Label"),
                  tr("3. Now that you have the list of AD sites and your article details "
                     "pasted in the aproppriate pages, click the Next Site button. Login (or "
                     "create an account if you don't have one), and go to the article "
                     "submission page. When the software detects an Article Submission page, "
                     "it will automagically paste your data in the appropriate fields."),
                  true, this);
    step4Label = makeLabel(QStringLiteral("step4Label"),
                           tr("4. It is your responsibility to select the Appropriate Pen Name and "
                              "Category for your article. Please review all the information before "
                              "clicking the web page's Submit button."),
                           true, this);
    creditRequestLabel =
        makeLabel(QStringLiteral("creditRequestLabel"),
                  tr("If you like the software and feel it is a valuable tool, please leave "
                     "the \"Submitted by Quillcast\" link in the resource box or at the very "
                     "least link to the tool from your web site."),
                  true, this);
    privacyLabel = makeLabel(QStringLiteral("privacyLabel"),
                             tr("Privacy Notice: Your privacy is important. No identifying "
                                "information is automatically transmitted by this program "
                                "without your consent."),
                             true, this);

    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    systemInfoButton = new QPushButton(tr("&System Info..."), this);
    systemInfoButton->setObjectName(QStringLiteral("systemInfoButton"));

    copyrightLabel =
        makeLabel(QStringLiteral("copyrightLabel"), tr("Copyright \u00A9"), false, this);
    makerHomeLink = makeLink(QStringLiteral("makerHomeLink"), QStringLiteral("Hollowby"), this);

    for (std::size_t i = 0; i < separators.size(); ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("separators_%1").arg(i));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setLineWidth(1);
        separators[i] = line;
    }

    m_design = {
        {iconLabel, 0, 0, 540, 540},
        {titleLabel, 690, 0, 4845, 240},
        {providedByLabel, 690, 240, 1965, 240},
        {softwareLink, 2640, 240, 2055, 255},
        {versionLabel, 690, 480, 3885, 225},
        {descriptionLabel, 120, 840, 5460, 675},
        {directoryLink, 1410, 1230, 2460, 195},
        {separators[0], 120, 1560, 5460, 30},
        {instructionsCaption, 120, 1680, 5460, 255},
        {step1Label, 120, 2040, 5460, 495},
        {step2Label, 120, 2608, 5460, 975},
        {step3Label, 120, 3723, 5460, 1095},
        {step4Label, 120, 4854, 5460, 735},
        {creditRequestLabel, 120, 5760, 5460, 735},
        {separators[1], 120, 6540, 5460, 30},
        {privacyLabel, 120, 6556, 4095, 585},
        {okButton, 4245, 6720, 1260, 345},
        {separators[2], 0, 7200, 4200, 30},
        {systemInfoButton, 4260, 7200, 1245, 345},
        {copyrightLabel, 720, 7320, 1215, 225},
        {makerHomeLink, 1920, 7320, 1935, 255},
    };

    connect(okButton, &QPushButton::clicked, this, &AboutWindow::ok);
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutWindow::showSystemInformation);
    // Two links read "Hollowby": screen readers tell them apart by where
    // they lead.
    makerHomeLink->setAccessibleDescription(m_makerHost);
    directoryLink->setAccessibleDescription(m_makerHost +
                                            QStringLiteral("/directory/index.php?c=473"));
    softwareLink->setAccessibleDescription(m_makerHost + QStringLiteral("/software.html"));
    connect(makerHomeLink, &LinkLabel::clicked, this, &AboutWindow::openMakerHome);
    connect(directoryLink, &LinkLabel::clicked, this, &AboutWindow::openDirectory);
    connect(softwareLink, &LinkLabel::clicked, this, &AboutWindow::openSoftwarePage);

    setTabOrder(okButton, systemInfoButton);
    setTabOrder(systemInfoButton, softwareLink);
    setTabOrder(softwareLink, directoryLink);
    setTabOrder(directoryLink, makerHomeLink);
    okButton->setFocus();

    m_built = true;
    layoutControls();
}

void AboutWindow::load()
{
    setWindowTitle(tr("About %1").arg(AppInfo::title()));
    versionLabel->setText(aboutVersionText(AppInfo::major, AppInfo::minor, AppInfo::revision));
    titleLabel->setText(AppInfo::title());
    layoutControls();
}

// With WA_DeleteOnClose the delete is deferred to the event loop, so the click that led here still
// finishes on a living window.
void AboutWindow::ok()
{
    close();
}

void AboutWindow::showSystemInformation()
{
    startSystemInformation();
}

void AboutWindow::openMakerHome()
{
    openLink(m_makerHost);
}

void AboutWindow::openDirectory()
{
    openLink(m_makerHost + QStringLiteral("/directory/index.php?c=473"));
}

void AboutWindow::openSoftwarePage()
{
    openLink(m_makerHost + QStringLiteral("/software.html"));
}

void AboutWindow::startSystemInformation()
{
    startSysInfo(m_registry, m_shell, m_toolkit);
}

bool AboutWindow::registryValue(Registry::Root KeyRoot, const QString& KeyName,
                                const QString& SubKeyRef, QString& KeyVal)
{
    return getKeyValue(m_registry, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void AboutWindow::openLink(const QString& address)
{
    m_shell.openUrl(address);
}

// QDialog calls this for Escape. Clicking the button sends Escape through ok and close like a
// mouse click; click does nothing on a disabled button, so disabling okButton would disable Escape
// as well.
void AboutWindow::reject()
{
    okButton->click();
}

// QDialog's own closeEvent calls reject, which here clicks OK and asks for another close while
// this one is still running. Accepting directly avoids that loop.
void AboutWindow::closeEvent(QCloseEvent* event)
{
    // Closing never asks anything; the window goes away with what it shows.
    event->accept();
}

void AboutWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Before m_built is set the controls may not exist yet. While m_layingOut is set, the font
    // change comes from a trial face of layoutControls; taking that for a new m_baseFont would
    // make the text smaller with each layout.
    if (!m_built || m_layingOut)
        return;
    if (event->type() == QEvent::FontChange)
        m_baseFont = font();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layoutControls();
}

void AboutWindow::layoutControls()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    // The window's face where its texts fit their design boxes; a face
    // wider than the design's is made up to 1.25 points smaller until they
    // do, so the window keeps its design size. Only when even that does
    // not fit do the boxes grow.
    for (qreal smaller = 0; smaller <= 1.25; smaller += 0.25) {
        // Quarter points are exact in binary, so the loop does reach 1.25: an 8.25-point face is
        // tried at 8.25, 8, 7.75, 7.5, 7.25 and 7. If none fits, the smallest stays. Each run
        // starts from m_baseFont, so the shrinking does not add up over several layouts.
        QFont face = m_baseFont;
        face.setPointSizeF(m_baseFont.pointSizeF() - smaller);
        setFont(face);
        // Underlined only after setFont, so that the labels keep a plain face. The links must have
        // their new face before placeControls measures them.
        face.setUnderline(true);
        for (LinkLabel* link : {softwareLink, directoryLink, makerHomeLink})
            link->setFont(face);
        if (placeControls() == 0)
            break;
    }
    m_layingOut = false;
}

// Works in three passes: measure the text labels, place everything but the links, then place the
// links. Measuring comes first because a control's shift depends on the growth of the labels above
// it.
int AboutWindow::placeControls()
{
    // The text each link continues.
    const QList<std::pair<QLabel*, LinkLabel*>> links = {{providedByLabel, softwareLink},
                                                         {descriptionLabel, directoryLink},
                                                         {copyrightLabel, makerHomeLink}};
    auto linkAfter = [&](const QWidget* widget) -> LinkLabel* {
        for (const auto& [text, link] : links) {
            if (text == widget)
                return link;
        }
        return nullptr;
    };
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
        if (!label || isLink(label) || label == iconLabel)
            continue;
        const int designWidth = twips(p.width);
        const int designHeight = twips(p.height);
        int width = designWidth;
        int height = 0;
        if (label->wordWrap()) {
            // The gap counts as needed height: a text of 63 pixels asks for 67 where a 975-twip
            // box gives 65 at 96 dpi, so it is 2 pixels too tall and a smaller face is tried.
            height = label->heightForWidth(width) + kTextGap;
        } else {
            width = qMax(width, label->sizeHint().width());
            height = label->sizeHint().height();
        }
        if (LinkLabel* link = linkAfter(label)) {
            const QPoint at = continuation(label, width, link);
            height = qMax(height, at.y() + link->sizeHint().height());
        }
        needs.insert(label, {width, qMax(height, designHeight), p.top + p.height,
                             qMax(0, height - designHeight)});
    }

    // Everything moves down by what the labels above it grew.
    auto shiftAt = [&](int topTwips) {
        // Design positions are compared, not shifted ones, so the order of placement does not
        // matter. privacyLabel ends at 6556 + 585 = 7141: its growth moves the separator at 7200
        // but not okButton, which stands beside it at 6720.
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
        // QLabel derives from QFrame, so the second cast is needed: iconLabel has no entry in
        // needs and would otherwise be cut to 2 pixels like a separator.
        if (const auto it = needs.constFind(p.widget); it != needs.constEnd())
            rect.setSize(QSize(it->width, it->height));
        else if (qobject_cast<QFrame*>(p.widget) && !qobject_cast<QLabel*>(p.widget))
            rect.setHeight(2); // an etched line: one grey and one white row
        p.widget->setGeometry(rect);
    }

    for (const auto& [text, link] : links) {
        const QPoint at = continuation(text, text->width(), link);
        link->setGeometry(QRect(text->pos() + at, link->sizeHint()));
    }

    // The lowest label ends at 7320 + 225 = 7545, above DesignHeight, so this is the sum of all
    // excesses. 0 tells layoutControls that the face fits.
    const int growth = shiftAt(DesignHeight);
    setFixedSize(twips(DesignWidth), twips(DesignHeight) + growth);
    return growth;
}

} // namespace quillcast
