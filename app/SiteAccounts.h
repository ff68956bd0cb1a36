#pragma once

#include "automation/PageContext.h"
#include "models/SitePasswords.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace quillcast {

class AccountsWindow;
class App;
class SecretClipboard;

// The passwords Quillcast makes for single sites, as the pages and the
// windows meet them: a sign-up page of a listed site gets one of its own
// while the author wants that; the site's answer to the sign-up decides
// whether it is the site's password; the site's login page then gets it.
// What happens is told on the status line, never the password.
class SiteAccounts
{
public:
    explicit SiteAccounts(App& app);
    ~SiteAccounts();

    // The store, read at first use; what could not be read of it is told
    // then.
    SitePasswords& store();

    // See PageContext::signupPassword and loginPassword.
    std::optional<QString> signupPassword(const QString& url);
    OwnLoginPassword loginPassword(const QString& site);

    // Shows the window of the sites' accounts over `over`, made at first.
    void showWindow(QWidget* over);
    AccountsWindow* window() const;

    // The sign-up form of the site went out, and how the site answered.
    void signupSent(const QString& site);
    void signupAnswered(const QString& site, bool taken, const QString& reason);
    void signupFailed(const QString& site, const QString& why);

private:
    void tellWhatCouldNotBeRead();
    void say(const QString& text);

    App& m_app;
    std::unique_ptr<SitePasswords> m_store;
    // For the whole run, so that a copied password stays to be pasted
    // after its window closes, and goes at exit.
    std::unique_ptr<SecretClipboard> m_clipboard;
    QPointer<AccountsWindow> m_window;
};

} // namespace quillcast
