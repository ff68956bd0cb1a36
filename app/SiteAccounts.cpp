/*
 * Hands sign-up and login pages their passwords, passes the fate of each sign-up to the store of
 * site passwords and puts the outcome on the status line. A sign-up runs through signupPassword(),
 * then signupSent(), then signupAnswered() or signupFailed(), which the submission recorder calls
 * through SiteJournal. The store keeps the state between these calls; this class holds only the
 * store, the clipboard and the window. All of them reach the store through store(), so whichever
 * call comes first loads it.
 */
#include "app/SiteAccounts.h"

#include "accounts/AccountsWindow.h"
#include "app/App.h"
#include "models/RegistrationModel.h"
#include "models/StatusLine.h"
#include "platform/CountedText.h"
#include "web/SiteAddress.h"
#include "widgets/SecretClipboard.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QUrl>

namespace quillcast {

namespace {

// At most this many sites are named in a line; the rest are counted.
constexpr qsizetype kSitesNamed = 5;

// With 7 sites, the first five are joined in the locale's manner and the rest counted as 2; with
// five or fewer, mid() gives the whole list and no count follows.
QString siteNames(const QStringList& sites)
{
    QString names = QLocale().createSeparatedList(sites.mid(0, kSitesNamed));
    if (sites.size() > kSitesNamed)
        names += QLatin1Char(' ') +
                 countedText("quillcast::SiteAccounts",
                             QT_TRANSLATE_N_NOOP("quillcast::SiteAccounts", "and %n more"),
                             sites.size() - kSitesNamed);
    return names;
}

} // namespace

SiteAccounts::SiteAccounts(App& app) : m_app(app) {}

SiteAccounts::~SiteAccounts()
{
    // Deleted here, before the members go: the window was given the store and the clipboard, and
    // must not outlive them. After a close the pointer is null, and deleting null does nothing.
    delete m_window;
}

AccountsWindow* SiteAccounts::window() const
{
    // Null before the first showWindow() and again once the window has closed, so callers must
    // check it.
    return m_window;
}

void SiteAccounts::showWindow(QWidget* over)
{
    // Closing deletes the window and clears the QPointer, so the next call builds a new one, while
    // the clipboard and the store are used again. A window still open skips all this and is only
    // presented.
    if (!m_window) {
        if (!m_clipboard)
            m_clipboard = std::make_unique<SecretClipboard>();
        m_window = new AccountsWindow(store(), m_app.services().toolkit, m_clipboard.get());
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // Its first size is made for an ordinary screen; a small one (or a
        // large scale) gets the most that fits, its title bar on the screen.
        fitToScreen(m_window);
        if (over)
            centreOnOwner(m_window, over);
        m_window->show();
        keepDialogOnScreen(m_window);
    }
    presentWindow(m_window);
}

SitePasswords& SiteAccounts::store()
{
    if (!m_store) {
        m_store = std::make_unique<SitePasswords>(
            m_app.settings().dataDir, m_app.services().secrets, m_app.settings().readOnly);
        m_store->load();
        // Runs once, right after the only load; it reads m_store directly, which is set by now.
        tellWhatCouldNotBeRead();
    }
    return *m_store;
}

void SiteAccounts::tellWhatCouldNotBeRead()
{
    if (m_store->setAsideCount() > 0)
        say(countedText("quillcast::SiteAccounts",
                        QT_TRANSLATE_N_NOOP("quillcast::SiteAccounts",
                                            "%n entry of the sites' own passwords could not be "
                                            "read and was set aside in %1."),
                        m_store->setAsideCount())
                .arg(QDir::toNativeSeparators(m_store->setAsideFile())));
    // The message counts all these sites but names at most five: for 7 it says 7, then lists five
    // and 2 more.
    const QStringList unreadable = m_store->unreadableSites();
    if (!unreadable.isEmpty())
        say(countedText("quillcast::SiteAccounts",
                        QT_TRANSLATE_N_NOOP(
                            "quillcast::SiteAccounts",
                            "The password Quillcast made for %n site cannot be read on this "
                            "computer or user account, which lacks the key it was encrypted "
                            "with: %1. It is kept as it is."),
                        unreadable.size())
                .arg(siteNames(unreadable)));
}

// Nullopt means that the page gets the common password, either by the author's setting or because
// no own password could be kept. The store is told so in both cases, but only the second is said
// on the status line.
std::optional<QString> SiteAccounts::signupPassword(const QString& url)
{
    const QString site = siteKey(QUrl(url));
    if (!m_app.registration().ownPasswordForNewSites()) {
        store().signupFilledWithCommonPassword(site);
        return std::nullopt;
    }
    QString problem;
    std::optional<QString> password = store().passwordForSignup(
        url, m_app.registration().text(RegistrationModel::Text::Email), &problem);
    if (!password) {
        store().signupFilledWithCommonPassword(site);
        say(QCoreApplication::translate("quillcast::SiteAccounts",
                                        "Quillcast could not keep a password of its own for %1, "
                                        "so its sign-up page got your common password. %2")
                .arg(site, problem));
    }
    return password;
}

OwnLoginPassword SiteAccounts::loginPassword(const QString& site)
{
    const SitePasswords::Login login = store().loginPassword(site);
    // Filled by position: whether the password is the site's own comes first, then the password.
    return {login.own, login.password};
}

void SiteAccounts::signupSent(const QString& site)
{
    store().signupSent(site);
}

void SiteAccounts::signupAnswered(const QString& site, bool taken, const QString& reason)
{
    // Only a sign-up made with a password of the site's own is answered here.
    if (store().filledEntry(site).isEmpty())
        return;
    store().signupAnswered(site, taken, reason);
    if (taken)
        say(QCoreApplication::translate("quillcast::SiteAccounts",
                                        "%1 took the sign-up: its login pages get the password "
                                        "made for it.")
                .arg(site));
    else
        say(reason.isEmpty()
                ? QCoreApplication::translate("quillcast::SiteAccounts",
                                              "%1 refused the sign-up. Your common password "
                                              "stays the one Quillcast gives there.")
                      .arg(site)
                : QCoreApplication::translate("quillcast::SiteAccounts",
                                              "%1 refused the sign-up: %2. Your common password "
                                              "stays the one Quillcast gives there.")
                      .arg(site, reason));
}

void SiteAccounts::signupFailed(const QString& site, const QString& why)
{
    // Without an entry filled for this site, the sign-up had no password of its own, so nothing is
    // stored or said.
    if (store().filledEntry(site).isEmpty())
        return;
    store().signupFailed(site, why);
    // Both texts go into one arg() call: in chained calls, a %2 inside the first text would be
    // replaced by the second.
    say(QCoreApplication::translate("quillcast::SiteAccounts",
                                    "%1 sent no page in answer to the sign-up (%2). Your common "
                                    "password stays the one Quillcast gives there.")
            .arg(site, why));
}

void SiteAccounts::say(const QString& text)
{
    m_app.statusLine().say(text);
}

} // namespace quillcast
