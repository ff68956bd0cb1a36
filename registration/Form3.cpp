/*
 * Builds a fixed-size window of text rows, a country list and a consent box, and moves their
 * values to and from the registration file. Loading starts from details(), lets
 * RegistrationFile::read overwrite the lines it can use and hands the result to setDetails();
 * saving passes details() to RegistrationFile::write. The controls themselves are the state;
 * beside them the window keeps the file path and a reference to the secret store, which must
 * outlive it. buildControls() has to run before anything touches a control, because the member
 * pointers are unset until then.
 */
#include "registration/Form3.h"

#include "platform/SecretStore.h"
#include "platform/Twips.h"
#include "registration/Countries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quillcast {

namespace {

// A check box whose caption wraps onto several lines inside its rectangle.
// Clicking toggles between ticked and unticked only; the greyed state is set
// by the program alone.
class WrappingCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Replaces the click cycle of QCheckBox, which with tristate on would also step through the
    // greyed state. A greyed box becomes ticked on the first click, since whatever is not ticked
    // turns ticked.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    // Takes the whole widget as the click area, so that the wrapped lines drawn by paintEvent()
    // react to clicks as well; the default area comes from the style, which knows nothing of them.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // Draws the control in separate steps because the stock painting does not wrap the caption:
    // the indicator through the style, then the wrapped text beside it, then the focus frame
    // around that text.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // The caption is taken out of the option first, so that the style places the indicator
        // without regard to the text, which is drawn separately below.
        option.text.clear();

        QStyleOptionButton indicator = option;
        indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

        QRect textRect = rect();
        // QRect::right() is the last pixel inside the rectangle, hence the added 1. An indicator
        // 13 pixels wide at x = 0 has right() = 12, so with a spacing of 6 the text starts at 12 +
        // 6 + 1 = 19.
        textRect.setLeft(indicator.rect.right() +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this) + 1);
        // The mnemonic flag turns "&&" in the caption into one visible ampersand. The same flags
        // go to boundingRect() below, so the focus frame matches the lines as drawn.
        const int flags =
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        style()->drawItemText(&painter, textRect, flags, option.palette, isEnabled(), caption,
                              QPalette::WindowText);

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect =
                painter.fontMetrics().boundingRect(textRect, flags, caption).adjusted(-1, 0, 1, 0);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// Left and width, in twips, of the label and the input control of each row.
constexpr int kLabelLeft = 120;
// Captions run from 120 to 120 + 975 = 1095, which leaves 105 twips before the inputs at 1200.
constexpr int kLabelWidth = 975;
constexpr int kLabelHeight = 255;
constexpr int kInputLeft = 1200;
// Inputs end at 1200 + 5535 = 6735, the same right edge as the wide texts (120 + 6615). In a
// window 6855 twips wide that leaves a margin of 120 on both sides.
constexpr int kInputWidth = 5535;
constexpr int kInputHeight = 285;
constexpr int kComboHeight = 315;
constexpr int kWideWidth = 6615;

} // namespace

// The path is worked out once here and stays the same for the life of the window. The buttons can
// be connected only after buildControls() has created them.
Form3::Form3(const Settings& settings, SecretStore& secrets, QWidget* parent)
    : QWidget(parent), m_secrets(secrets), m_path(settings.dataPath(RegistrationFile::fileName()))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Article Directory Registration Details"));
    // A tool window stays out of the task bar; without minimise and
    // maximise hints only the close button remains.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // There are 1440 twips to the inch, so at 96 dots per inch 15 make a pixel and the window
    // measures 457 by 495. The controls have absolute places and no layout, so they would not
    // follow a resize.
    setFixedSize(twips(6855), twips(7425));
    // The placements are made for a small font; larger ones would not fit
    // the longer captions.
    QFont font = this->font();
    font.setPointSizeF(7.5);
    setFont(font);
    buildControls();

    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

void Form3::buildControls()
{
    // Names the control, gives it to the window and positions it. setParent() makes the window its
    // owner, which is why the controls are created without a parent and not deleted by hand. The
    // rectangle must already be in pixels, whatever the parameter's name suggests.
    const auto place = [this](QWidget* control, const char* name, QRect twipsPlace) {
        control->setObjectName(QString::fromLatin1(name));
        control->setParent(this);
        control->setGeometry(twipsPlace);
    };
    const auto wrappedLabel = [&](const char* name, const QString& text, int top, int height) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(label, name, twipsRect(kLabelLeft, top, kWideWidth, height));
        return label;
    };
    // Gives caption and input the same top and ties them with setBuddy(). A label with a buddy
    // reads a single ampersand as a shortcut to that input instead of showing it.
    const auto row = [&](const char* labelName, const QString& caption, int labelWidth,
                         QWidget* input, const char* inputName, int top, int inputHeight) {
        auto* label = new QLabel(caption);
        place(label, labelName, twipsRect(kLabelLeft, top, labelWidth, kLabelHeight));
        place(input, inputName, twipsRect(kInputLeft, top, kInputWidth, inputHeight));
        label->setBuddy(input);
        return label;
    };
    // Takes the member pointer by reference and fills it before row() places the new line edit.
    const auto textRow = [&](const char* labelName, const QString& caption, QLineEdit*& text,
                             const char* textName, int top) {
        text = new QLineEdit;
        return row(labelName, caption, kLabelWidth, text, textName, top, kInputHeight);
    };

    Label1 = wrappedLabel("Label1",
                          QStringLiteral("Enter your registration details in the fields below. "
                                         "This is the information that will be used when you "
                                         "register for a new article directory site."),
                          0, 495);

    // This row calls row() directly because its caption is 1095 twips wide instead of the usual
    // 975; the line edit therefore has to be created beforehand.
    Text1 = new QLineEdit;
    Label3 =
        row("Label3", QStringLiteral("Email Address"), 1095, Text1, "Text1", 480, kInputHeight);
    Label4 = textRow("Label4", QStringLiteral("Password"), Text2, "Text2", 840);
    Text2->setEchoMode(QLineEdit::Password);
    Label5 = textRow("Label5", QStringLiteral("Pen Name"), Text11, "Text11", 1200);

    // The etched separator: a dark line with a light one right below it.
    Line1 = new QFrame;
    Line2 = new QFrame;
    for (QFrame* line : {Line1, Line2}) {
        line->setFrameStyle(QFrame::HLine | QFrame::Plain);
        line->setLineWidth(1);
    }
    Line1->setForegroundRole(QPalette::Dark);
    Line2->setForegroundRole(QPalette::Light);
    // The 1 is added after the conversion because it means a pixel. At 15 twips to the pixel the
    // lines lie at y = 104 and 105.
    place(Line1, "Line1", QRect(0, twips(1560), twips(6855), 1));
    place(Line2, "Line2", QRect(0, twips(1560) + 1, twips(6855), 1));

    // Row n below the separator starts at 1680 + 360n: the country row (n = 6) at 3840, the fax
    // row (n = 8) at 4560. The fax row ends at 4845, just above the consent text at 4920.
    constexpr int firstPostalTop = 1680;
    constexpr int rowStep = 360;
    Label6 = textRow("Label6", QStringLiteral("First Name"), Text3, "Text3", firstPostalTop);
    Label7 =
        textRow("Label7", QStringLiteral("Last Name"), Text4, "Text4", firstPostalTop + rowStep);
    Label8 = textRow("Label8", QStringLiteral("Address 1"), Text5, "Text5",
                     firstPostalTop + 2 * rowStep);
    Label9 = textRow("Label9", QStringLiteral("Address 2"), Text6, "Text6",
                     firstPostalTop + 3 * rowStep);
    Label10 =
        textRow("Label10", QStringLiteral("City"), Text7, "Text7", firstPostalTop + 4 * rowStep);
    Label11 =
        textRow("Label11", QStringLiteral("State"), Text8, "Text8", firstPostalTop + 5 * rowStep);

    Combo1 = new QComboBox;
    Combo1->setEditable(false);
    Combo1->setMaxVisibleItems(20);
    // Rows keep the order of the table, and the file stores the row number rather than the
    // identifier. Reordering the table would make existing files select another country.
    for (const Country& country : countryTable())
        Combo1->addItem(country.text.toString(), country.identifier);
    Label12 = row("Label12", QStringLiteral("Country"), kLabelWidth, Combo1, "Combo1",
                  firstPostalTop + 6 * rowStep, kComboHeight);

    Label13 =
        textRow("Label13", QStringLiteral("Phone"), Text9, "Text9", firstPostalTop + 7 * rowStep);
    Label14 =
        textRow("Label14", QStringLiteral("Fax"), Text10, "Text10", firstPostalTop + 8 * rowStep);

    // This label has no buddy, so its ampersand is shown as written.
    Label2 = wrappedLabel(
        "Label2",
        QStringLiteral(
            "By checking the box below, you are agreeing that this software will automatically "
            "register you in the quickest possible way at every article directory in the article "
            "directory list contained on the Configure Article form. Part of that registration "
            "process involves checking a box marked \"I agree to the Terms & Conditions\". If you "
            "DO NOT want this software to check that box automatically, DO NOT check this box."),
        4920, 1095);

    Check1 = new WrappingCheckBox(QStringLiteral(
        "I agree to all the Terms && Conditions agreements at every site on the Article "
        "Directory list."));
    Check1->setTristate(true);
    Check1->setCheckState(Qt::Unchecked);
    place(Check1, "Check1", twipsRect(120, 6360, kWideWidth, 375));

    Command2 = new QPushButton(QStringLiteral("&Cancel"));
    place(Command2, "Command2", twipsRect(1680, 6960, 1335, 375));
    Command1 = new QPushButton(QStringLiteral("&Save && Close"));
    place(Command1, "Command1", twipsRect(3720, 6960, 1455, 375));
    // Enter and Escape do nothing of their own in this window.
    for (QPushButton* button : {Command1, Command2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Follows the rows on the screen, not the numbers in the names: Text11 comes between Text2 and
    // Text3. setTabOrder() links two neighbours at a time and needs both in the same window, so it
    // runs after the placing.
    const QList<QWidget*> focusOrder = {Text1, Text2,  Text11, Text3,    Text4,
                                        Text5, Text6,  Text7,  Text8,    Combo1,
                                        Text9, Text10, Check1, Command2, Command1};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));
}

// A file of five lines replaces the first five values; the other eight go back into the controls
// unchanged, the country being row 0 as selected just before.
void Form3::Form_Load()
{
    Combo1->setCurrentIndex(0);
    // Values of lines the reading does not reach keep what the controls hold.
    RegistrationDetails values = details();
    if (RegistrationFile::read(m_path, m_secrets, values) > 0)
        setDetails(values);
}

// Hiding comes last, so that after a failed write the typed values are still in view for another
// try.
void Form3::Command1_Click()
{
    QString reason;
    if (!RegistrationFile::write(m_path, details(), m_secrets, &reason)) {
        reportSaveFailure(m_path, reason);
        return;
    }
    hide();
}

// Hiding first keeps the reset out of sight. Values are undone as far as the file can be read:
// with no file the text boxes keep what was typed and just the country returns to the first row.
void Form3::Command2_Click()
{
    hide();
    Form_Load();
}

std::optional<int> Form3::countryIdentifier() const
{
    // Without a selected row the item data would be invalid and convert to 0, which a caller could
    // not tell from an identifier.
    if (Combo1->currentIndex() < 0)
        return std::nullopt;
    return Combo1->currentData().toInt();
}

// The mapping is spelled out because Qt numbers the states differently: PartiallyChecked is 1 and
// Checked is 2, so a plain cast would swap ticked and greyed.
int Form3::consent() const
{
    switch (Check1->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// The inverse of consent(); a value outside 0..2 leaves the box as it is.
void Form3::setConsent(int value)
{
    switch (value) {
    case 0:
        Check1->setCheckState(Qt::Unchecked);
        break;
    case 1:
        Check1->setCheckState(Qt::Checked);
        break;
    case 2:
        Check1->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        break;
    }
}

RegistrationDetails Form3::details() const
{
    RegistrationDetails d;
    d.email = Text1->text();
    d.password = Text2->text();
    d.penName = Text11->text();
    d.firstName = Text3->text();
    d.lastName = Text4->text();
    d.address1 = Text5->text();
    d.address2 = Text6->text();
    d.city = Text7->text();
    d.state = Text8->text();
    // This is the row number, -1 for no selection, and not what countryIdentifier() returns.
    d.countryRow = Combo1->currentIndex();
    d.phone = Text9->text();
    d.fax = Text10->text();
    d.consent = consent();
    return d;
}

void Form3::setDetails(const RegistrationDetails& d)
{
    Text1->setText(d.email);
    Text2->setText(d.password);
    Text11->setText(d.penName);
    Text3->setText(d.firstName);
    Text4->setText(d.lastName);
    Text5->setText(d.address1);
    Text6->setText(d.address2);
    Text7->setText(d.city);
    Text8->setText(d.state);
    // -1 is let through and clears the selection. A row outside the list is ignored; with 178
    // countries the last one accepted is 177.
    if (d.countryRow >= -1 && d.countryRow < Combo1->count())
        Combo1->setCurrentIndex(d.countryRow);
    Text9->setText(d.phone);
    Text10->setText(d.fax);
    setConsent(d.consent);
}

// The two-argument arg() fills both places in one pass, so a "%2" that happens to occur in the
// path is not replaced by the reason.
void Form3::reportSaveFailure(const QString& path, const QString& reason)
{
    QMessageBox::warning(this, AppInfo::title(),
                         tr("The registration details could not be saved to the file\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace quillcast
