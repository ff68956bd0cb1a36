#include "widgets/KeptGeometry.h"

#include "models/SessionState.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace quillcast {

namespace {

// Watches the window's moves and its state, and tells the state each one.
class GeometryWatcher : public QObject
{
public:
    GeometryWatcher(QWidget* window, SessionState& state, QString name)
        : QObject(window), m_window(window), m_state(&state), m_name(std::move(name))
    {
        // The state outlives the windows in the program; a test's may not.
        connect(&state, &QObject::destroyed, this, [this] { m_state = nullptr; });
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Only a window that is up has a geometry of the author's; the
            // moves of one being made are the program's.
            if (watched == m_window && m_state && m_window->isVisible())
                m_state->setGeometry(m_name, m_window->saveGeometry());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    SessionState* m_state;
    QString m_name;
};

} // namespace

void keepGeometry(QWidget* window, SessionState& state, const QString& name)
{
    const QByteArray kept = state.geometry(name);
    // restoreGeometry() moves a window whose screen is gone onto one that
    // is there, and shrinks one larger than its screen.
    if (!kept.isEmpty())
        window->restoreGeometry(kept);
    new GeometryWatcher(window, state, name);
}

} // namespace quillcast
