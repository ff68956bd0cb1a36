#include "accounts/AccountsWindow.h"

#include "models/AccountsExport.h"
#include "models/SitePasswords.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"
#include "widgets/Accessibility.h"
#include "widgets/SecretClipboard.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <chrono>

namespace quillcast {

namespace {

// The context of the window's texts, as tr() gives it.
constexpr char kContext[] = "quillcast::AccountsWindow";

// The site cell keeps the entry's id, for the selection and Copy Password.
constexpr int kIdRole = Qt::UserRole + 1;

QStandardItem* textItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A tooltip of a site's words: rich text built from escaped plain text, so
// that no markup of the site's is ever run.
QString plainTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

struct StateShown
{
    QString word;
    QString tip;
};

StateShown stateShown(const SitePassword& entry, bool readable)
{
    if (!readable)
        return {AccountsWindow::tr("Cannot be read on this computer"),
                AccountsWindow::tr("The data folder came from another computer or user account:"
                                   " this password cannot be unlocked here. The entry is kept.")};
    switch (entry.state) {
    case SitePassword::State::Confirmed:
        return {AccountsWindow::tr("Confirmed"),
                AccountsWindow::tr("The site answered the sign-up; the login page gets this"
                                   " password.")};
    case SitePassword::State::Filled:
        return {AccountsWindow::tr("Sign-up not sent"),
                AccountsWindow::tr("The password was filled into the sign-up page, which was not"
                                   " sent.")};
    case SitePassword::State::Sent:
        return {AccountsWindow::tr("Sent, no answer seen"),
                AccountsWindow::tr("The sign-up went to the site; no answer was seen.")};
    case SitePassword::State::Refused:
        return {AccountsWindow::tr("Refused: %1").arg(entry.reason),
                AccountsWindow::tr("The site refused the sign-up: %1\nThe common password"
                                   " serves this site.")
                    .arg(entry.reason)};
    case SitePassword::State::Failed:
        return {AccountsWindow::tr("Failed: %1").arg(entry.reason),
                AccountsWindow::tr("The sign-up failed: %1").arg(entry.reason)};
    }
    return {};
}

} // namespace

AccountsWindow::AccountsWindow(SitePasswords& store, Toolkit& toolkit, SecretClipboard* clipboard,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store), m_toolkit(toolkit),
      m_clipboard(clipboard ? clipboard
                            : new SecretClipboard(SecretClipboard::kDefaultDelay, this)),
      m_model(new QStandardItemModel(0, Columns, this))
{
    setObjectName(QStringLiteral("AccountsWindow"));
    setWindowTitle(tr("Site Accounts"));
    setAccessibleWindowRole(this, WindowRole::Dialog);
    buildControls();
    connect(&m_store, &SitePasswords::changed, this, &AccountsWindow::refresh);
    connect(m_clipboard, &SecretClipboard::cleared, this,
            [this] { statusLabel->setText(tr("The clipboard no longer holds the password.")); });
    refresh();
    if (m_model->rowCount() > 0)
        accountsTable->selectRow(0);
    accountsTable->setFocus();
}

AccountsWindow::~AccountsWindow() = default;

int AccountsWindow::clipboardSeconds() const
{
    return int(std::chrono::duration_cast<std::chrono::seconds>(m_clipboard->delay()).count());
}

void AccountsWindow::buildControls()
{
    const auto named = [](auto* control, const char* name) {
        control->setObjectName(QLatin1String(name));
        return control;
    };
    noteLabel = named(new QLabel(this), "noteLabel");
    noteLabel->setTextFormat(Qt::PlainText);
    noteLabel->setWordWrap(true);
    noteLabel->setText(countedText(
        kContext,
        QT_TRANSLATE_N_NOOP("quillcast::AccountsWindow",
                            "Quillcast makes a password of its own for each new site you sign up"
                            " at. Passwords are never shown here: Copy Password puts one on the"
                            " clipboard for %n second(s)."),
        clipboardSeconds()));

    accountsCaption = named(new QLabel(tr("&Sites:"), this), "accountsCaption");
    m_model->setHorizontalHeaderLabels({tr("Site"), tr("User name"), tr("Made"), tr("State")});
    accountsTable = named(new QTableView(this), "accountsTable");
    accountsTable->setModel(m_model);
    accountsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    accountsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountsTable->setTabKeyNavigation(false);
    accountsTable->verticalHeader()->hide();
    accountsTable->horizontalHeader()->setStretchLastSection(true);
    nameAfterCaption(accountsCaption, accountsTable);
    accountsTable->setAccessibleDescription(
        tr("Each site Quillcast made a password for, newest first: the user name, when the"
           " password was made and where the sign-up stands."));
    connect(accountsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AccountsWindow::updateButtons);

    emptyLabel = named(new QLabel(this), "emptyLabel");
    setAsideLabel = named(new QLabel(this), "setAsideLabel");
    setAsideLabel->setTextFormat(Qt::PlainText);
    setAsideLabel->setWordWrap(true);
    statusLabel = named(new QLabel(this), "statusLabel");
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setWordWrap(true);

    copyButton = named(new QPushButton(tr("&Copy Password"), this), "copyButton");
    copyButton->setAccessibleDescription(countedText(
        kContext,
        QT_TRANSLATE_N_NOOP("quillcast::AccountsWindow",
                            "Puts the selected site's password on the clipboard for %n second(s)."),
        clipboardSeconds()));
    connect(copyButton, &QPushButton::clicked, this, &AccountsWindow::copyPassword);
    exportButton =
        named(new QPushButton(tr("&Export for a Password Manager..."), this), "exportButton");
    exportButton->setAccessibleDescription(
        tr("Saves the sites, user names and passwords as a CSV file a password manager such as"
           " KeePassXC imports."));
    connect(exportButton, &QPushButton::clicked, this, &AccountsWindow::exportForPasswordManager);
    closeButton = named(new QPushButton(tr("C&lose"), this), "closeButton");
    closeButton->setAccessibleDescription(tr("Closes the list of site accounts."));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel);
    layout->addWidget(accountsCaption);
    layout->addWidget(accountsTable, 1);
    layout->addWidget(emptyLabel);
    layout->addWidget(setAsideLabel);
    layout->addWidget(statusLabel);
    layout->addLayout(buttons);

    setTabOrder(accountsTable, copyButton);
    setTabOrder(copyButton, exportButton);
    setTabOrder(exportButton, closeButton);
    resize(720, 460);
}

QString AccountsWindow::selectedId() const
{
    const QModelIndexList rows = accountsTable->selectionModel()->selectedRows(SiteColumn);
    return rows.isEmpty() ? QString() : rows.first().data(kIdRole).toString();
}

void AccountsWindow::selectId(const QString& id)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row, SiteColumn)->data(kIdRole).toString() == id) {
            accountsTable->selectRow(row);
            return;
        }
    }
}

void AccountsWindow::refresh()
{
    const QString selected = selectedId();
    m_model->setRowCount(0);
    const QList<SitePassword>& entries = m_store.entries();
    // The store keeps them in the order made: the newest is last.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const SitePassword& entry = *it;
        const StateShown state = stateShown(entry, m_store.isReadable(entry.id));
        auto* site = textItem(entry.site);
        site->setData(entry.id, kIdRole);
        auto* stateCell = textItem(state.word);
        stateCell->setToolTip(plainTip(state.tip));
        m_model->appendRow(
            {site, textItem(entry.userName),
             textItem(QLocale().toString(entry.made.toLocalTime(), QLocale::ShortFormat)),
             stateCell});
    }
    accountsTable->resizeColumnsToContents();
    if (!selected.isEmpty())
        selectId(selected);
    // A line that does not apply is hidden and holds no text, so that
    // nothing is laid out or read for it.
    emptyLabel->setText(entries.isEmpty() ? tr("No site has a password of its own yet.")
                                          : QString());
    emptyLabel->setVisible(entries.isEmpty());
    const int setAside = m_store.setAsideCount();
    setAsideLabel->setText(
        setAside > 0
            ? countedText(kContext,
                          QT_TRANSLATE_N_NOOP(
                              "quillcast::AccountsWindow",
                              "%n entry(s) of the store could not be read and were put into %1."),
                          setAside)
                  .arg(QDir::toNativeSeparators(m_store.setAsideFile()))
            : QString());
    setAsideLabel->setVisible(setAside > 0);
    updateButtons();
}

int AccountsWindow::readableCount() const
{
    int readable = 0;
    for (const SitePassword& entry : m_store.entries())
        readable += m_store.isReadable(entry.id) ? 1 : 0;
    return readable;
}

void AccountsWindow::updateButtons()
{
    const QString id = selectedId();
    copyButton->setEnabled(!id.isEmpty() && m_store.isReadable(id));
    exportButton->setEnabled(readableCount() > 0);
}

void AccountsWindow::copyPassword()
{
    const QString id = selectedId();
    const SitePassword* entry = m_store.entry(id);
    const std::optional<QString> password = entry ? m_store.password(id) : std::nullopt;
    if (!password) {
        m_toolkit.beep();
        return;
    }
    m_clipboard->copy(*password);
    statusLabel->setText(
        countedText(kContext,
                    QT_TRANSLATE_N_NOOP(
                        "quillcast::AccountsWindow",
                        "Copied the password of %1. The clipboard forgets it in %n second(s)."),
                    clipboardSeconds())
            .arg(entry->site));
}

void AccountsWindow::exportForPasswordManager()
{
    const int readable = readableCount();
    if (readable == 0)
        return;
    Toolkit::Message question;
    question.owner = this;
    question.title = tr("Export for a Password Manager");
    question.buttons = Toolkit::Buttons::YesNo;
    question.defaultButton = Toolkit::Answer::No;
    question.prompt = countedText(
        kContext,
        QT_TRANSLATE_N_NOOP(
            "quillcast::AccountsWindow",
            "The file will hold the passwords of %n site(s) in the clear. Anyone who can read"
            " it can log in to those sites as you.\n\nImport it into your password manager,"
            " then delete it.\n\nExport the passwords?"),
        readable);
    if (m_toolkit.messageBox(question) != Toolkit::Answer::Yes)
        return;
    const QString where =
        m_toolkit.saveFileName(tr("Export for a Password Manager"),
                               QDir::home().filePath(exportFileName()), tr("CSV files (*.csv)"));
    if (where.isEmpty())
        return;
    const AccountsExport outcome = exportAccounts(m_store, where);
    Toolkit::Message message;
    message.owner = this;
    message.title = question.title;
    if (outcome.written) {
        message.prompt =
            countedText(kContext,
                        QT_TRANSLATE_N_NOOP("quillcast::AccountsWindow",
                                            "The passwords of %n site(s) were saved to %1."),
                        outcome.rows)
                .arg(QDir::toNativeSeparators(where));
        if (outcome.unreadable > 0)
            message.prompt +=
                QLatin1Char('\n') +
                countedText(kContext,
                            QT_TRANSLATE_N_NOOP(
                                "quillcast::AccountsWindow",
                                "The passwords of %n site(s) cannot be read on this computer"
                                " and are not in the file."),
                            outcome.unreadable);
        message.prompt += QStringLiteral("\n\n") +
                          tr("Delete the file once your password manager has imported it.");
    } else {
        message.icon = Toolkit::Icon::Critical;
        message.prompt = tr("The passwords could not be saved to %1: %2")
                             .arg(QDir::toNativeSeparators(where), outcome.problem);
    }
    m_toolkit.messageBox(message);
    emit exportEnded(outcome.written);
}

} // namespace quillcast
