#include "article/SiteListBox.h"

#include "widgets/WindowsKeys.h"

#include <QAccessible>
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
    // The view forgets its hidden rows when the model is reset; a filter
    // also applies to the entries that come in.
    const auto refilter = [this] {
        if (m_rowsHidden)
            applyFilter();
    };
    const QAbstractItemModel* entries = &list.entries();
    connect(entries, &QAbstractItemModel::rowsInserted, this, refilter);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, refilter);
    connect(entries, &QAbstractItemModel::modelReset, this, refilter);
    connect(&list.selection(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    scrollTo(current);
                describePlace();
            });
    connect(&list.entries(), &QAbstractItemModel::rowsInserted, this, &SiteListBox::describePlace);
    connect(&list.entries(), &QAbstractItemModel::rowsRemoved, this, &SiteListBox::describePlace);
    connect(&list.entries(), &QAbstractItemModel::modelReset, this, &SiteListBox::describePlace);
    describePlace();
}

void SiteListBox::describePlace()
{
    // The description changes with each step of the selection, which tells
    // a screen reader to say it: where the author is, then what the list
    // does.
    const int index = selectedIndex();
    const QString place =
        index >= 0 ? tr("Site %1 of %2, %3").arg(index + 1).arg(count()).arg(entry(index))
                   : tr("No site chosen of %n site(s)", nullptr, count());
    const QString use = tr("Enter opens the site; Delete removes it from the list.");
    const QString description = place + QLatin1Char('\n') + use;
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
    // Qt 6.4 changes the text without telling the screen reader.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void SiteListBox::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        const QModelIndex current = currentIndex();
        const QPoint where = current.isValid() ? visualRect(current).center() : QPoint(0, 0);
        emit customContextMenuRequested(where);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedIndex() >= 0) {
        emit entryChosen();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void SiteListBox::setSelectedIndex(int index)
{
    m_list.setSelectedIndex(index);
    if (index >= 0 && index < count())
        scrollTo(item(index));
}

void SiteListBox::setFilterText(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    applyFilter();
}

void SiteListBox::applyFilter()
{
    const int rows = count();
    for (int row = 0; row < rows; ++row)
        setRowHidden(row,
                     !m_filter.isEmpty() && !entry(row).contains(m_filter, Qt::CaseInsensitive));
    m_rowsHidden = !m_filter.isEmpty();
    // The place stays in view when it is shown.
    if (const int place = selectedIndex(); place >= 0 && !isRowHidden(place))
        scrollTo(item(place));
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
    namespace keys = windows_keys;
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Delete:
        return keys::kDelete;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        if (keypad)
            return keys::kKeypadDecimal;
        return event.key() == Qt::Key_Period ? keys::kPeriod : keys::kComma;
    case Qt::Key_Up:
        return keys::kUp;
    case Qt::Key_Down:
        return keys::kDown;
    case Qt::Key_Left:
        return keys::kLeft;
    case Qt::Key_Right:
        return keys::kRight;
    case Qt::Key_Home:
        return keys::kHome;
    case Qt::Key_End:
        return keys::kEnd;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return keys::kReturn;
    default:
        break;
    }
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return keys::kLetterA + (event.key() - Qt::Key_A);
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
        return (keypad ? keys::kKeypad0 : keys::kDigit0) + (event.key() - Qt::Key_0);
    return keys::kNone;
}

} // namespace quillcast
