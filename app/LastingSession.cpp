#include "app/LastingSession.h"

#include "app/App.h"
#include "mainwindow/MainWindow.h"
#include "models/SiteList.h"
#include "platform/Toolkit.h"
#include "widgets/KeptGeometry.h"

#include <QCoreApplication>

namespace quillcast {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("quillcast::LastingSession", source);
}

// The question that offers what an earlier run left unsaved, naming it.
QString recoveryQuestion(const RecoveryCopy::Found& found)
{
    QStringList what;
    if (!found.parts.isEmpty())
        what.append(text(QT_TRANSLATE_NOOP("quillcast::LastingSession", "the article")));
    if (found.siteList)
        what.append(text(QT_TRANSLATE_NOOP("quillcast::LastingSession", "the site list")));
    if (found.registration)
        what.append(
            text(QT_TRANSLATE_NOOP("quillcast::LastingSession", "the registration details")));
    return text(QT_TRANSLATE_NOOP("quillcast::LastingSession",
                                  "Quillcast did not close normally last time. Changes that were "
                                  "not saved were kept:"))
        .append(QStringLiteral("\n\u2022 ") + what.join(QStringLiteral("\n\u2022 ")))
        .append(QStringLiteral("\n\n"))
        .append(text(QT_TRANSLATE_NOOP("quillcast::LastingSession",
                                       "Restore them? They stay unsaved until you save "
                                       "them.")));
}

} // namespace

LastingSession::LastingSession(App& app, SiteList& sites, ArticleModel& article,
                               RegistrationModel& registration)
    : m_app(app), m_sites(sites), m_state(app.settings().dataDir, app.settings().readOnly),
      m_recovery(app.settings().dataDir, article, sites, registration, app.services().secrets)
{
    // Written at every move of the place, once the kept one was taken up:
    // before that, the list's filling is no move of the author's.
    QObject::connect(&m_sites, &SiteList::changed, &m_state, [this] {
        if (m_placeRestored)
            m_state.setPlace(m_sites.place());
    });
}

void LastingSession::restorePlace()
{
    if (m_placeRestored || m_sites.count() == 0)
        return;
    m_placeRestored = true;
    // Whoever shows the place hears of it from the list.
    if (m_sites.selectedIndex() < 0)
        m_sites.restorePlace(m_state.place());
}

void LastingSession::keepMainWindow(MainWindow& window)
{
    keepGeometry(&window, m_state, QStringLiteral("mainWindow"));
}

void LastingSession::offerRecovery()
{
    if (m_app.settings().readOnly)
        return;
    const RecoveryCopy::Found found = m_recovery.find();
    bool restored = false;
    if (found.any()) {
        Toolkit::Message question{
            recoveryQuestion(found),
            text(QT_TRANSLATE_NOOP("quillcast::LastingSession", "Restore Unsaved Changes")),
            Toolkit::Buttons::YesNo, Toolkit::Icon::None, Toolkit::Answer::Yes};
        question.owner = m_app.hasMainWindow() ? &m_app.mainWindow() : nullptr;
        if (m_app.services().toolkit.messageBox(question) == Toolkit::Answer::Yes) {
            // The details are read before the copy goes over them. The
            // place, taken up already, stays where it was in the list the
            // copy brings: the copy's filling of the list is no move.
            m_app.registration();
            const SiteList::Place place = m_placeRestored ? m_sites.place() : m_state.place();
            m_placeRestored = false;
            m_recovery.restore(found);
            m_state.setPlace(place);
            restorePlace();
            restored = true;
        } else {
            m_recovery.discard();
        }
    } else {
        // A copy that holds nothing new is of no use.
        m_recovery.discard();
    }
    m_recovery.start();
    // What was restored is unsaved: its copy is kept again.
    if (restored)
        m_recovery.writeNow();
}

void LastingSession::keepForNextRun()
{
    m_recovery.writeNow();
    m_state.flush();
}

void LastingSession::endCleanly()
{
    if (!m_app.settings().readOnly)
        m_recovery.discard();
    m_state.flush();
}

} // namespace quillcast
