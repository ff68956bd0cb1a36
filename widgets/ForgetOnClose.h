#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

namespace quillcast {

// Forgets a window the moment it closes, so that whoever makes the window
// on its next use makes it anew even before the closed one has been
// deleted.
template <typename W> class ForgetOnClose : public QObject
{
public:
    ForgetOnClose(QPointer<W>& slot, QObject* parent) : QObject(parent), m_slot(slot) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_slot == watched)
            m_slot = nullptr;
        return false;
    }

private:
    QPointer<W>& m_slot;
};

template <typename W> void forgetOnClose(QPointer<W>& slot)
{
    slot->installEventFilter(new ForgetOnClose<W>(slot, slot));
}

} // namespace quillcast
