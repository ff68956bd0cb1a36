/*
 * Paints a thin progress strip over the top of another widget, tracking that widget's moves and
 * resizes through an event filter. start() shows it at zero, setProgress() only stores the value
 * and repaints, and finish() resets and hides it.
 */
#include "widgets/LoadingBar.h"

#include <QEvent>
#include <QPainter>

namespace quillcast {

LoadingBar::LoadingBar(QWidget* target, QWidget* parent) : QWidget(parent), m_target(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
    follow();
}

void LoadingBar::start()
{
    m_progress = 0;
    follow();
    show();
    raise();
    update();
}

void LoadingBar::setProgress(int percent)
{
    m_progress = qBound(0, percent, 100);
    update();
}

void LoadingBar::finish()
{
    m_progress = 0;
    hide();
}

bool LoadingBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    return QWidget::eventFilter(watched, event);
}

void LoadingBar::follow()
{
    setGeometry(m_target->x(), m_target->y(), m_target->width(), kHeight);
}

void LoadingBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A page that has not reported progress yet still shows a start.
    const int shown = qMax(m_progress, 10);
    // In a bar 200 pixels wide, 0 percent fills 200 * 10 / 100 = 20 pixels; from 10 percent on,
    // the real value shows.
    painter.fillRect(QRect(0, 0, width() * shown / 100, height()),
                     palette().color(QPalette::Highlight));
}

} // namespace quillcast
