#include "sitelist/SiteListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace quillcast {

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

SiteListBox::SiteListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int SiteListBox::insertPosition(const QString& text) const
{
    // Binary search for the first entry that sorts after the text.
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (lessIgnoringCase(text, item(mid)->text()))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

bool SiteListBox::addEntry(const QString& text)
{
    if (count() >= kMaxEntries)
        return false;
    insertItem(insertPosition(text), text);
    return true;
}

int SiteListBox::addEntries(const QStringList& texts)
{
    if (count() != 0) {
        int added = 0;
        for (const QString& text : texts) {
            if (!addEntry(text))
                break;
            ++added;
        }
        return added;
    }
    QStringList sorted = texts.mid(0, kMaxEntries);
    std::stable_sort(sorted.begin(), sorted.end(), lessIgnoringCase);
    addItems(sorted);
    return int(sorted.size());
}

void SiteListBox::setMarkSource(std::function<SiteMark(const QString& entry)> source)
{
    m_markSource = std::move(source);
    refreshMarks();
}

void SiteListBox::refreshMarks()
{
    for (int i = 0; i < count(); ++i)
        applyMark(item(i));
}

void SiteListBox::applyMark(QListWidgetItem* it) const
{
    const SiteMark mark = m_markSource ? m_markSource(it->text()) : SiteMark{};
    it->setIcon(mark.icon);
    it->setToolTip(mark.toolTip);
}

QString SiteListBox::entry(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QStringList SiteListBox::entries() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.append(item(i)->text());
    return result;
}

int SiteListBox::selectedIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void SiteListBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

void SiteListBox::removeEntry(int index)
{
    delete takeItem(index);
    clearSelection();
}

void SiteListBox::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags SiteListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    if (!index.isValid() && event &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick))
        return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, event);
}

void SiteListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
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
