#pragma once

#include "models/RecoveryCopy.h"
#include "models/SessionState.h"

#include <memory>

namespace quillcast {

class App;
class MainWindow;

// What one run leaves the next: the author's place in the site list, where
// the main window stood, and a recovery copy of what is not saved, offered
// at the next start when a run ended without a clean exit.
class LastingSession
{
public:
    LastingSession(App& app, SiteList& sites, ArticleModel& article,
                   RegistrationModel& registration);

    SessionState& state() { return m_state; }
    RecoveryCopy& recovery() { return m_recovery; }

    // The list has its entries: the place kept from the last run is taken
    // up, once, unless the author has picked one already.
    void restorePlace();
    // The main window's geometry, before it is first shown.
    void keepMainWindow(MainWindow& window);
    // After start-up: offers what an earlier run left unsaved, then keeps
    // copies of the author's changes.
    void offerRecovery();
    // The run is ending without the exit question (a signal): what is not
    // saved is copied now, the place and the geometry written.
    void keepForNextRun();
    // A clean exit: the author saved or let go of every change.
    void endCleanly();

private:
    App& m_app;
    SiteList& m_sites;
    SessionState m_state;
    RecoveryCopy m_recovery;
    bool m_placeRestored = false;
};

} // namespace quillcast
