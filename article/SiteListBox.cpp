#include "article/SiteListBox.h"

#include "widgets/WindowsKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace quillcast {

SiteListBox::SiteListBox(QWidget* parent)
    : QListView(parent), m_model(new SiteListModel(kMaxEntries, this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // The place of a removed entry holds until the author picks another one
    // or the list's rows move around it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_removing && selectedIndex() >= 0)
            m_removedAt = -1;
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (m_removedAt >= 0 && first < m_removedAt)
                    m_removedAt += last - first + 1;
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (m_removedAt < 0)
                    return;
                if (last < m_removedAt)
                    m_removedAt -= last - first + 1;
                else if (first < m_removedAt)
                    m_removedAt = first;
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_removedAt = -1; });
}

bool SiteListBox::addEntry(const QString& text)
{
    return m_model->add(text);
}

int SiteListBox::addEntries(const QStringList& texts, const QStringList& keys)
{
    return m_model->addAll(texts, keys);
}

QString SiteListBox::entry(int index) const
{
    return m_model->entry(index);
}

QStringList SiteListBox::entries() const
{
    return m_model->entries();
}

void SiteListBox::clear()
{
    m_model->clear();
}

int SiteListBox::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SiteListBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex at = m_model->index(index);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

void SiteListBox::removeEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    // The place is known before the row goes, for whoever shows it then.
    // The view moves the selection to a neighbour of a selected row that
    // goes; that is not the author's choice, and is undone below.
    const bool wasSelected = index == selectedIndex();
    if (wasSelected)
        m_removedAt = index;
    m_removing = wasSelected;
    m_model->remove(index);
    if (wasSelected)
        clearSelection();
    m_removing = false;
}

void SiteListBox::removeEntries(QList<int> indexes)
{
    indexes.removeIf([this](int index) { return index < 0 || index >= count(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.size() <= 1) {
        if (!indexes.isEmpty())
            removeEntry(indexes.first());
        return;
    }
    // How many of the removed rows lie before a row.
    const auto goingBefore = [&indexes](int row) {
        return int(std::lower_bound(indexes.cbegin(), indexes.cend(), row) - indexes.cbegin());
    };
    const int selected = selectedIndex();
    int keptSelection = -1;
    int place = -1;
    if (selected >= 0) {
        if (std::binary_search(indexes.cbegin(), indexes.cend(), selected))
            place = selected - goingBefore(selected);
        else
            keptSelection = selected - goingBefore(selected);
    } else if (m_removedAt >= 0) {
        place = m_removedAt - goingBefore(m_removedAt);
    }
    const int top = indexAt(QPoint(0, 0)).row();
    m_removing = true;
    m_model->removeAll(indexes);
    m_removing = false;
    if (keptSelection >= 0) {
        setSelectedIndex(keptSelection);
        return;
    }
    m_removedAt = place;
    if (top >= 0 && count() > 0)
        scrollTo(m_model->index(std::min(top - goingBefore(top), count() - 1)),
                 QAbstractItemView::PositionAtTop);
}

int SiteListBox::nextIndex() const
{
    const int selected = selectedIndex();
    if (selected >= 0)
        return selected + 1;
    return m_removedAt >= 0 ? m_removedAt : 0;
}

int SiteListBox::previousIndex() const
{
    const int selected = selectedIndex();
    if (selected >= 0)
        return selected - 1;
    return m_removedAt >= 0 ? m_removedAt - 1 : -1;
}

int SiteListBox::shownPosition() const
{
    return nextIndex();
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
