#include "registration/RegistrationWindow.h"

#include "models/Countries.h"
#include "widgets/Accessibility.h"
#include "widgets/AltTypingGuard.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include <limits>

namespace quillcast {

namespace {

// A check box whose caption wraps onto several lines inside its rectangle.
// Clicking toggles between ticked and unticked only; the greyed state is set
// by the program alone.
class WrappingCheckBox : public QCheckBox
{
public:
    explicit WrappingCheckBox(const QString& text) : QCheckBox(text)
    {
        // Told to whoever measures captions: this one may take lines.
        setProperty("wrapsCaption", true);
    }

protected:
    // Called on a click. Leaves the greyed state out of the cycle that tristate would otherwise
    // bring: ticked goes to unticked, while unticked and greyed both go to ticked.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    // Makes the full rectangle clickable, including the second caption line, which the style's own
    // click area does not take into account.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // The stock check box draws its caption on one line, so indicator, wrapped caption and focus
    // frame are drawn here one by one. The style still supplies the indicator's look and the
    // spacing.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // Blanked so that the style measures the indicator alone; the copy in caption is drawn
        // further down.
        option.text.clear();

        QStyleOptionButton indicator = option;
        indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

        QRect textRect = rect();
        // The 1 is needed because right() names the last pixel of the indicator, not the one after
        // it: with right() = 15 and a spacing of 4 the caption begins at 20.
        textRect.setLeft(indicator.rect.right() +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this) + 1);
        // Used for both drawing and measuring; with different flags the focus frame would be
        // computed for other line breaks than those on the screen.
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

Qt::CheckState checkStateOf(int consent)
{
    switch (consent) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

int consentOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// Left and width, in twips, of the label and the input control of each row.
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 975;
constexpr int kLabelHeight = 255;
constexpr int kInputLeft = 1200;
constexpr int kInputWidth = 5535;
constexpr int kInputHeight = 285;
constexpr int kComboHeight = 315;
constexpr int kWideWidth = 6615;
// The window's client area, and where the separator runs across it.
constexpr int kClientWidth = 6855;
constexpr int kClientHeight = 7425;
constexpr int kSeparatorTop = 1560;

} // namespace

RegistrationWindow::RegistrationWindow(RegistrationModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("RegistrationWindow"));
    setAccessibleWindowRole(this, WindowRole::Dialog);
    setWindowTitle(tr("Article Directory Registration Details"));
    // A tool window stays out of the task bar; without minimise and
    // maximise hints only the close button remains.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // The placements are made for a small font; larger ones would not fit
    // the longer captions.
    QFont font = this->font();
    font.setPointSizeF(7.5);
    setFont(font);
    buildControls();
    showModel();
    connectControls();

    connect(saveButton, &QPushButton::clicked, this, &RegistrationWindow::saveAndClose);
    connect(cancelButton, &QPushButton::clicked, this, &RegistrationWindow::cancel);
    AltTypingGuard::protect(this);
}

RegistrationWindow::~RegistrationWindow()
{
    // Controls going away may still signal a change; that is no edit.
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void RegistrationWindow::buildControls()
{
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
    const auto row = [&](const char* labelName, const QString& caption, int labelWidth,
                         QWidget* input, const char* inputName, int top, int inputHeight) {
        auto* label = new QLabel(caption);
        place(label, labelName, twipsRect(kLabelLeft, top, labelWidth, kLabelHeight));
        place(input, inputName, twipsRect(kInputLeft, top, kInputWidth, inputHeight));
        label->setBuddy(input);
        return label;
    };
    const auto textRow = [&](const char* labelName, const QString& caption, QLineEdit*& text,
                             const char* textName, int top) {
        text = new QLineEdit;
        return row(labelName, caption, kLabelWidth, text, textName, top, kInputHeight);
    };

    introLabel = wrappedLabel("introLabel",
                              tr("Enter your registration details in the fields below. "
                                 "This is the information that will be used when you "
                                 "register for a new article directory site."),
                              0, 495);

    emailEdit = new QLineEdit;
    emailCaption =
        row("emailCaption", tr("Email Address"), 1095, emailEdit, "emailEdit", 480, kInputHeight);
    passwordCaption = textRow("passwordCaption", tr("Password"), passwordEdit, "passwordEdit", 840);
    passwordEdit->setEchoMode(QLineEdit::Password);
    penNameCaption = textRow("penNameCaption", tr("Pen Name"), penNameEdit, "penNameEdit", 1200);

    // The etched separator: a dark line with a light one right below it.
    separatorDark = new QFrame;
    separatorLight = new QFrame;
    for (QFrame* line : {separatorDark, separatorLight}) {
        line->setFrameStyle(QFrame::HLine | QFrame::Plain);
        line->setLineWidth(1);
    }
    separatorDark->setForegroundRole(QPalette::Dark);
    separatorLight->setForegroundRole(QPalette::Light);
    place(separatorDark, "separatorDark", QRect(0, twips(kSeparatorTop), twips(kClientWidth), 1));
    place(separatorLight, "separatorLight",
          QRect(0, twips(kSeparatorTop) + 1, twips(kClientWidth), 1));

    constexpr int firstPostalTop = 1680;
    constexpr int rowStep = 360;
    firstNameCaption = textRow("firstNameCaption", tr("First Name"), firstNameEdit, "firstNameEdit",
                               firstPostalTop);
    lastNameCaption = textRow("lastNameCaption", tr("Last Name"), lastNameEdit, "lastNameEdit",
                              firstPostalTop + rowStep);
    address1Caption = textRow("address1Caption", tr("Address 1"), address1Edit, "address1Edit",
                              firstPostalTop + 2 * rowStep);
    address2Caption = textRow("address2Caption", tr("Address 2"), address2Edit, "address2Edit",
                              firstPostalTop + 3 * rowStep);
    cityCaption =
        textRow("cityCaption", tr("City"), cityEdit, "cityEdit", firstPostalTop + 4 * rowStep);
    stateCaption =
        textRow("stateCaption", tr("State"), stateEdit, "stateEdit", firstPostalTop + 5 * rowStep);

    countryCombo = new QComboBox;
    countryCombo->setEditable(false);
    countryCombo->setMaxVisibleItems(20);
    for (const Country& country : countryTable())
        countryCombo->addItem(
            QCoreApplication::translate("quillcast::Countries", country.text.data()),
            country.identifier);
    countryCaption = row("countryCaption", tr("Country"), kLabelWidth, countryCombo, "countryCombo",
                         firstPostalTop + 6 * rowStep, kComboHeight);

    phoneCaption =
        textRow("phoneCaption", tr("Phone"), phoneEdit, "phoneEdit", firstPostalTop + 7 * rowStep);
    faxCaption = textRow("faxCaption", tr("Fax"), faxEdit, "faxEdit", firstPostalTop + 8 * rowStep);

    // This label has no buddy, so its ampersand is shown as written.
    consentNoteLabel = wrappedLabel(
        "consentNoteLabel",
        tr("By checking the box below, you are agreeing that this software will automatically "
           "register you in the quickest possible way at every article directory in the article "
           "directory list contained on the Configure Article form. Part of that registration "
           "process involves checking a box marked \"I agree to the Terms & Conditions\". If you "
           "DO NOT want this software to check that box automatically, DO NOT check this box."),
        4920, 1095);

    consentCheck = new WrappingCheckBox(
        tr("I agree to all the Terms && Conditions agreements at every site on the Article "
           "Directory list."));
    consentCheck->setTristate(true);
    consentCheck->setCheckState(Qt::Unchecked);
    // Up against its note, to make room for the row below it.
    place(consentCheck, "consentCheck", twipsRect(120, 6090, kWideWidth, 375));

    // How sign-ups are made, beside the consent, in the room the window
    // had under it: the window keeps its size, which at twice the scale is
    // all a screen of 1000 lines holds.
    ownPasswordsCheck = new WrappingCheckBox(tr("Give each new site a password of its &own"));
    ownPasswordsCheck->setToolTip(
        tr("At each sign-up page, Quillcast makes a new password for that site, fills it in and "
           "keeps it encrypted; the site's login page then gets it. Sites where you signed up "
           "before keep your common password above."));
    ownPasswordsCheck->setAccessibleDescription(ownPasswordsCheck->toolTip());
    place(ownPasswordsCheck, "ownPasswordsCheck", twipsRect(120, 6525, 4935, 375));
    accountsButton = new QPushButton(tr("&Accounts..."));
    accountsButton->setToolTip(tr("The sites with passwords of their own"));
    accountsButton->setAccessibleDescription(
        tr("Lists the sites Quillcast made a password for, to copy one or "
           "to export them for a password manager."));
    place(accountsButton, "accountsButton", twipsRect(5160, 6525, 1575, 375));

    cancelButton = new QPushButton(tr("&Cancel"));
    place(cancelButton, "cancelButton", twipsRect(1680, 6960, 1335, 375));
    saveButton = new QPushButton(tr("&Save && Close"));
    place(saveButton, "saveButton", twipsRect(3720, 6960, 1455, 375));
    // Enter and Escape do nothing of their own in this window.
    for (QPushButton* button : {saveButton, cancelButton, accountsButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrderChain({emailEdit, passwordEdit, penNameEdit, firstNameEdit, lastNameEdit,
                      address1Edit, address2Edit, cityEdit, stateEdit, countryCombo, phoneEdit,
                      faxEdit, consentCheck, ownPasswordsCheck, accountsButton, cancelButton,
                      saveButton});
    // A line edit cuts its text at 32767 characters unless told otherwise;
    // the details have no limit of their own.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setMaxLength(std::numeric_limits<int>::max());
}

std::array<std::pair<QLineEdit*, RegistrationModel::Text>, 11> RegistrationWindow::textBoxes() const
{
    using Text = RegistrationModel::Text;
    return {{{emailEdit, Text::Email},
             {passwordEdit, Text::Password},
             {penNameEdit, Text::PenName},
             {firstNameEdit, Text::FirstName},
             {lastNameEdit, Text::LastName},
             {address1Edit, Text::Address1},
             {address2Edit, Text::Address2},
             {cityEdit, Text::City},
             {stateEdit, Text::State},
             {phoneEdit, Text::Phone},
             {faxEdit, Text::Fax}}};
}

void RegistrationWindow::connectControls()
{
    for (const auto& [box, which] : textBoxes()) {
        connect(box, &QLineEdit::textChanged, this, [this, which = which](const QString& text) {
            if (!m_showing)
                m_model.setText(which, text);
        });
    }
    connect(countryCombo, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!m_showing)
            m_model.setCountryRow(row);
    });
    connect(consentCheck, &QCheckBox::stateChanged, this, [this](int state) {
        if (!m_showing)
            m_model.setConsent(consentOf(Qt::CheckState(state)));
    });
    connect(ownPasswordsCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_model.setOwnPasswordForNewSites(on);
    });
    connect(accountsButton, &QPushButton::clicked, this, &RegistrationWindow::accountsRequested);
    connect(&m_model, &RegistrationModel::changed, this, &RegistrationWindow::showModel);
}

void RegistrationWindow::showModel()
{
    const QScopedValueRollback showing(m_showing, true);
    for (const auto& [box, which] : textBoxes()) {
        // Only a value that differs is set: setting one moves the cursor to
        // the end and empties the box's undo history, under the author's
        // typing.
        const QString value = m_model.text(which);
        if (box->text() != value)
            box->setText(value);
    }
    if (countryCombo->currentIndex() != m_model.countryRow())
        countryCombo->setCurrentIndex(m_model.countryRow());
    consentCheck->setCheckState(checkStateOf(m_model.consent()));
    ownPasswordsCheck->setChecked(m_model.ownPasswordForNewSites());
}

void RegistrationWindow::loadDetails()
{
    m_model.load();
    if (!m_model.takeLockedPasswordNotice())
        return;
    // The window may be loading inside another window's first layout.
    QTimer::singleShot(0, this, &RegistrationWindow::reportLockedPassword);
}

void RegistrationWindow::reportLockedPassword()
{
    // A hidden window is not used as the parent. That is the case after cancel(), which hides the
    // window before the timer can fire.
    QMessageBox::warning(
        isVisible() ? this : nullptr, AppInfo::title(),
        tr("The saved password cannot be decrypted for this user account (its key is missing, "
           "damaged or another one).\n\nPlease enter the password again in Configure Account "
           "and save. Until then the saved password is kept as it is."));
}

bool RegistrationWindow::saveAndClose()
{
    QString reason;
    if (!m_model.save(&reason)) {
        // A read-only folder is told in its own words; there was no file to fail.
        if (m_model.readOnly())
            QMessageBox::warning(this, AppInfo::title(), reason);
        else
            reportSaveFailure(m_model.filePath(), reason);
        return false;
    }
    hide();
    return true;
}

void RegistrationWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        m_model.load();
}

// A plain QWidget does not close on Escape as a dialog does, so the key is handled here. It
// arrives when the focused control has not used it; with a modifier held it goes to the base class
// like other keys.
void RegistrationWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Hidden first, so the fields change out of sight. Loading also renews the remembered values and
// may queue the warning about a locked password.
void RegistrationWindow::cancel()
{
    hide();
    loadDetails();
}

std::optional<int> RegistrationWindow::countryIdentifier() const
{
    return m_model.countryIdentifier();
}

int RegistrationWindow::consent() const
{
    return m_model.consent();
}

void RegistrationWindow::setConsent(int value)
{
    m_model.setConsent(value);
}

RegistrationDetails RegistrationWindow::details() const
{
    return m_model.details();
}

void RegistrationWindow::setDetails(const RegistrationDetails& d)
{
    m_model.setDetails(d);
}

void RegistrationWindow::reportSaveFailure(const QString& path, const QString& reason)
{
    // Both texts are put in by a single arg() call; with two chained calls, a "%2" inside the path
    // would be taken for the second placeholder.
    QMessageBox::warning(this, AppInfo::title(),
                         tr("The registration details could not be saved to the file\n%1\n\n%2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace quillcast
