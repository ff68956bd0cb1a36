#include "article/SiteListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace quillcast {

SiteListBox::SiteListBox(SiteList& list, QWidget* parent) : QListView(parent), m_list(list)
{
    setModel(&list.entries());
    // The view made a selection model of its own for the model; the list's
    // is the author's place, shared with every other view of it.
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(&list.selection());
    delete own;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Rows that go in one pass go as a reset of the model: the rows that
    // were at the top stay there, as far as they are left.
    connect(&list.entries(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_topBeforeRemoval = indexAt(QPoint(0, 0)).row(); });
    connect(&list, &SiteList::removedInOnePass, this, [this](const QList<int>& rows) {
        const int top = std::exchange(m_topBeforeRemoval, -1);
        if (top < 0 || count() == 0 || selectedIndex() >= 0)
            return;
        const int before = int(std::lower_bound(rows.cbegin(), rows.cend(), top) - rows.cbegin());
        scrollTo(item(std::min(top - before, count() - 1)), QAbstractItemView::PositionAtTop);
    });
    connect(&list.selection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    scrollTo(current);
            });
}

void SiteListBox::setSelectedIndex(int index)
{
    m_list.setSelectedIndex(index);
    if (index >= 0 && index < count())
        scrollTo(item(index));
}

void SiteListBox::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags SiteListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    if (!index.isValid() && event &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick))
        return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event);
}

void SiteListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(windowsKeyCode(*event));
}
int windowsKeyCode(const QKeyEvent& event)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return keypad ? 110 : (event.key() == Qt::Key_Period ? 190 : 188);
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return event.key();
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
        return keypad ? 96 + (event.key() - Qt::Key_0) : event.key();
    return 0;
}

} // namespace quillcast
